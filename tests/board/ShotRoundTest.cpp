// One shot on a small board: attach, solve queue, colour match, stage switches, the round's end and the busy
// test, with a frame time of 1/60 s. Frames count from the frame in which the shot was fired: its flight ends
// at once, so it attaches on frame 1.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BubbleController.h"
#include "board/BubbleSystem.h"
#include "board/IChangeState.h"
#include "board/OnBoardBubble.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "play/BubbleGameTarget.h"
#include "support/BoardScene.h"

namespace {

using namespace Morvu::BubbleGameNS;
using TestSupport::BoardScene;
using Type = BubbleKind::Type;

/// Records the stage switches it is given, with their frames.
class StageRecorder : public BubbleSystem::BubbleController, public BubbleSystem::IChangeState {
public:
    bool ChangeBubbleState(int stage, int topRow) override {
        m_switches.push_back({stage, Engine::Time::frameCount()});
        m_topRow = topRow;
        return true;
    }
    std::vector<std::pair<int, int>> m_switches;
    int m_topRow = 0;
};

StageRecorder* AddStageRecorder(BoardScene& scene) {
    auto recorder = std::make_unique<StageRecorder>();
    StageRecorder* raw = recorder.get();
    raw->Init(scene.system);
    scene.system->m_bubbleControllerList.push_back(std::move(recorder));
    return raw;
}

// Two colour-1 bubbles in the roof with a colour-2 bubble apart: a colour-1 shot at (1, 0) makes a line of three.
constexpr const char* kLineOfTwo = R"({"bubbles":[
    {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
    {"pos":{"x":0,"y":0},"kindType":1,"color":1},
    {"pos":{"x":3,"y":0},"kindType":1,"color":2}]})";

TEST(ShotRoundTest, ALineOfThreePopsRingByRingAndTheRoundCompletesOnce) {
    BoardScene scene;
    scene.LoadLevel(kLineOfTwo);
    StageRecorder* stages = AddStageRecorder(scene);
    std::vector<std::pair<int, int>> scoreEvents;
    Engine::Subscription listener(BubbleSystem::s_onScoreChangeEvent,
                                  [&](int32_t score) { scoreEvents.push_back({scene.SinceShot(Engine::Time::frameCount()), score}); });

    scene.Shoot(BoardScene::Def(Type::Color, 1), {1, 0});
    EXPECT_TRUE(scene.system->IsBusy());
    ASSERT_TRUE(scene.RunRound());

    EXPECT_EQ(scene.BoardText(), "3,0:Color:2");
    // The shot pops 0.05 s after it attached; the next ring is queued 0.06 s later and popped by the next drain,
    // the last ring 0.06 s less a third of a frame after that.
    EXPECT_EQ(scene.SinceShot(scene.Trace(1, 0)->poppedFrame), 4);
    EXPECT_EQ(scene.SinceShot(scene.Trace(0, 0)->poppedFrame), 9);
    EXPECT_EQ(scene.SinceShot(scene.Trace(-1, 0)->poppedFrame), 13);
    // One score event a frame, late in the frame of the pop, with the total.
    EXPECT_EQ(scoreEvents, (std::vector<std::pair<int, int>>{{4, 10}, {9, 20}, {13, 30}}));
    // The modifier completes a frame after its last ring: stage 0, then stage 1, then the round ends.
    ASSERT_EQ(stages->m_switches.size(), 2u);
    EXPECT_EQ(stages->m_switches[0], std::make_pair(0, scene.shotFrame + 14));
    EXPECT_EQ(stages->m_switches[1], std::make_pair(1, scene.shotFrame + 15));
    EXPECT_EQ(scene.SinceShot(scene.game->m_roundCompletedFrame), 16);
    EXPECT_EQ(scene.game->m_roundCompletedCount, 1);
    EXPECT_FALSE(scene.game->m_wasRunningWhenCompleted);
    EXPECT_FALSE(scene.system->IsBusy());
    EXPECT_EQ(scene.system->m_context.playerBubble, nullptr);
    EXPECT_TRUE(scene.system->IsPlayerBubbleCauseColorMatch());
    EXPECT_EQ(scene.combo(), 1);
    EXPECT_EQ(scene.boosters->m_comboRewardCalls, std::vector<bool>{true});

    scene.Steps(30);
    EXPECT_EQ(scene.game->m_roundCompletedCount, 1);
}

TEST(ShotRoundTest, AGroupOfTwoMakesNoMatchAndTheComboFallsToZero) {
    BoardScene scene;
    scene.LoadLevel(R"({"bubbles":[
        {"pos":{"x":0,"y":0},"kindType":1,"color":1},
        {"pos":{"x":3,"y":0},"kindType":1,"color":2}]})");
    scene.system->m_combo = 2;
    scene.Shoot(BoardScene::Def(Type::Color, 1), {1, 0});
    ASSERT_TRUE(scene.RunRound());
    EXPECT_EQ(scene.BoardText(), "0,0:Color:1 1,0:Color:1 3,0:Color:2");
    EXPECT_EQ(scene.score(), 0);
    EXPECT_EQ(scene.combo(), 0);
    EXPECT_FALSE(scene.system->IsPlayerBubbleCauseColorMatch());
    EXPECT_FALSE(scene.system->HasAnyPositiveBoardModify());
    EXPECT_EQ(scene.boosters->m_comboRewardCalls, std::vector<bool>{false});
}

TEST(ShotRoundTest, TheComboGrowsRoundByRoundAndScoresFromTheNextRound) {
    BoardScene scene;
    scene.LoadLevel(R"({"bubbles":[
        {"pos":{"x":-5,"y":0},"kindType":1,"color":1},
        {"pos":{"x":-4,"y":0},"kindType":1,"color":1},
        {"pos":{"x":0,"y":0},"kindType":1,"color":2},
        {"pos":{"x":1,"y":0},"kindType":1,"color":2},
        {"pos":{"x":5,"y":0},"kindType":1,"color":3}]})");
    scene.Shoot(BoardScene::Def(Type::Color, 1), {-3, 0});
    ASSERT_TRUE(scene.RunRound());
    EXPECT_EQ(scene.score(), 30);
    EXPECT_EQ(scene.combo(), 1);

    scene.Shoot(BoardScene::Def(Type::Color, 2), {2, 0});
    ASSERT_TRUE(scene.RunRound());
    EXPECT_EQ(scene.score(), 30 + 3 * 20);
    EXPECT_EQ(scene.combo(), 2);

    scene.Shoot(BoardScene::Def(Type::Color, 2), {4, 0});
    ASSERT_TRUE(scene.RunRound());
    EXPECT_EQ(scene.score(), 90);
    EXPECT_EQ(scene.combo(), 0);
    EXPECT_EQ(scene.boosters->m_comboRewardCalls, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(scene.game->m_roundCompletedCount, 3);
}

TEST(ShotRoundTest, ABoosterShotThatPopsNothingStillGrowsTheCombo) {
    BoardScene scene;
    scene.LoadLevel(R"({"bubbles":[{"pos":{"x":0,"y":0},"kindType":1,"color":1}]})");
    scene.Shoot(BoardScene::Def(Type::BigBomb), {0, -1});
    ASSERT_TRUE(scene.RunRound());
    EXPECT_TRUE(scene.system->HasAnyPositiveBoardModify());
    EXPECT_EQ(scene.combo(), 1);
    EXPECT_TRUE(scene.boosters->m_comboRewardCalls.empty());
}

TEST(ShotRoundTest, AShotOverAnOccupiedCellIsReportedAndTheRoundStillCompletes) {
    BoardScene scene;
    scene.LoadLevel(kLineOfTwo);
    Engine::LogCapture log;
    scene.Shoot(BoardScene::Def(Type::Color, 1), {0, 0});
    ASSERT_TRUE(scene.RunRound());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "CalculateTargetCellPosition, error pos (0, 0)"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "invalid position for (0, 0), bubbleType:Color"));
    EXPECT_EQ(scene.BoardText(), "-1,0:Color:1 0,0:Color:1 3,0:Color:2");
    EXPECT_EQ(scene.game->m_roundCompletedCount, 1);
    EXPECT_FALSE(scene.system->IsBusy());
}

TEST(ShotRoundTest, ASecondShotDuringTheRoundIsRefused) {
    BoardScene scene;
    scene.LoadLevel(kLineOfTwo);
    scene.Shoot(BoardScene::Def(Type::Color, 1), {1, 0});
    const PlayerBubbleInfo* first = scene.system->m_context.playerBubble.get();
    scene.Steps(2);
    Engine::LogCapture log;
    EXPECT_FALSE(scene.system->ShootPlayerBubble(nullptr, {0.0f, 1.0f}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "ShootPlayerBubble refused: the round of the last shot is still running"));
    EXPECT_EQ(scene.system->m_context.playerBubble.get(), first);
    ASSERT_TRUE(scene.RunRound());
    EXPECT_EQ(scene.BoardText(), "3,0:Color:2");
    EXPECT_EQ(scene.score(), 30);
    scene.Steps(30);
    EXPECT_EQ(scene.game->m_roundCompletedCount, 1);
}

TEST(ShotRoundTest, BusyLocksHoldTheSystemBusyOncePerOwner) {
    BoardScene scene;
    scene.LoadLevel(kLineOfTwo);
    EXPECT_FALSE(scene.system->IsBusy());
    int owner = 0;
    scene.system->AddBusyLock(&owner);
    scene.system->AddBusyLock(&owner);
    EXPECT_TRUE(scene.system->IsBusy());
    scene.system->RemoveBusyLock(&owner);
    EXPECT_FALSE(scene.system->IsBusy());
}

TEST(ShotRoundTest, StageZeroWaitsForTheFlightToEnd) {
    BoardScene scene;
    scene.LoadLevel(kLineOfTwo);
    StageRecorder* stages = AddStageRecorder(scene);
    scene.Fire(BoardScene::Def(Type::Color, 2));
    scene.Steps(20);
    EXPECT_TRUE(stages->m_switches.empty());
    EXPECT_TRUE(scene.system->IsBusy());
    scene.EndFlightAt({1, 0});
    ASSERT_TRUE(scene.RunRound());
    ASSERT_EQ(stages->m_switches.size(), 2u);
    // The flight ended after frame 20: attach and stage 0 on frame 21, stage 1 on the next pass.
    EXPECT_EQ(stages->m_switches[0], std::make_pair(0, scene.shotFrame + 21));
    EXPECT_EQ(stages->m_switches[1], std::make_pair(1, scene.shotFrame + 22));
    EXPECT_EQ(stages->m_topRow, 0);
}

TEST(ShotRoundTest, AColourShotInTheRoofRowJoinsTheRoofAndABoosterShotDoesNot) {
    BoardScene scene;
    scene.LoadLevel(R"({"bubbles":[{"pos":{"x":0,"y":0},"kindType":1,"color":1}]})");
    scene.Shoot(BoardScene::Def(Type::Color, 2), {2, 0});
    ASSERT_TRUE(scene.RunRound());
    ASSERT_NE(scene.At(2, 0), nullptr);
    EXPECT_TRUE(scene.At(2, 0)->IsNailed());
    scene.Shoot(BoardScene::Def(Type::BigBomb), {-1, 0});
    ASSERT_TRUE(scene.RunRound());
    ASSERT_NE(scene.At(-1, 0), nullptr);
    EXPECT_FALSE(scene.At(-1, 0)->IsNailed());
}

}  // namespace
