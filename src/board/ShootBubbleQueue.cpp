/*
 * Supplies the player's shots from two stores: a list of ready bubbles, taken from its back, and a
 * count of virtual bubbles whose colour is drawn when they are taken. Setup resets both, seeds the
 * colour pickers and fills the stores for a level. Draws can be limited to the colours the board
 * manager lists. Most changes to the total are announced through the change event, some only if
 * the caller asks.
 */
#include "board/ShootBubbleQueue.h"

#include <algorithm>

#include "board/BoardManager.h"
#include "board/BubbleDefBuilder.h"
#include "board/IBubbleLevel.h"

namespace Morvu::BubbleGameNS {

namespace {
constexpr uint8_t kFirstShotColor = 1;
constexpr uint8_t kLastShotColor = 8;
}  // namespace

void ShootBubbleQueue::Awake() {
    if (IBubbleLevel* level = IBubbleLevel::Current()) m_boardManager = level->GetBoardManager();
}

std::vector<uint8_t> ShootBubbleQueue::ShotColors(std::span<const uint8_t> bubbleColors) {
    std::vector<uint8_t> colors;
    // Values outside 1 to 8 are dropped, so 0, 3, 9 leaves just 3. With nothing left, colour 1
    // stands in, so the result is not empty.
    for (const uint8_t color : bubbleColors)
        if (color >= kFirstShotColor && color <= kLastShotColor) colors.push_back(color);
    if (colors.empty()) colors.push_back(kFirstShotColor);
    return colors;
}

BubbleDef ShootBubbleQueue::MakeColorBubble(uint8_t color) {
    BubbleDef def;
    def.color = color;
    def.kindType = BubbleKind::Type::Color;
    BubbleDefBuilder::Build(def);
    return def;
}

void ShootBubbleQueue::Setup(int32_t levelSeed, std::span<const uint8_t> bubbleColors,
                             std::span<const uint8_t> shootQueue, int32_t moves) {
    ResetState();
    const std::vector<uint8_t> colors = ShotColors(bubbleColors);
    // The pickers need their colours and seed before the loop below, which may already draw from
    // the player's picker.
    SetRandomColor(colors);
    SetRandom(levelSeed);
    std::vector<uint8_t> predefined(shootQueue.begin(), shootQueue.end());
    // A queued value that is not among the level's colours, such as 0, is replaced by an
    // unfiltered draw.
    for (uint8_t& color : predefined)
        if (std::find(colors.begin(), colors.end(), color) == colors.end()) color = NextPlayerColor(false, false);
    AddPredefineColor(predefined);
    // A negative move count leaves just the predefined shots and raises no event.
    if (moves < 0) return;
    const int32_t total = moves == 0 ? kUnlimitedMoves : moves;
    const int32_t predefinedCount = static_cast<int32_t>(m_playerBubbleList.size());
    // With 20 moves and 5 predefined shots, 15 virtual ones are added. With 3 moves and 5
    // predefined shots, all 5 remain.
    if (total > predefinedCount) {
        m_virtualPlayerBubbleCount += total - predefinedCount;
        TriggerChangeEvent();
    }
}

void ShootBubbleQueue::ResetState() {
    m_playerBubbleList.clear();
    m_virtualPlayerBubbleCount = 0;
    m_playerRandomColor.Clear();
    m_otherRandomColor.Clear();
}

void ShootBubbleQueue::SetRandomColor(std::span<const uint8_t> colors) {
    m_playerRandomColor.Clear();
    m_otherRandomColor.Clear();
    m_otherRandomColor.m_reward = kOtherColorReward;
    m_playerRandomColor.m_reward = kPlayerColorReward;
    for (const uint8_t color : colors) {
        m_playerRandomColor.AddNumber(color, 1.0f);
        m_otherRandomColor.AddNumber(color, 1.0f);
    }
}

void ShootBubbleQueue::SetRandom(int32_t seed) {
    // Both pickers start from the same seed but advance separately, so drawing other colours does
    // not shift the player's sequence.
    m_playerRandomColor.SetRandom(static_cast<uint32_t>(seed));
    m_otherRandomColor.SetRandom(static_cast<uint32_t>(seed));
}

void ShootBubbleQueue::AddPredefineColor(std::span<const uint8_t> colors) {
    // Stored in reverse because shots leave from the back: 1, 2, 3 is kept as 3, 2, 1 and shot as
    // 1, 2, 3.
    for (auto it = colors.rbegin(); it != colors.rend(); ++it) m_playerBubbleList.push_back(MakeColorBubble(*it));
}

const std::vector<uint8_t>* ShootBubbleQueue::AllowList(bool filter, bool onlyVisualColor) const {
    // Null stands for no restriction. Otherwise the result points at the manager's own list, not a
    // copy, so later changes to the board's colours show up in it.
    if (!filter || m_boardManager == nullptr) return nullptr;
    if (onlyVisualColor && !m_boardManager->m_visualColors.empty()) return &m_boardManager->m_visualColors;
    return &m_boardManager->m_onBoardColors;
}

uint8_t ShootBubbleQueue::NextPlayerColor(bool filter, bool onlyVisualColor, std::span<const uint8_t> ignore) {
    return m_playerRandomColor.Pick(AllowList(filter, onlyVisualColor), ignore);
}

uint8_t ShootBubbleQueue::NextOtherColor(bool filter, bool onlyVisualColor, std::span<const uint8_t> ignore) {
    return m_otherRandomColor.Pick(AllowList(filter, onlyVisualColor), ignore);
}

BubbleDef ShootBubbleQueue::NextOtherBubble(bool filter, bool onlyVisualColor) {
    return MakeColorBubble(NextOtherColor(filter, onlyVisualColor));
}

void ShootBubbleQueue::GetColors(std::vector<uint8_t>& colors) const {
    // Appends without clearing, so the caller's earlier entries remain.
    for (const uint8_t color : m_playerRandomColor.GetNumbers()) colors.push_back(color);
}

int32_t ShootBubbleQueue::GetPlayerBubbleCount() const {
    return static_cast<int32_t>(m_playerBubbleList.size()) + m_virtualPlayerBubbleCount;
}

std::optional<BubbleDef> ShootBubbleQueue::NextPlayerBubble(bool onlyVisualColor) {
    if (GetPlayerBubbleCount() <= 0) return std::nullopt;
    std::optional<BubbleDef> shot;
    if (!m_playerBubbleList.empty()) {
        shot = std::move(m_playerBubbleList.back());
        m_playerBubbleList.pop_back();
    } else {
        // The colour is chosen only now, which lets the filter follow the board as it stands at
        // this shot.
        --m_virtualPlayerBubbleCount;
        shot = MakeColorBubble(NextPlayerColor(true, onlyVisualColor));
    }
    TriggerChangeEvent();
    return shot;
}

void ShootBubbleQueue::PushPlayerQueue(BubbleDef def, bool triggerEvent) {
    // The back is the next shot, so a pushed bubble goes ahead of all the others.
    m_playerBubbleList.push_back(std::move(def));
    if (triggerEvent) TriggerChangeEvent();
}

void ShootBubbleQueue::AddPlayerColorBubble(int32_t count) {
    m_virtualPlayerBubbleCount += count;
    TriggerChangeEvent();
}

int32_t ShootBubbleQueue::DecreasePlayerBubble(int32_t count, bool triggerEvent) {
    if (count <= 0) return 0;
    // Virtual shots go first, then predefined ones from the front, which would be shot last.
    // Taking 5 from 3 virtual and 1 predefined removes 4 and returns 1, the part that could not be
    // taken.
    const int32_t fromVirtual = std::min(count, m_virtualPlayerBubbleCount);
    m_virtualPlayerBubbleCount -= fromVirtual;
    const int32_t left = count - fromVirtual;
    const int32_t fromPredefined = std::min(left, static_cast<int32_t>(m_playerBubbleList.size()));
    m_playerBubbleList.erase(m_playerBubbleList.begin(), m_playerBubbleList.begin() + fromPredefined);
    if (triggerEvent && fromVirtual + fromPredefined > 0) TriggerChangeEvent();
    return left - fromPredefined;
}

void ShootBubbleQueue::TriggerChangeEvent() { m_onPlayerBubbleCountChangeEvent.Invoke(GetPlayerBubbleCount()); }

void ShootBubbleQueue::OnBoardColorChanged(std::span<const uint8_t> colorsAllow) {
    for (BubbleDef& shot : m_playerBubbleList) {
        if (shot.color == BubbleDef::kNoColorIndex) continue;
        if (std::find(colorsAllow.begin(), colorsAllow.end(), shot.color) != colorsAllow.end()) continue;
        // The replacement comes from the manager's lists rather than colorsAllow, so those must be
        // up to date before this call. Virtual shots need no change, having no colour yet.
        shot.color = NextPlayerColor(true, true);
    }
}

}  // namespace Morvu::BubbleGameNS
