/*
 * Replaces every open colour on the board with a real one, working through a stack of open
 * bubbles. Each step takes a bubble, gathers its coloured and open neighbours, builds a short list
 * of colours for the group and draws all the group's open fields from it. The open neighbours of
 * that group then go on top of the stack, so the colouring spreads from where it began. All
 * shuffles and draws share one seeded generator, so changing their number or order changes the
 * result for a given seed.
 */
#include "board/RandomizeLevel.h"

#include <algorithm>
#include <cstdlib>

#include "board/Board.h"
#include "board/BubbleFinder.h"
#include "board/OnBoardBubble.h"
#include "core/ListExtension.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "board/ShootBubbleQueue.h"

namespace Morvu::BubbleGameNS {

namespace {

constexpr uint8_t kOpen = BubbleDef::kRandomColorIndex;
/// The colours a neighbourhood passes on: the open placeholder is none of them.
constexpr uint8_t kLastPassedColor = BubbleDef::kRandomColorIndex - 1;

bool Contains(const std::vector<uint8_t>& colors, uint8_t color) {
    return std::find(colors.begin(), colors.end(), color) != colors.end();
}

/// Moves `color` to the end of the list.
void MoveToEnd(std::vector<uint8_t>& colors, uint8_t color) {
    const auto it = std::find(colors.begin(), colors.end(), color);
    if (it != colors.end()) std::rotate(it, it + 1, colors.end());
}

/// A colour among the first `count` entries.
uint8_t Draw(const std::vector<uint8_t>& colors, int count, Engine::RandomSource& rand) {
    return colors[static_cast<size_t>(rand.Range(0, count))];
}

/// A colour for an open field that should differ from `other`: drawn among all but `other` when the list
/// holds it beside at least one more colour.
uint8_t DrawApartFrom(std::vector<uint8_t>& colors, uint8_t other, Engine::RandomSource& rand) {
    // With colours 3, 5, 7 and other 5, the list becomes 3, 7, 5 and the draw covers the first two
    // entries. The caller's list is reordered but keeps its members. If other is the sole colour,
    // it has to be repeated.
    const int count = static_cast<int>(colors.size());
    if (count > 1 && Contains(colors, other)) {
        MoveToEnd(colors, other);
        return Draw(colors, count - 1, rand);
    }
    return Draw(colors, count, rand);
}

}  // namespace

bool RandomizeLevel::HasRandomColor(const BubbleDef& def) {
    return def.color == kOpen || def.extraPigment == kOpen || def.fragileColor == kOpen;
}

bool RandomizeLevel::ChooseAroundBubble(const OnBoardBubble& bubble) {
    return bubble.def.color != BubbleDef::kNoColorIndex || bubble.def.fragileColor != BubbleDef::kNoColorIndex;
}

bool RandomizeLevel::ChooseAroundRandomBubble(const OnBoardBubble& bubble) { return HasRandomColor(bubble.def); }

void RandomizeLevel::BubblesToColors(const std::vector<OnBoardBubble*>& bubbles, std::vector<uint8_t>& colors) {
    for (const OnBoardBubble* bubble : bubbles) {
        for (const uint8_t color : {bubble->def.color, bubble->def.extraPigment, bubble->def.fragileColor}) {
            if (color < BubbleDef::kColorIndexStart || color > kLastPassedColor || Contains(colors, color)) continue;
            colors.push_back(color);
        }
    }
}

void RandomizeLevel::FillColor(std::vector<uint8_t>& colorsToFill, const std::vector<uint8_t>& allPossibleColors, int maxFill) {
    // Colours already listed stay, even beyond maxFill. For example, a list of 2 with possible
    // colours 4, 2, 6 and maxFill 3 becomes 2, 4, 6.
    for (const uint8_t color : allPossibleColors) {
        if (static_cast<int>(colorsToFill.size()) >= maxFill) return;
        if (!Contains(colorsToFill, color)) colorsToFill.push_back(color);
    }
}

int RandomizeLevel::CalculateMaxFillColorCount(int bubbleCount, int randomBubbleCount, int secondColorCount) {
    // Four bubbles without extra pigment may hold 3 colours, or 2 when all four are open. Any
    // extra pigment raises the limit to at least 2, leaving room for two differing layers. A pair
    // gets 2 if at most one is open, otherwise 1.
    if (bubbleCount >= 4) return secondColorCount > 0 ? 4 : (randomBubbleCount == bubbleCount ? 2 : 3);
    if (bubbleCount == 3) return secondColorCount > 0 ? 3 : 2;
    if (secondColorCount > 0) return 2;
    return bubbleCount == 2 && randomBubbleCount <= 1 ? 2 : 1;
}

void RandomizeLevel::SortBubbles(std::vector<OnBoardBubble*>& list) {
    // The caller pops from the back, so the bubble with the smallest y and, within that row, the
    // smallest distance from column 0 is coloured first. Columns -2 and 2 tie; the stable sort
    // leaves them in board order, which keeps the result repeatable.
    std::stable_sort(list.begin(), list.end(), [](const OnBoardBubble* a, const OnBoardBubble* b) {
        if (a->pos().y != b->pos().y) return a->pos().y > b->pos().y;
        return std::abs(a->pos().x) > std::abs(b->pos().x);
    });
}

void RandomizeLevel::AddAllAroundBubblesToList(std::vector<OnBoardBubble*>& addToList,
                                               const std::vector<OnBoardBubble*>& bubbles, BubbleFinder& bubbleFinder) {
    for (const OnBoardBubble* bubble : bubbles) {
        m_tmpBubbleList.clear();
        // Each source bubble gets its own search stamp, so an open neighbour shared by two sources
        // is appended twice. RandomizeCo drops the extra entry once the bubble has its colours.
        bubbleFinder.GetNeighbourBubbles(bubble->pos(), bubble->def.patternType, bubble->def.rotation, m_tmpBubbleList,
                                         OnBoardBubble::NextVersion(), ChooseAroundRandomBubble);
        addToList.insert(addToList.end(), m_tmpBubbleList.begin(), m_tmpBubbleList.end());
    }
    m_tmpBubbleList.clear();
}

Engine::Routine RandomizeLevel::RandomizeCo(Board& board, ShootBubbleQueue& shootBubbleQueue, int32_t seed,
                                            BubbleFinder& bubbleFinder) {
    std::vector<OnBoardBubble*> toColor;
    for (OnBoardBubble* bubble : board.m_bubbles) {
        if (!HasRandomColor(bubble->def)) continue;
        // The mark outlasts the open colour values, which are overwritten below.
        bubble->isRandomColor = true;
        toColor.push_back(bubble);
    }
    if (toColor.empty()) co_return;

    SortBubbles(toColor);
    Engine::RandomSource rand(static_cast<uint32_t>(seed));
    std::vector<uint8_t> possibleColors;
    shootBubbleQueue.GetColors(possibleColors);
    // At least one colour is needed: both the draws and the rotation below rely on a list that is
    // not empty.
    if (possibleColors.empty()) {
        Engine::Log::Error("RandomizeLevel: the shot queue has no colours, open colours become colour 1");
        possibleColors.push_back(BubbleDef::kColorIndexStart);
    }
    ListExtension::Shuffle(possibleColors, rand);
    // The raw bubble pointers gathered above are used after this wait, so the bubbles must outlive
    // it.
    co_await Engine::NextFrame();

    std::vector<uint8_t> aroundColors;
    std::vector<OnBoardBubble*> around;
    OnBoardBubble* current = nullptr;
    while (!toColor.empty()) {
        if (current == nullptr) {
            current = toColor.back();
            toColor.pop_back();
        }
        // This ends the turn of the bubble just coloured and also skips stacked entries that were
        // coloured meanwhile as somebody's neighbour.
        if (!HasRandomColor(current->def)) {
            current = nullptr;
            continue;
        }

        around.clear();
        bubbleFinder.GetNeighbourBubbles(current->pos(), current->def.patternType, current->def.rotation, around,
                                         OnBoardBubble::NextVersion(), ChooseAroundBubble);
        if (around.size() >= 2) ListExtension::Shuffle(around, rand);
        // Added after the shuffle so that it stays last: it is coloured after its neighbours and
        // can be removed with pop_back below.
        around.push_back(current);

        aroundColors.clear();
        BubblesToColors(around, aroundColors);
        const int bubbleCount = static_cast<int>(around.size());
        const int randomCount = static_cast<int>(
            std::count_if(around.begin(), around.end(), [](const OnBoardBubble* b) { return HasRandomColor(b->def); }));
        const int secondColorCount = static_cast<int>(std::count_if(
            around.begin(), around.end(), [](const OnBoardBubble* b) { return b->def.extraPigment != BubbleDef::kNoColorIndex; }));
        // Both parts are at least 1, so a group without any colour yet always gets one from
        // FillColor, and Draw has something to choose from.
        const int limit = std::min(CalculateMaxFillColorCount(bubbleCount, randomCount, secondColorCount),
                                   static_cast<int>(possibleColors.size()));
        if (static_cast<int>(aroundColors.size()) < limit) {
            // Moving the first colour to the end makes successive groups fill up from different
            // colours: 1, 2, 3 is tried as 2, 3, 1 and next time as 3, 1, 2.
            std::rotate(possibleColors.begin(), possibleColors.begin() + 1, possibleColors.end());
            FillColor(aroundColors, possibleColors, limit);
        }

        for (OnBoardBubble* bubble : around) {
            BubbleDef& def = bubble->def;
            if (def.color == kOpen) {
                // A fixed pigment must be avoided here. If both layers are open, the colour is
                // drawn freely and the pigment, set next, avoids it instead.
                const bool pigmentSet = def.extraPigment != BubbleDef::kNoColorIndex && def.extraPigment != kOpen;
                def.color = pigmentSet ? DrawApartFrom(aroundColors, def.extraPigment, rand)
                                       : Draw(aroundColors, static_cast<int>(aroundColors.size()), rand);
            }
            if (def.extraPigment == kOpen) def.extraPigment = DrawApartFrom(aroundColors, def.color, rand);
            if (def.fragileColor == kOpen) def.fragileColor = Draw(aroundColors, static_cast<int>(aroundColors.size()), rand);
        }

        if (bubbleCount >= 2) {
            // The current bubble's own neighbours were all in this group and are done, so the
            // search continues from the neighbours alone. Their open neighbours land on the
            // stack's end and are handled before older entries.
            around.pop_back();
            ListExtension::Shuffle(around, rand);
            AddAllAroundBubblesToList(toColor, around, bubbleFinder);
        }
    }
    co_await Engine::NextFrame();
}

}  // namespace Morvu::BubbleGameNS
