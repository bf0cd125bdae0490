#pragma once
// One play of a level from the moment it first takes input to its result, by the level bot or by the
// inputs of a log.
#include <optional>

#include "play/LevelBot.h"
#include "play/PlayInput.h"

namespace Morvu::BubbleGameNS {

class BubbleGame;

/// Frames are counted from the session's start, which is also when the shared random source and the lasers'
/// picker are seeded, so that the same inputs at the same frames play the same game. The bot's inputs are logged as they are
/// given; a replay gives the log's inputs at their frames.
class PlaySession {
public:
    /// A play that has no result after this many frames ends unfinished.
    static constexpr int kMaxFrames = 60 * 60 * 30;

    /// Starts now; the level must already take input.
    PlaySession(BubbleGame& game, int seed, LevelBot::Options botOptions, const PlayInputLog* replay = nullptr);

    /// This frame's inputs; true once the play has ended (its outcome is then filled in).
    bool Step();
    bool ended() const { return m_ended; }
    const PlayOutcome& outcome() const { return m_outcome; }
    /// The inputs given so far, with the outcome once ended.
    const PlayInputLog& log() const { return m_log; }

private:
    void End(int frame);

    BubbleGame& m_game;
    LevelBot m_bot;
    const PlayInputLog* m_replay;
    size_t m_nextReplayed = 0;
    int m_startFrame = 0;
    std::optional<int> m_shotsLeftAtEnd;
    bool m_ended = false;
    PlayOutcome m_outcome;
    PlayInputLog m_log;
};

}  // namespace Morvu::BubbleGameNS
