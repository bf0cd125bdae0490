#pragma once
// A headless game scene with a board, for tests of the board and its rules.
#include <memory>
#include <string>
#include <vector>

#include "board/BubbleDef.h"
#include "engine/core/Math.h"
#include "play/BoosterManager.h"
#include "play/BubbleGame.h"
#include "support/TempFolder.h"

namespace Morvu::BubbleGameNS {
class Board;
class BoardManager;
class BoardScroller;
class BubbleDropManager;
class BubbleFinder;
class BubbleLevelDef;
class BubbleSystem;
class BubbleTurret;
class BubbleView;
class OnBoardBubble;
class ShootBubbleQueue;
class Stage;
class UIScoreProgressBar;
class PlayerBubbleInfo;
}  // namespace Morvu::BubbleGameNS

namespace TestSupport {

/// The level controller of the test scene: counts the completed rounds and the frame of the last one.
class TestBubbleGame : public Morvu::BubbleGameNS::BubbleGame {
public:
    void OnRoundCompleted() override;

    int m_roundCompletedCount = 0;
    int m_roundCompletedFrame = -1;
    /// Whether the bubble system was still running its round when it reported the round complete.
    bool m_wasRunningWhenCompleted = false;
};

/// A booster bar that records what the rules tell it and collects dropped bubbles when asked to.
class TestBoosterManager : public Morvu::BubbleGameNS::BoosterManager {
public:
    bool CollectBubble(Morvu::BubbleGameNS::OnBoardBubble& bubble) override;
    void UpdateComboRewardBooster(bool grow) override { m_comboRewardCalls.push_back(grow); }

    bool m_collects = false;
    int m_collectedCount = 0;
    std::vector<bool> m_comboRewardCalls;
};

/// What happened to one bubble of the level during the frames run so far.
struct BubbleTrace {
    Engine::Vector2Int pos;
    /// Frames (Engine::Time::frameCount) at which it was popped, cut off, started falling and landed; -1 when not.
    int poppedFrame = -1;
    int cutFrame = -1;
    int fallFrame = -1;
    int landFrame = -1;
};

/// A runtime with a manual clock of 1/60 s and a fixed seed, and one game scene: the level controller with
/// its stage, display, turret and booster bar, the board with its manager and scroller, the view factory,
/// the bubble system with its finder, effects and drop manager, and the board's own physics scene. Stages a
/// level from JSON text, fires shots that stop at a given cell, and traces what happens to each bubble.
class BoardScene {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    explicit BoardScene(uint32_t seed = 12345);
    ~BoardScene();
    BoardScene(const BoardScene&) = delete;
    BoardScene& operator=(const BoardScene&) = delete;

    /// Builds the board from the level JSON, starts the game and lets the board settle into place.
    void LoadLevel(const std::string& levelJson);
    /// A bubble definition of a type with a colour.
    static Morvu::BubbleGameNS::BubbleDef Def(Morvu::BubbleGameNS::BubbleKind::Type type, uint8_t color = 0);
    /// Fires a shot of `def` straight up; its flight ends at once in `cell`, as the flight would end it.
    Morvu::BubbleGameNS::PlayerBubbleInfo* Shoot(const Morvu::BubbleGameNS::BubbleDef& def, Engine::Vector2Int cell);
    /// The shot's view, fired and still in flight, without ending the flight.
    Morvu::BubbleGameNS::BubbleView* Fire(const Morvu::BubbleGameNS::BubbleDef& def);
    /// Ends the current shot's flight over `cell`.
    void EndFlightAt(Engine::Vector2Int cell);

    /// One frame, then the traces are brought up to date.
    void Step();
    void Steps(int frames);
    /// Frames until the round is complete (true) or `maxFrames` have run (false).
    bool RunRound(int maxFrames = 900);
    /// Frames until nothing falls any more.
    bool RunUntilDropsLanded(int maxFrames = 900);

    Morvu::BubbleGameNS::OnBoardBubble* At(int x, int y) const;
    /// "x,y:kind:color" of every bubble on the board, in row order from the top and column order within a row.
    std::string BoardText() const;
    /// The trace of the last bubble seen in the cell, or null.
    const BubbleTrace* Trace(int x, int y) const;
    const std::vector<BubbleTrace>& traces() const { return m_traces; }
    int score() const;
    /// A trace frame counted from the last shot (-1 stays -1).
    int SinceShot(int frame) const { return frame < 0 ? -1 : frame - shotFrame; }
    int combo() const;

    TestBubbleGame* game = nullptr;
    Morvu::BubbleGameNS::Board* board = nullptr;
    Morvu::BubbleGameNS::BoardManager* boardManager = nullptr;
    Morvu::BubbleGameNS::BoardScroller* scroller = nullptr;
    Morvu::BubbleGameNS::BubbleSystem* system = nullptr;
    Morvu::BubbleGameNS::BubbleFinder* finder = nullptr;
    Morvu::BubbleGameNS::BubbleDropManager* dropManager = nullptr;
    Morvu::BubbleGameNS::BubbleTurret* turret = nullptr;
    Morvu::BubbleGameNS::ShootBubbleQueue* shootQueue = nullptr;
    Morvu::BubbleGameNS::Stage* stage = nullptr;
    Morvu::BubbleGameNS::UIScoreProgressBar* starBar = nullptr;
    TestBoosterManager* boosters = nullptr;
    /// The frame count when the last shot was fired; the trace frames of its round count from it.
    int shotFrame = -1;
    std::shared_ptr<Morvu::BubbleGameNS::BubbleLevelDef> levelDef;

private:
    void Build();
    void UpdateTraces();

    struct Tracked {
        Morvu::BubbleGameNS::OnBoardBubble* bubble;
        size_t trace;
    };
    std::vector<Tracked> m_tracked;
    std::vector<BubbleTrace> m_traces;
    std::unique_ptr<TempDataFolder> m_dataFolder;
    Engine::Transform* m_shotParent = nullptr;
    Engine::Transform* m_fallRoot = nullptr;
};

}  // namespace TestSupport
