#pragma once
// The inputs a player gives a level (aims, the lift that fires, swaps, booster buttons), a log of them with
// what the play ended with, and the hand that gives one input to the level.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Morvu::BubbleGameNS {

class Board;
class BubbleGame;

/// One input, at a frame counted from the moment the level first took input.
struct PlayInputEvent {
    enum class Kind : uint8_t { Aim = 0, Release = 1, Swap = 2, Booster = 3 };

    int frame = 0;
    Kind kind = Kind::Aim;
    /// Aim: the finger's world position.
    Engine::Vector2 position{};
    /// Booster: the button's place on the booster bar.
    int booster = -1;

    bool operator==(const PlayInputEvent&) const = default;
};

/// What a play ended with.
struct PlayOutcome {
    /// "won", "lost" or "unfinished".
    std::string result = "unfinished";
    int score = 0;
    int stars = 0;
    int shotsUsed = 0;
    int shotsLeft = 0;
    /// Frames from the first input frame to the result.
    int frames = 0;
    /// The board when the result stood (DescribeBoard).
    std::string board;

    bool operator==(const PlayOutcome&) const = default;
};

/// A play's inputs and its outcome, as `--record` writes and `--replay` reads them (JSON).
class PlayInputLog {
public:
    int levelGroup = 0;
    int levelIndex = 0;
    int seed = 0;
    std::vector<PlayInputEvent> events;
    std::optional<PlayOutcome> outcome;

    std::string ToJsonText() const;
    /// The log in a text; none, with the reason in `error`, when the text is not a log.
    static std::optional<PlayInputLog> FromJsonText(std::string_view text, std::string& error);
    /// Written whole through a temporary file.
    bool Save(const std::string& path, std::string& error) const;
    static std::optional<PlayInputLog> Load(const std::string& path, std::string& error);
};

/// Gives one input to the level as the player's hand gives it: the aim input's simulated finger, the swap
/// button, a booster button. False when the level has no such part (no aim input, no button at that place).
bool PerformPlayInput(BubbleGame& game, const PlayInputEvent& event);

/// The board as one text: "x,y:kind/colour" per bubble, in cell order, separated by spaces.
std::string DescribeBoard(const Board& board);

}  // namespace Morvu::BubbleGameNS
