#pragma once
// A player that never tires: plays a level through the same inputs as a hand on the screen.
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/Math.h"
#include "play/PlayInput.h"
#include "play/ShotFan.h"

namespace Morvu::BubbleGameNS {

class BubbleGame;
struct BubbleDef;

/// Plays a level: each time the level waits for the player it looks at what a player sees (the board, the
/// loaded and the next shot, the booster bar), follows the shot's path for a fan of directions to the cell
/// each comes to rest in, weighs what the shot would do there on a copy of the board (bubbles popped and
/// dropped, progress towards the goal) and gives its inputs: a booster button whose energy is full, a booster
/// from the stock when the shots run low and it does clearly better than the loaded and the next shot, a swap
/// when the next shot does clearly better, then an aim held for a moment and lifted. The same level, seed
/// and options always give the same inputs.
class LevelBot {
public:
    struct Options {
        /// Frames the aim is held before the finger lifts.
        int holdFrames = 4;
        /// Seeds the tie-breaks between equally good shots.
        uint32_t seed = 1;
        /// Use booster buttons whose energy is full.
        bool useBoosters = true;
        /// Swap the loaded shots when the next one does clearly better.
        bool useSwaps = true;
        /// Spend boosters the player owns (the button's stock) when the shots run low and one does clearly
        /// better.
        bool useStock = true;
    };

    /// One direction weighed: where the shot comes to rest and what it is worth there.
    struct Choice {
        Engine::Vector2 dir{};
        Engine::Vector2Int cell{};
        float value = 0.0f;
    };

    /// The fan of directions: from kMinAngle to 180 - kMinAngle degrees in kAngleStep steps.
    static constexpr float kMinAngle = 11.0f;
    static constexpr float kAngleStep = 0.75f;
    /// Distance of the finger from the shot's start, in world units.
    static constexpr float kFingerDistance = 3.0f;
    /// A swap must gain this much value.
    static constexpr float kSwapGain = 8.0f;
    /// The stock is spent only with this many shots left or fewer, and for a shot worth this much more than
    /// the best of the loaded and the next one.
    static constexpr int kStockShotsLeft = 5;
    static constexpr float kStockGain = 30.0f;

    LevelBot();
    explicit LevelBot(Options options);

    /// One frame: when the level waits for the player, decides and returns at most one input, already given
    /// to the level (frame stamped with `frame`); none otherwise.
    std::optional<PlayInputEvent> Tick(BubbleGame& game, int frame);
    /// The level waits for the player: started, not paused or completed, input on, nothing moving, a shot
    /// loaded.
    static bool IsWaitingForPlayer(const BubbleGame& game);
    /// The best direction for the shot `shot` from the turret's front slot, or none when no direction
    /// reaches the board.
    std::optional<Choice> ChooseShot(BubbleGame& game, const BubbleDef& shot);

    const Options& options() const { return m_options; }
    /// The fan the bot weighs its shots over; each look at the board brings it up to date.
    const ShotFan& fan() const { return m_fan; }

private:
    enum class State { Idle, Holding };
    class BoardCopy;

    /// Brings the fan up to date with the board; false when there is nothing to shoot at.
    bool LookAtBoard(BubbleGame& game);
    /// The best of the fan's resting cells for `shot`, weighed on `copy`.
    std::optional<Choice> Pick(BoardCopy& copy, const BubbleDef& shot);
    /// The value of the best resting cell for `shot`, without tie-breaks; none when no cell is reached.
    std::optional<float> BestValue(BoardCopy& copy, const BubbleDef& shot) const;
    /// The bar's button of the stocked booster to spend now, or -1.
    int StockedBoosterToUse(BubbleGame& game, BoardCopy& copy, const BubbleDef& loaded, const BubbleDef* next) const;

    State m_state = State::Idle;
    int m_holdLeft = 0;
    bool m_swappedThisTurn = false;
    bool m_boosterThisTurn = false;
    bool m_stockThisTurn = false;
    Options m_options;
    std::mt19937 m_random;
    ShotFan m_fan;
    /// The fan's resting cells, each with the directions that reach it, in the order first reached.
    std::vector<std::pair<Engine::Vector2Int, std::vector<int>>> m_cells;
};

}  // namespace Morvu::BubbleGameNS
