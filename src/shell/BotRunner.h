#pragma once
// Plays one level a number of times from the start-up on: by the level bot, or by a recorded input log.
#include <cstdio>
#include <optional>
#include <string>

#include "core/LevelName.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"
#include "play/PlayInput.h"

namespace Morvu::BubbleGameNS {
class PlaySession;
}

namespace Morvu {

/// Once the app is up, starts the level as the map does, waits for the level to take input, plays it with
/// the level bot (or gives the inputs of a log at their frames), prints one line per run, answers the end
/// panels as a player who wants nothing from them (close button or back key: a revive is declined) until the map shows, and goes on with
/// the next run; the app quits after the last. Runs use the seeds seed, seed + 1, ...
class BotRunner : public Engine::Component {
public:
    struct Settings {
        LevelName level{0, 0};
        int seed = 1;
        int runs = 1;
        /// Frames the bot holds each aim; more in a window, so that it can be watched.
        int holdFrames = 4;
        /// Where the log of the first run goes; none when empty.
        std::string recordPath;
        /// A log to play in place of the bot: its level and seed, one run.
        std::optional<BubbleGameNS::PlayInputLog> replay;
        /// Where the lines go.
        std::FILE* out = stdout;
    };

    /// Frames between two answers while a panel is up.
    static constexpr int kBackKeyInterval = 20;
    /// After a loss with no panel for this many frames, the runner leaves for the map itself.
    static constexpr int kLossWithoutPanelFrames = 120;
    /// Frames the map must rest, not busy and without a panel, before the next run starts.
    static constexpr int kMapSettleFrames = 30;
    /// A level that has not given way to a resting map after this many frames stops the runs.
    static constexpr int kLeaveMaxFrames = 60 * 60;
    /// A level that does not take input this many frames after its start stops the runs.
    static constexpr int kStartMaxFrames = 60 * 60;

    explicit BotRunner(Settings settings) : m_settings(std::move(settings)) {}

    /// Runs won, and whether every replayed run ended as its log says.
    int wins() const { return m_wins; }
    bool replayMatched() const { return m_replayMatched; }
    /// 0 when every run was won (or a replay ended as recorded); 1 otherwise.
    int exitCode() const;
    /// The last runner's exit code once its runs are over; 1 until then.
    static inline int s_exitCode = 1;
    /// Answers the newest fully shown panel as a player who wants nothing from it: a reward popup over it is
    /// claimed as it is, the random booster offer skipped once its skip button shows, a rescue-level panel
    /// ended by its one way out, any other panel closed by its close button, else by the back key.
    static void DeclineShownPanel();
    /// How often the runner answers a shown panel: once kBackKeyInterval frames have been counted since its
    /// last answer. The first answer is due at once unless the pace starts at 0.
    class AnswerPace {
    public:
        explicit AnswerPace(int framesSinceAnswer = kBackKeyInterval) : m_framesSinceAnswer(framesSinceAnswer) {}
        /// Counts a frame and, when a panel is shown and the answer is due, declines it. True when a panel is shown.
        bool Frame();

    private:
        int m_framesSinceAnswer;
    };
    /// One frame of a play: a panel shown during it (the revive offered when the shots run out) is declined
    /// after every kBackKeyInterval frames it shows (the pace counts only those), so that a lost play ends
    /// lost; true once the play has ended.
    static bool PlayStep(BubbleGameNS::PlaySession& session, AnswerPace& pace);

protected:
    void Start() override;

private:
    Engine::Routine RunAllCo();
    Engine::Routine PlayCo(int run, int seed);
    Engine::Routine LeaveLevelCo(bool lost);

    Settings m_settings;
    int m_wins = 0;
    int m_runsDone = 0;
    bool m_replayMatched = true;
    bool m_stuck = false;
};

}  // namespace Morvu
