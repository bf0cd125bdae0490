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
#include "support/ShotFixture.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Type = BubbleKind::Type;

/// Records the stage switches it is given, with their frames.
class StageRecorder : public BubbleSystem::BubbleController, public BubbleSystem::IChangeState {
public:
    bool ChangeBubbleState(int stage, int topRow) override {
        // The frame is the absolute one, so tests compare it with m_shotFrame plus an offset.
        m_switches.push_back({stage, Engine::Time::frameCount()});
        m_topRow = topRow;
        return true;
    }
    std::vector<std::pair<int, int>> m_switches;
    int m_topRow = 0;
};

class ShotRoundTest : public TestSupport::ShotFixture {
protected:
    // The system's controller list owns the recorder. The raw pointer is taken before the move and
    // stays usable as long as the list keeps the recorder.
    StageRecorder* AddStageRecorder() {
        auto recorder = std::make_unique<StageRecorder>();
        StageRecorder* raw = recorder.get();
        raw->Init(bubbleSystem);
        bubbleSystem->m_bubbleControllerList.push_back(std::move(recorder));
        return raw;
    }
};

// Two colour-1 bubbles in the roof with a colour-2 bubble apart: a colour-1 shot at (1, 0) makes a line of three.
constexpr const char* kLineOfTwo = R"({"bubbles":[
    {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
    {"pos":{"x":0,"y":0},"kindType":1,"color":1},
    {"pos":{"x":3,"y":0},"kindType":1,"color":2}]})";

TEST_F(ShotRoundTest, ALineOfThreePopsRingByRingAndTheRoundCompletesOnce) {
    LoadRound(kLineOfTwo);
    StageRecorder* stages = AddStageRecorder();
    // Declared before the listener, so the vector is destroyed after the listener whose lambda
    // writes to it.
    std::vector<std::pair<int, int>> scoreEvents;
    Engine::Subscription listener(BubbleSystem::s_onScoreChangeEvent,
                                  [&](int32_t score) { scoreEvents.push_back({SinceShot(Engine::Time::frameCount()), score}); });

    Shoot(Def(Type::Color, 1), {1, 0});
    // The system is busy from the moment of the shot, before a single frame has passed.
    EXPECT_TRUE(bubbleSystem->IsBusy());
    ASSERT_TRUE(RunRound());

    EXPECT_EQ(BoardText(), "3,0:Color:2");
    // The shot pops 0.05 s after it attached; the next ring is queued 0.06 s later and popped by the next drain,
    // the last ring 0.06 s less a third of a frame after that.
    EXPECT_EQ(SinceShot(Trace(1, 0)->poppedFrame), 4);
    // 0.06 s is 3.6 frames, so the ring is queued on frame 8, the first after 7.6, and the next
    // drain pops it on frame 9.
    EXPECT_EQ(SinceShot(Trace(0, 0)->poppedFrame), 9);
    // 3.6 frames less a third is about 3.3, and 9 + 3.3 is first reached on frame 13.
    EXPECT_EQ(SinceShot(Trace(-1, 0)->poppedFrame), 13);
    // One score event a frame, late in the frame of the pop, with the total.
    EXPECT_EQ(scoreEvents, (std::vector<std::pair<int, int>>{{4, 10}, {9, 20}, {13, 30}}));
    // The modifier completes a frame after its last ring: stage 0, then stage 1, then the round ends.
    ASSERT_EQ(stages->m_switches.size(), 2u);
    // One frame after the last pop on frame 13; stage 1 and the end of the round follow one frame
    // apart.
    EXPECT_EQ(stages->m_switches[0], std::make_pair(0, m_shotFrame + 14));
    EXPECT_EQ(stages->m_switches[1], std::make_pair(1, m_shotFrame + 15));
    EXPECT_EQ(SinceShot(testGame->m_roundCompletedFrame), 16);
    EXPECT_EQ(testGame->m_roundCompletedCount, 1);
    // The test game notes whether the round still counted as running when it was told of the end;
    // by then it must be over.
    EXPECT_FALSE(testGame->m_wasRunningWhenCompleted);
    EXPECT_FALSE(bubbleSystem->IsBusy());
    EXPECT_EQ(bubbleSystem->m_context.playerBubble, nullptr);
    EXPECT_TRUE(bubbleSystem->IsPlayerBubbleCauseColorMatch());
    EXPECT_EQ(Combo(), 1);
    // The reward is asked for once in the round, with true for a match.
    EXPECT_EQ(boosters->m_comboRewardCalls, std::vector<bool>{true});

    // Half a second of idle frames would reveal a second completion.
    Steps(30);
    EXPECT_EQ(testGame->m_roundCompletedCount, 1);
}

TEST_F(ShotRoundTest, AGroupOfTwoMakesNoMatchAndTheComboFallsToZero) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":0,"y":0},"kindType":1,"color":1},
        {"pos":{"x":3,"y":0},"kindType":1,"color":2}]})");
    // A combo set by hand makes the fall to zero visible.
    bubbleSystem->m_combo = 2;
    Shoot(Def(Type::Color, 1), {1, 0});
    ASSERT_TRUE(RunRound());
    // The shot stays on the board beside its partner, since two are one short of a match.
    EXPECT_EQ(BoardText(), "0,0:Color:1 1,0:Color:1 3,0:Color:2");
    EXPECT_EQ(Score(), 0);
    EXPECT_EQ(Combo(), 0);
    EXPECT_FALSE(bubbleSystem->IsPlayerBubbleCauseColorMatch());
    EXPECT_FALSE(bubbleSystem->HasAnyPositiveBoardModify());
    // A miss is reported too, with false, rather than passed over.
    EXPECT_EQ(boosters->m_comboRewardCalls, std::vector<bool>{false});
}

TEST_F(ShotRoundTest, TheComboGrowsRoundByRoundAndScoresFromTheNextRound) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":-5,"y":0},"kindType":1,"color":1},
        {"pos":{"x":-4,"y":0},"kindType":1,"color":1},
        {"pos":{"x":0,"y":0},"kindType":1,"color":2},
        {"pos":{"x":1,"y":0},"kindType":1,"color":2},
        {"pos":{"x":5,"y":0},"kindType":1,"color":3}]})");
    Shoot(Def(Type::Color, 1), {-3, 0});
    ASSERT_TRUE(RunRound());
    // Three bubbles at 10 each: the combo was still 0 while they popped and rose to 1 only with
    // the round.
    EXPECT_EQ(Score(), 30);
    EXPECT_EQ(Combo(), 1);

    Shoot(Def(Type::Color, 2), {2, 0});
    ASSERT_TRUE(RunRound());
    // The combo of 1 from the first round doubles each bubble to 20, so the total is 30 + 60 = 90.
    EXPECT_EQ(Score(), 30 + 3 * 20);
    EXPECT_EQ(Combo(), 2);

    // Beside the colour-3 bubble this shot matches nothing, so the score stands and the combo
    // drops.
    Shoot(Def(Type::Color, 2), {4, 0});
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(Score(), 90);
    EXPECT_EQ(Combo(), 0);
    EXPECT_EQ(boosters->m_comboRewardCalls, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(testGame->m_roundCompletedCount, 3);
}

TEST_F(ShotRoundTest, ABoosterShotThatPopsNothingStillGrowsTheCombo) {
    LoadRound(R"({"bubbles":[{"pos":{"x":0,"y":0},"kindType":1,"color":1}]})");
    Shoot(Def(Type::BigBomb), {0, -1});
    ASSERT_TRUE(RunRound());
    EXPECT_TRUE(bubbleSystem->HasAnyPositiveBoardModify());
    EXPECT_EQ(Combo(), 1);
    // A colour shot reports its match or miss for the combo reward; a booster shot makes no such
    // call, although it raises the combo.
    EXPECT_TRUE(boosters->m_comboRewardCalls.empty());
}

TEST_F(ShotRoundTest, AShotOverAnOccupiedCellIsReportedAndTheRoundStillCompletes) {
    LoadRound(kLineOfTwo);
    Shoot(Def(Type::Color, 1), {0, 0});
    ASSERT_TRUE(RunRound());
    // The bad landing is logged and the shot is dropped, but the round must still run to its end,
    // or the system would stay busy and refuse the next shot.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "CalculateTargetCellPosition, error pos (0, 0)"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "invalid position for (0, 0), bubbleType:Color"));
    EXPECT_EQ(BoardText(), "-1,0:Color:1 0,0:Color:1 3,0:Color:2");
    EXPECT_EQ(testGame->m_roundCompletedCount, 1);
    EXPECT_FALSE(bubbleSystem->IsBusy());
}

TEST_F(ShotRoundTest, ASecondShotDuringTheRoundIsRefused) {
    LoadRound(kLineOfTwo);
    Shoot(Def(Type::Color, 1), {1, 0});
    // Kept only to compare addresses; the context lets go of this object when the round ends.
    const PlayerBubbleInfo* first = bubbleSystem->m_context.playerBubble.get();
    // Two frames in, the shot has attached but its first pop, due on frame 4, is still to come.
    Steps(2);
    EXPECT_FALSE(bubbleSystem->ShootPlayerBubble(nullptr, {0.0f, 1.0f}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "ShootPlayerBubble refused: the round of the last shot is still running"));
    // The refused call must leave the running shot untouched, so the round below ends as if it had
    // not been made.
    EXPECT_EQ(bubbleSystem->m_context.playerBubble.get(), first);
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(BoardText(), "3,0:Color:2");
    EXPECT_EQ(Score(), 30);
    Steps(30);
    EXPECT_EQ(testGame->m_roundCompletedCount, 1);
}

TEST_F(ShotRoundTest, BusyLocksHoldTheSystemBusyOncePerOwner) {
    LoadRound(kLineOfTwo);
    EXPECT_FALSE(bubbleSystem->IsBusy());
    // Only the address of this variable matters, as the owner's key.
    int owner = 0;
    bubbleSystem->AddBusyLock(&owner);
    bubbleSystem->AddBusyLock(&owner);
    EXPECT_TRUE(bubbleSystem->IsBusy());
    // Two locks by the same owner count as one, so a single removal frees the system.
    bubbleSystem->RemoveBusyLock(&owner);
    EXPECT_FALSE(bubbleSystem->IsBusy());
}

TEST_F(ShotRoundTest, StageZeroWaitsForTheFlightToEnd) {
    LoadRound(kLineOfTwo);
    StageRecorder* stages = AddStageRecorder();
    // Fire leaves the shot in flight until EndFlightAt, whereas Shoot ends the flight at once.
    Fire(Def(Type::Color, 2));
    Steps(20);
    EXPECT_TRUE(stages->m_switches.empty());
    EXPECT_TRUE(bubbleSystem->IsBusy());
    EndFlightAt({1, 0});
    ASSERT_TRUE(RunRound());
    ASSERT_EQ(stages->m_switches.size(), 2u);
    // The flight ended after frame 20: attach and stage 0 on frame 21, stage 1 on the next pass.
    EXPECT_EQ(stages->m_switches[0], std::make_pair(0, m_shotFrame + 21));
    // The colour-2 shot lands beside a colour-1 bubble and matches nothing, so no pops delay stage
    // 1.
    EXPECT_EQ(stages->m_switches[1], std::make_pair(1, m_shotFrame + 22));
    EXPECT_EQ(stages->m_topRow, 0);
}

TEST_F(ShotRoundTest, AColourShotInTheRoofRowJoinsTheRoofAndABoosterShotDoesNot) {
    LoadRound(R"({"bubbles":[{"pos":{"x":0,"y":0},"kindType":1,"color":1}]})");
    // Another colour than its neighbours, so no match removes the shot before it is examined.
    Shoot(Def(Type::Color, 2), {2, 0});
    ASSERT_TRUE(RunRound());
    ASSERT_NE(At(2, 0), nullptr);
    EXPECT_TRUE(At(2, 0)->IsNailed());
    // The big bomb goes off one frame after it attaches; in the frame of the attach it sits outside the roof.
    Shoot(Def(Type::BigBomb), {-1, 0});
    // A single frame rather than the whole round, because the bomb must be looked at before it
    // goes off.
    StepFrames(1);
    ASSERT_NE(At(-1, 0), nullptr);
    EXPECT_FALSE(At(-1, 0)->IsNailed());
    ASSERT_TRUE(RunRound());
}

TEST_F(ShotRoundTest, AFireBallSolvesEachCellItPassesOnceAndNeverAttaches) {
    LoadRound(kLineOfTwo);
    Fire(Def(Type::FireBall));
    OnBoardBubble* passed = At(0, 0);
    bubbleSystem->OnBubbleOverlapByPlayerBubbleWhileMove(nullptr, *passed);
    // The same cell is reported twice, as can happen while the ball overlaps it for several
    // frames; only one entry may result.
    bubbleSystem->OnBubbleOverlapByPlayerBubbleWhileMove(nullptr, *passed);
    EXPECT_EQ(bubbleSystem->m_context.solveBubbleList.Count(), 1);
    EndFlightAt({1, 0});
    ASSERT_TRUE(RunRound());
    // The cell where the flight ended stays empty, and the neighbour at (-1, 0) survives although
    // it has the colour of the popped bubble.
    EXPECT_EQ(BoardText(), "-1,0:Color:1 3,0:Color:2");
    EXPECT_EQ(Score(), 10);
    EXPECT_EQ(Combo(), 1) << "a booster shot";
    EXPECT_EQ(testGame->m_roundCompletedCount, 1);
}

TEST_F(ShotRoundTest, TheGoalIsCheckedDuringTheRoundAndTheHitMarksAreClearedAtItsEnd) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
        {"pos":{"x":0,"y":0},"kindType":1,"color":1},
        {"pos":{"x":4,"y":0},"kindType":8},
        {"pos":{"x":4,"y":-1},"kindType":8}]})");
    // A mark set by hand on a bubble away from the match, so that its clearing can come only from
    // the round's end.
    At(4, -1)->wasHit = true;
    int changes = 0;
    Engine::Subscription listener(game->m_gameTarget->m_onTargetChangedEvent, [&](bool started) {
        EXPECT_TRUE(started);
        ++changes;
    });
    Shoot(Def(Type::Color, 1), {1, 0});
    ASSERT_TRUE(RunRound());
    EXPECT_TRUE(game->m_gameTarget->m_isTargetCompleted);
    // More than one change means that the goal was looked at during the round and not just once.
    EXPECT_GT(changes, 1);
    ASSERT_NE(At(4, -1), nullptr);
    EXPECT_FALSE(At(4, -1)->wasHit);
}

TEST_F(ShotRoundTest, ARoofTimboLeftWithoutNeighboursComesDown) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
        {"pos":{"x":0,"y":0},"kindType":1,"color":1},
        {"pos":{"x":-2,"y":0},"kindType":1,"color":2,"tags":65536},
        {"pos":{"x":4,"y":0},"kindType":1,"color":3}]})");
    Shoot(Def(Type::Color, 1), {1, 0});
    ASSERT_TRUE(RunRound());
    // The match takes (-1, 0), the only neighbour of the timbo at (-2, 0). Being nailed does not
    // save it: it is cut.
    EXPECT_GE(Trace(-2, 0)->cutFrame, 0);
    // The plain roof bubble at (4, 0) has no neighbours either but stays, so the rule concerns
    // timbos alone.
    EXPECT_EQ(BoardText(), "4,0:Color:3");
}

}  // namespace
