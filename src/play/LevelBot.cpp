/*
 * Decides at most one input per frame and hands it to the level through PerformPlayInput. On a
 * waiting level, Tick has LookAtBoard turn the fan's rays into resting cells, copies the board
 * once and weighs the loaded shot, the next one and stocked boosters in those cells. A full energy
 * booster, a stocked booster, a swap and an aim are considered in that order, and the first one
 * given ends the frame. The aim switches the state to Holding, which counts down to the release
 * and then clears the once-per-turn flags.
 */
#include "play/LevelBot.h"

#include <cmath>
#include <unordered_map>

#include "board/Board.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleView.h"
#include "board/HexGrid.h"
#include "play/BoosterManager.h"
#include "play/BubbleGame.h"
#include "play/BubbleGameTarget.h"
#include "play/BubbleMovement.h"
#include "play/BubbleTurret.h"
#include "play/PlayerAimInput.h"

namespace Morvu::BubbleGameNS {

namespace {

using Engine::Vector2;
using Engine::Vector2Int;
using Tag = BubbleTagDef::Tag;
using Kind = BubbleKind::Type;

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// What one outcome is worth.
constexpr float kPopValue = 10.0f;
constexpr float kDropValue = 12.0f;
constexpr float kGoalValue = 40.0f;
constexpr float kSpecialValue = 6.0f;
// These two count only when nothing pops. Six sides of the shot's colour would give 18, still
// under the 30 of the smallest pop.
constexpr float kSameColourNeighbourValue = 3.0f;
constexpr float kOtherNeighbourValue = -0.5f;
/// Per row above the lowest row: a shot that rests high keeps the board from growing down.
constexpr float kRowValue = 0.3f;
/// Tie-breaks between equally good cells stay below every real difference.
constexpr float kTieBreak = 0.01f;
/// A shot pops with this many bubbles of its colour, itself included.
constexpr int kMatchCount = 3;

// Both halves pass through uint32_t because a negative row widened directly would sign-extend over
// the column. Cell (1, -1) becomes 0x00000001FFFFFFFF.
uint64_t Key(Vector2Int p) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32) | static_cast<uint32_t>(p.y);
}

bool IsSpecial(Kind kind) {
    switch (kind) {
        case Kind::Bomb:
        case Kind::BigBomb:
        case Kind::Lightning:
        case Kind::DirectionalLaser:
        case Kind::TintBomb:
        case Kind::Rainbow:
        case Kind::ColorClone:
        case Kind::FireBall: return true;
        default: return false;
    }
}

const std::vector<Vector2>& Fan() {
    static const std::vector<Vector2> fan = [] {
        std::vector<Vector2> dirs;
        // The small margin keeps rounding from losing a step that lands on the limit. From 11 in
        // steps of 0.75 the last angle is 168.5, which makes 211 directions.
        for (float a = LevelBot::kMinAngle; a <= 180.0f - LevelBot::kMinAngle + 1e-3f; a += LevelBot::kAngleStep)
            dirs.push_back({std::cos(a * kDegToRad), std::sin(a * kDegToRad)});
        return dirs;
    }();
    return fan;
}

}  // namespace

/// A copy of the board made for weighing shots: which bubble holds which cell, its colours, whether the roof
/// holds it, whether it counts for the goal. The real board is never touched.
class LevelBot::BoardCopy {
public:
    BoardCopy(const Board& board, const BubbleGame::BubbleGameTarget* target) {
        m_items.reserve(static_cast<size_t>(board.m_bubbles.Count()));
        for (const OnBoardBubble* bubble : board.m_bubbles) {
            Item item;
            if (bubble->cells.empty()) {
                item.cells.push_back(bubble->pos());
            } else {
                for (const BoardGrid_Cell* cell : bubble->cells) item.cells.push_back(cell->Position());
            }
            item.color = bubble->def.color;
            item.extra = bubble->def.extraPigment;
            item.matchable = bubble->def.color != BubbleDef::kNoColorIndex && !bubble->IsColorBlocked();
            item.nailed = bubble->IsNailed();
            item.special = IsSpecial(bubble->def.kindType);
            item.goal = IsGoal(bubble->def, target);
            const int index = static_cast<int>(m_items.size());
            // Every cell of a large bubble leads to the same item, so one mark covers them all and
            // the bubble pops or drops once.
            for (Vector2Int p : item.cells) {
                m_cells[Key(p)] = index;
                m_lowestRow = std::min(m_lowestRow, p.y);
                if (item.nailed) m_roofRow = std::max(m_roofRow, p.y);
            }
            m_items.push_back(std::move(item));
        }
        m_mark.assign(m_items.size(), 0);
    }

    /// What a shot of `shot` resting at `cell` is worth.
    float Weigh(Vector2Int cell, const BubbleDef& shot) {
        if (m_cells.count(Key(cell)) != 0) return -1000.0f;
        const float height = kRowValue * static_cast<float>(cell.y - m_lowestRow);
        // A shot without a colour cannot match a group, so it is weighed like a booster.
        if (BubbleDefExtension::HasAnyTag(shot, Tag::Booster) || shot.color == BubbleDef::kNoColorIndex)
            return WeighBlast(cell) + height;

        // The shot's colour group.
        const int popped = NextMark();
        std::vector<int>& group = m_scratch;
        group.clear();
        std::vector<Vector2Int>& open = m_open;
        open.clear();
        open.push_back(cell);
        int sameNeighbours = 0;
        int otherNeighbours = 0;
        // A flood over the shot's colour, starting at the resting cell. The list grows while it is
        // walked, hence the index: push_back could invalidate the iterators of a range loop.
        for (size_t i = 0; i < open.size(); ++i) {
            for (Vector2Int offset : HexGrid::s_oneCell_offsetNeighbors[static_cast<size_t>(open[i].y & 1)]) {
                const int index = At(open[i] + offset);
                if (index < 0) continue;
                Item& item = m_items[static_cast<size_t>(index)];
                const bool matches = item.matchable && (item.color == shot.color || item.extra == shot.color);
                if (i == 0) ++(matches ? sameNeighbours : otherNeighbours);
                if (!matches || m_mark[static_cast<size_t>(index)] == popped) continue;
                m_mark[static_cast<size_t>(index)] = popped;
                group.push_back(index);
                for (Vector2Int p : item.cells) open.push_back(p);
            }
        }
        // The group holds board bubbles only, so the shot is added: two matching bubbles make
        // three and pop. With one same and two other neighbours the result is 3 - 1 = 2 plus the
        // row term.
        if (static_cast<int>(group.size()) + 1 < kMatchCount) {
            // Nothing pops; a shot among its own colour prepares the next.
            return kSameColourNeighbourValue * static_cast<float>(sameNeighbours) +
                   kOtherNeighbourValue * static_cast<float>(otherNeighbours) + height;
        }

        int goal = 0;
        for (int index : group)
            if (m_items[static_cast<size_t>(index)].goal) ++goal;
        // Special bubbles next to the popped group go off too.
        int specials = 0;
        // A mark of its own counts a special bubble once, however many popped cells touch it.
        const int specialMark = NextMark();
        for (const Vector2Int p : open) {
            for (Vector2Int offset : HexGrid::s_oneCell_offsetNeighbors[static_cast<size_t>(p.y & 1)]) {
                const int index = At(p + offset);
                if (index < 0 || m_mark[static_cast<size_t>(index)] == popped ||
                    m_mark[static_cast<size_t>(index)] == specialMark)
                    continue;
                if (!m_items[static_cast<size_t>(index)].special) continue;
                m_mark[static_cast<size_t>(index)] = specialMark;
                ++specials;
            }
        }

        // What the roof still holds once the group is gone; the rest drops.
        const int held = NextMark();
        std::vector<int>& queue = m_queue;
        queue.clear();
        // The search starts at nailed bubbles that do not pop and spreads through neighbours of
        // any colour. It overwrites special marks, so a special bubble counts as dropped only when
        // nothing holds it.
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (!m_items[i].nailed || m_mark[i] == popped) continue;
            m_mark[i] = held;
            queue.push_back(static_cast<int>(i));
        }
        for (size_t i = 0; i < queue.size(); ++i) {
            for (Vector2Int p : m_items[static_cast<size_t>(queue[i])].cells) {
                for (Vector2Int offset : HexGrid::s_oneCell_offsetNeighbors[static_cast<size_t>(p.y & 1)]) {
                    const int index = At(p + offset);
                    if (index < 0) continue;
                    int& mark = m_mark[static_cast<size_t>(index)];
                    if (mark == popped || mark == held) continue;
                    mark = held;
                    queue.push_back(index);
                }
            }
        }
        int drops = 0;
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (m_mark[i] == popped || m_mark[i] == held) continue;
            ++drops;
            if (m_items[i].goal) ++goal;
        }
        // Two matching bubbles and one drop give 10 * 3 + 12 = 42, or 82 if the dropped one counts
        // for the goal, before the special and row terms.
        return kPopValue * static_cast<float>(group.size() + 1) + kDropValue * static_cast<float>(drops) +
               kGoalValue * static_cast<float>(goal) + kSpecialValue * static_cast<float>(specials) + height;
    }

private:
    struct Item {
        std::vector<Vector2Int> cells;
        uint8_t color = 0;
        uint8_t extra = 0;
        bool matchable = false;
        bool nailed = false;
        bool special = false;
        bool goal = false;
    };

    // Collect and ClearBubble compare the kind alone, not the colour. With no target, or one of
    // another type, no bubble earns the goal value.
    static bool IsGoal(const BubbleDef& def, const BubbleGame::BubbleGameTarget* target) {
        if (target == nullptr) return false;
        switch (target->m_targetType) {
            case BubbleGameTargetType::ClearAllColorBubble: return def.kindType == Kind::Color;
            case BubbleGameTargetType::Collect:
            case BubbleGameTargetType::ClearBubble:
                return target->m_targetBubbleDef.has_value() && def.kindType == target->m_targetBubbleDef->kindType;
            default: return false;
        }
    }

    int At(Vector2Int p) const {
        auto it = m_cells.find(Key(p));
        return it == m_cells.end() ? -1 : it->second;
    }
    // A new number makes all earlier marks stale at once, so m_mark needs no clearing between
    // searches.
    int NextMark() { return ++m_lastMark; }

    /// A booster's blast: what lies within two cells.
    float WeighBlast(Vector2Int cell) const {
        float value = 0.0f;
        // Each occupied cell adds 10, or 50 when its bubble counts for the goal: three plain cells
        // and one goal cell give 80. Colours, drops and the booster's kind play no part.
        for (Vector2Int offset : HexGrid::GetRange2_OffsetPoints(cell.y)) {
            const int index = At(cell + offset);
            if (index < 0) continue;
            value += kPopValue + (m_items[static_cast<size_t>(index)].goal ? kGoalValue : 0.0f);
        }
        return value;
    }

    std::vector<Item> m_items;
    std::unordered_map<uint64_t, int> m_cells;
    std::vector<int> m_mark;
    int m_lastMark = 0;
    int m_lowestRow = 0x7fffffff;
    int m_roofRow = -0x7fffffff;
    std::vector<int> m_scratch;
    std::vector<int> m_queue;
    std::vector<Vector2Int> m_open;
};

LevelBot::LevelBot() : LevelBot(Options{}) {}

LevelBot::LevelBot(Options options) : m_options(options), m_random(options.seed), m_fan(Fan()) {}

// Null parts are ruled out before they are used, so the order of the tests matters. A true result
// also guarantees the turret and the loaded definition that Tick dereferences without asking
// again.
bool LevelBot::IsWaitingForPlayer(const BubbleGame& game) {
    const BubbleGameContext* context = game.m_gameContext.get();
    if (context == nullptr || !context->gameIsStarted || context->gameIsPaused || context->gameIsCompleted) return false;
    if (game.m_aimInput == nullptr || !game.m_aimInput->inputEnable() || game.m_turret == nullptr) return false;
    if (game.IsBusy() || game.m_turret->IsBusy()) return false;
    return game.m_turret->GetReadyShootBubbleDef() != nullptr;
}

bool LevelBot::LookAtBoard(BubbleGame& game) {
    m_cells.clear();
    if (game.m_board() == nullptr || game.m_turret == nullptr) return false;
    if (!m_fan.Update(game, game.m_turret->GetSlotPosition(0), BubbleMovement::kMaxBounceCount)) return false;
    // Every direction's resting cell; a cell reached by several directions is aimed at by the middle one.
    std::unordered_map<uint64_t, size_t> cellIndex;
    const std::vector<ShotFan::Ray>& rays = m_fan.rays();
    for (size_t i = 0; i < rays.size(); ++i) {
        if (!rays[i].reaches) continue;
        // The size is read before the push, so a new cell is stored under the position it is about
        // to take. The vector keeps the order of first reach, on which the random draws in Pick
        // depend; the unordered map would not.
        auto [it, added] = cellIndex.try_emplace(Key(rays[i].cell), m_cells.size());
        if (added) m_cells.push_back({rays[i].cell, {}});
        m_cells[it->second].second.push_back(static_cast<int>(i));
    }
    return true;
}

std::optional<LevelBot::Choice> LevelBot::Pick(BoardCopy& copy, const BubbleDef& shot) {
    std::optional<Choice> best;
    std::uniform_real_distribution<float> tieBreak(0.0f, kTieBreak);
    const std::vector<Vector2>& directions = m_fan.directions();
    for (const auto& [cell, reaching] : m_cells) {
        // One draw per cell, in a fixed order, keeps a seed repeatable. At no more than 0.01 it
        // cannot outweigh a row (0.3) or a neighbour (0.5).
        const float value = copy.Weigh(cell, shot) + tieBreak(m_random);
        if (best && value <= best->value) continue;
        // If directions 40 to 44 reach the cell, 42 is taken, with room for error on both sides;
        // an even count gives the upper of the two middle ones.
        best = Choice{directions[static_cast<size_t>(reaching[reaching.size() / 2])], cell, value};
    }
    return best;
}

std::optional<float> LevelBot::BestValue(BoardCopy& copy, const BubbleDef& shot) const {
    std::optional<float> best;
    for (const auto& cell : m_cells) {
        const float value = copy.Weigh(cell.first, shot);
        if (!best || value > *best) best = value;
    }
    return best;
}

int LevelBot::StockedBoosterToUse(BubbleGame& game, BoardCopy& copy, const BubbleDef& loaded,
                                  const BubbleDef* next) const {
    const BoosterManager* manager = game.m_boosterManager;
    if (manager == nullptr || !manager->IsBarVisible() || game.m_turret->GetBubbleCount() > kStockShotsLeft) return -1;
    float bar = BestValue(copy, loaded).value_or(0.0f);
    if (next != nullptr) bar = std::max(bar, BestValue(copy, *next).value_or(0.0f));
    // With the loaded shot at 42 and the next at 55 the bar is 85, and a booster worth exactly 85
    // stays unused.
    bar += kStockGain;
    int chosen = -1;
    const std::vector<InventoryBooster*>& buttons = manager->m_boosters;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const InventoryBooster* booster = buttons[i];
        if (booster == nullptr || booster->m_boosterInfo == nullptr || booster->IsLocked() || booster->GetStock() <= 0)
            continue;
        // The shot the button loads into the turret.
        BubbleDef shot = booster->m_boosterInfo->bubbleDef;
        // The tag sends Weigh to the blast estimate even if the definition has a colour.
        BubbleDefExtension::AddTag(shot, Tag::Booster);
        const std::optional<float> value = BestValue(copy, shot);
        // The bar rises to the booster's own value without the extra gain, so a later button only
        // has to beat this one, and a tie keeps the earlier.
        if (value && *value > bar) {
            bar = *value;
            chosen = static_cast<int>(i);
        }
    }
    return chosen;
}

// Gives no input, but replaces m_cells and draws from m_random through Pick, so a call between
// ticks can change later tie-breaks.
std::optional<LevelBot::Choice> LevelBot::ChooseShot(BubbleGame& game, const BubbleDef& shot) {
    if (!LookAtBoard(game)) return std::nullopt;
    BoardCopy copy(*game.m_board(), game.m_gameTarget.get());
    return Pick(copy, shot);
}

std::optional<PlayInputEvent> LevelBot::Tick(BubbleGame& game, int frame) {
    PlayInputEvent event;
    event.frame = frame;
    if (m_state == State::Holding) {
        // With holdFrames 4 and one tick per frame, an aim given in frame 10 is released in frame
        // 14. The countdown does not ask whether the level is waiting.
        if (--m_holdLeft > 0) return std::nullopt;
        m_state = State::Idle;
        // Only the release ends a turn. Until then each flag allows one try, so a swap cannot be
        // answered by a swap back.
        m_swappedThisTurn = false;
        m_boosterThisTurn = false;
        m_stockThisTurn = false;
        event.kind = PlayInputEvent::Kind::Release;
        PerformPlayInput(game, event);
        return event;
    }
    if (!IsWaitingForPlayer(game)) return std::nullopt;

    BubbleTurret& turret = *game.m_turret;
    const BubbleDef& loaded = *turret.GetReadyShootBubbleDef();
    const bool boosterLoaded = BubbleDefExtension::HasAnyTag(loaded, Tag::Booster) || game.IsUsingBooster();

    if (m_options.useBoosters && !boosterLoaded && !m_boosterThisTurn && game.m_boosterManager != nullptr) {
        // Set even when no button is full, so the bar is asked once per turn. This comes before
        // the look at the board, which a full booster makes unnecessary.
        m_boosterThisTurn = true;
        const std::vector<InventoryBooster*>& bar = game.m_boosterManager->m_boosters;
        if (InventoryBooster* full = game.m_boosterManager->GetEnergyFullBooster()) {
            for (size_t i = 0; i < bar.size(); ++i) {
                if (bar[i] != full) continue;
                event.kind = PlayInputEvent::Kind::Booster;
                event.booster = static_cast<int>(i);
                PerformPlayInput(game, event);
                return event;
            }
        }
    }

    // One look at the board serves the loaded and the next shot.
    std::optional<BoardCopy> copy;
    // When the look fails there is no copy, the weighing below is skipped and the aim goes
    // straight up.
    if (LookAtBoard(game)) copy.emplace(*game.m_board(), game.m_gameTarget.get());
    const BubbleView* nextView = turret.GetBubbleCount() > 1 && turret.IsSlotHasBubble(1) ? turret.slot(1).attachedBubble() : nullptr;
    const BubbleDef* next = nextView != nullptr ? nextView->m_def : nullptr;
    if (m_options.useStock && copy && !boosterLoaded && !m_stockThisTurn) {
        m_stockThisTurn = true;
        // With swaps off the next shot cannot be brought forward, so it must not raise the bar.
        const int button = StockedBoosterToUse(game, *copy, loaded, m_options.useSwaps ? next : nullptr);
        if (button >= 0) {
            event.kind = PlayInputEvent::Kind::Booster;
            event.booster = button;
            PerformPlayInput(game, event);
            return event;
        }
    }
    std::optional<Choice> best = copy ? Pick(*copy, loaded) : std::nullopt;
    if (m_options.useSwaps && !boosterLoaded && !m_swappedThisTurn && turret.GetBubbleCount() > 1 &&
        turret.IsSlotHasBubble(1)) {
        m_swappedThisTurn = true;
        if (next != nullptr && next->color != loaded.color) {
            std::optional<Choice> nextBest = copy ? Pick(*copy, *next) : std::nullopt;
            // With the loaded shot at 42 the next one has to exceed 50.
            if (nextBest && (!best || nextBest->value > best->value + kSwapGain)) {
                event.kind = PlayInputEvent::Kind::Swap;
                PerformPlayInput(game, event);
                return event;
            }
        }
    }

    const Vector2 dir = best ? best->dir : Vector2{0.0f, 1.0f};
    event.kind = PlayInputEvent::Kind::Aim;
    event.position = game.m_aimInput->inputData().shootStartPos + dir * kFingerDistance;
    PerformPlayInput(game, event);
    m_state = State::Holding;
    // At least 1, so the release comes in a later tick than the aim even when holdFrames is 0 or
    // negative.
    m_holdLeft = std::max(1, m_options.holdFrames);
    return event;
}

}  // namespace Morvu::BubbleGameNS
