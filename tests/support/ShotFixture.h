#pragma once
// The board fixture with the rule engine's scene parts, for tests of shots and their rounds.
#include <string>
#include <vector>

#include "board/BubbleDef.h"
#include "engine/core/Math.h"
#include "play/BoosterManager.h"
#include "play/BubbleGame.h"
#include "support/BoardFixture.h"

namespace Morvu::BubbleGameNS {
class BubbleDropManager;
class BubbleFinder;
class BubbleView;
class OnBoardBubble;
class PlayerBubbleInfo;
class UIScoreProgressBar;
}  // namespace Morvu::BubbleGameNS

namespace TestSupport {

/// The level controller of the test scene: counts the completed rounds and notes the frame of the last one.
class TestBubbleGame : public Morvu::BubbleGameNS::BubbleGame {
public:
    void OnRoundCompleted() override;

    int m_roundCompletedCount = 0;
    int m_roundCompletedFrame = -1;
    /// Whether the bubble system still called its round running when it reported the round complete.
    bool m_wasRunningWhenCompleted = false;
};

/// A booster bar that records what the rules tell it and takes dropped bubbles when it is set to.
class TestBoosterManager : public Morvu::BubbleGameNS::BoosterManager {
public:
    bool CollectBubble(Morvu::BubbleGameNS::OnBoardBubble& bubble) override;
    void UpdateComboRewardBooster(bool grow) override { m_comboRewardCalls.push_back(grow); }

    bool m_collects = false;
    int m_collectedCount = 0;
    std::vector<bool> m_comboRewardCalls;
};

/// What happened to one bubble during the frames run so far.
struct BubbleTrace {
    Engine::Vector2Int pos;
    /// Frame counts (Engine::Time::frameCount) at which it was popped, cut off, started to fall and landed;
    /// -1 when it did not.
    int poppedFrame = -1;
    int cutFrame = -1;
    int fallFrame = -1;
    int landFrame = -1;
};

/// The board fixture plus the scene parts of the rules: the finder, effects, wobble push and shot flight on
/// the bubble system, the drop manager with its floor, a booster bar, and a score bar with three star marks.
/// Stages a level from JSON with the game started, fires shots whose flight ends in a given cell through the
/// level controller, as the flight ends it, and traces what happens to every bubble.
class ShotFixture : public BoardFixture {
protected:
    static constexpr int kStarMarks = 3;
    static constexpr int kShotsWhenTheLevelNamesNone = 1000;

    void SetUp() override;
    Morvu::BubbleGameNS::BubbleGame* AddBubbleGame(Engine::GameObject& root) override;

    /// Loads the level, starts the game with the level's definition in the context, and rests the board.
    void LoadRound(const std::string& levelJson, int32_t seed = kDefaultSeed);
    /// A bubble definition of a type, with a colour.
    static Morvu::BubbleGameNS::BubbleDef Def(Morvu::BubbleGameNS::BubbleKind::Type type, uint8_t color = 0);
    /// Fires a shot of `def`; its flight has not ended yet.
    Morvu::BubbleGameNS::BubbleView* Fire(const Morvu::BubbleGameNS::BubbleDef& def);
    /// The flight of the current shot ends over `cell`.
    void EndFlightAt(Engine::Vector2Int cell);
    /// Fires a shot whose flight ends at once over `cell`.
    void Shoot(const Morvu::BubbleGameNS::BubbleDef& def, Engine::Vector2Int cell);

    /// One frame, then the traces are brought up to date.
    void Step();
    void Steps(int frames);
    /// Frames until the next round completes (true) or `maxFrames` have run (false).
    bool RunRound(int maxFrames = 900);
    /// Frames until nothing falls or waits to fall any more.
    bool RunUntilDropsLanded(int maxFrames = 900);
    /// Steps frames until `done` holds, at most `maxFrames`; the frames it took, or -1 when it never held.
    template <typename Done>
    int StepUntil(Done done, int maxFrames = 600) {
        for (int frames = 1; frames <= maxFrames; ++frames) {
            Step();
            if (done()) return frames;
        }
        return -1;
    }

    /// "x,y:kind:colour" of every bubble on the board, top row first, left to right.
    std::string BoardText() const;
    /// The trace of the last bubble seen in the cell, or null.
    const BubbleTrace* Trace(int x, int y) const;
    /// Every traced bubble, in the order first seen.
    const std::vector<BubbleTrace>& Traces() const { return m_traces; }
    /// A frame count counted from the frame in which the last shot was fired (-1 stays -1).
    int SinceShot(int frame) const { return frame < 0 ? -1 : frame - m_shotFrame; }
    int Score() const;
    int Combo() const;

    TestBubbleGame* testGame = nullptr;
    TestBoosterManager* boosters = nullptr;
    Morvu::BubbleGameNS::BubbleFinder* finder = nullptr;
    Morvu::BubbleGameNS::BubbleDropManager* dropManager = nullptr;
    Morvu::BubbleGameNS::UIScoreProgressBar* starBar = nullptr;
    std::shared_ptr<Morvu::BubbleGameNS::BubbleLevelDef> levelDef;
    int m_shotFrame = -1;

    /// Forgets every traced bubble; call it before the board's records are freed.
    void ForgetTraces() {
        m_tracked.clear();
        m_traces.clear();
    }

private:
    void UpdateTraces();

    struct Tracked {
        Morvu::BubbleGameNS::OnBoardBubble* bubble;
        size_t trace;
    };
    std::vector<Tracked> m_tracked;
    std::vector<BubbleTrace> m_traces;
    /// The definitions of the shots fired, kept as long as their views may read them.
    std::vector<std::unique_ptr<Morvu::BubbleGameNS::BubbleDef>> m_shotDefs;
    Engine::Transform* m_fallRoot = nullptr;
};

}  // namespace TestSupport
