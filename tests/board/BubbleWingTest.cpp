// Winged bubbles on a small board, with a frame time of 1/60 s and a fixed seed: cut off from the roof they
// take off instead of falling, wander, are given free cells next to the board's bubbles and land there; once
// the level's goal is complete the ones in the air fall.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "board/BubbleDropManager.h"
#include "board/BubbleFinder.h"
#include "board/BubbleWing.h"
#include "board/BubbleWingController.h"
#include "board/OnBoardBubble.h"
#include "engine/kernel/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "play/BubbleGameTarget.h"
#include "support/ShotFixture.h"
#include "board/BubbleColliderHolder.h"
#include "board/BubbleSpring.h"
#include "board/BubbleCollider.h"
#include "board/BubbleView.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector2Int;
using Type = BubbleKind::Type;

constexpr uint32_t kWing = 1u << 5;

std::string Bubble(int x, int y, int kind, int color = 0, uint32_t tags = 0) {
    return R"({"pos":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(},"kindType":)" +
           std::to_string(kind) + R"(,"color":)" + std::to_string(color) + R"(,"tags":)" + std::to_string(tags) + "}";
}

// Three winged colour-3 bubbles in row 0 hang from the colour-1 pair (0, 1) and (0, 2); a colour-1 shot at (-1, 1)
// pops the pair and cuts them off. (5, 2) stays in the roof: beside it only (4, 2) and (4, 1) are free.
const std::string kThreeWingsBelowAPair = std::string(R"({"bubbles":[)") + Bubble(0, 2, 1, 1) + "," +
                                          Bubble(5, 2, 1, 2) + "," + Bubble(0, 1, 1, 1) + "," +
                                          Bubble(-1, 0, 1, 3, kWing) + "," + Bubble(0, 0, 1, 3, kWing) + "," +
                                          Bubble(1, 0, 1, 3, kWing) + "]}";

class BubbleWingTest : public TestSupport::ShotFixture {
protected:
    BubbleSystem::BubbleWingController& wings() const { return *bubbleSystem->m_wingController; }
    /// The three winged records, found before the shot.
    void KeepWinged() {
        winged = {At(-1, 0), At(0, 0), At(1, 0)};
        for (OnBoardBubble* bubble : winged) ASSERT_NE(bubble->wing, nullptr);
    }
    bool HasNeighbour(const OnBoardBubble& bubble) const {
        std::vector<OnBoardBubble*> around;
        finder->GetNeighbourBubbles(bubble, around, OnBoardBubble::NextVersion());
        return !around.empty();
    }

    std::vector<OnBoardBubble*> winged;
};

TEST_F(BubbleWingTest, CutOffWingedBubblesWanderThenLandOnFreeCellsBesideTheBoard) {
    LoadRound(kThreeWingsBelowAPair);
    KeepWinged();
    Shoot(Def(Type::Color, 1), {-1, 1});
    // The pair pops; 0.1 s later the winged bubbles are cut off and take off instead of falling.
    ASSERT_GT(StepUntil([&] { return wings().HasWanderBubble(); }), 0);
    EXPECT_EQ(wings().m_wanderBubbles.size(), 3u);
    for (OnBoardBubble* bubble : winged) {
        EXPECT_FALSE(bubble->isOnBoard());
        EXPECT_FALSE(bubble->isMarkedTobeRemoved);
        EXPECT_TRUE(bubble->wing->m_isFlying);
        EXPECT_TRUE(bubble->wing->m_isWander);
        EXPECT_EQ(bubble->bubbleColliderHolder, nullptr);
        EXPECT_EQ(bubble->bubbleView->transform().parent(), bubbleSystem->m_rootTransform);
        ASSERT_NE(bubble->wing->m_sortingGroup, nullptr);
        EXPECT_EQ(bubble->wing->m_sortingGroup->sortingOrder(), 18);
    }
    EXPECT_TRUE(bubbleSystem->IsBusy());
    const std::vector<OnBoardBubble*> order = wings().m_wanderBubbles;
    const Engine::Vector3 takeOff = order[1]->bubbleView->transform().position();

    // A quarter of a second on, the wanderers at the back get the two free cells; the first keeps wandering.
    ASSERT_GT(StepUntil([&] { return wings().m_wanderBubbles.size() < 3; }), 15);
    ASSERT_EQ(wings().m_wanderBubbles.size(), 1u);
    EXPECT_EQ(wings().m_wanderBubbles.front(), order[0]);
    EXPECT_NE(order[1]->bubbleView->transform().position(), takeOff);
    for (OnBoardBubble* bubble : {order[1], order[2]}) {
        EXPECT_TRUE(bubble->isOnBoard());
        EXPECT_TRUE(bubble->pos() == Vector2Int(4, 2) || bubble->pos() == Vector2Int(4, 1));
        EXPECT_TRUE(bubble->wing->m_hasTarget);
        EXPECT_FALSE(bubble->bubbleSpring->m_enableSpring);
        EXPECT_NE(bubble->bubbleColliderHolder, nullptr);
    }
    EXPECT_TRUE(HasNeighbour(*order[1]) && HasNeighbour(*order[2]));

    // The first is served a pass later, then all three fly in and land; the round ends with every one on the board.
    ASSERT_TRUE(RunRound());
    for (OnBoardBubble* bubble : winged) {
        EXPECT_TRUE(bubble->isOnBoard());
        EXPECT_TRUE(HasNeighbour(*bubble));
        EXPECT_FALSE(bubble->wing->m_isFlying);
        EXPECT_EQ(bubble->wing->m_sortingGroup, nullptr);
        EXPECT_TRUE(bubble->bubbleSpring->m_enableSpring);
        EXPECT_EQ(bubble->bubbleView->transform().parent(), board->m_bubbleContainerTransform);
        EXPECT_EQ(bubble->bubbleView->transform().localPosition(), bubble->boardPosition);
        EXPECT_EQ(bubble->wing->m_renderHolder->spriteRenderer->sprite(), wings().m_wingSprites.front());
        EXPECT_FALSE(bubble->isMarkedTobeRemoved);
    }
    EXPECT_TRUE(wings().m_flyingWings.Empty());
    EXPECT_FALSE(bubbleSystem->IsBusy());
    EXPECT_EQ(testGame->m_roundCompletedCount, 1);
}

TEST_F(BubbleWingTest, AWingFliesInAtNineUnitsASecondAndFoldsOnTheClosedFrame) {
    LoadRound(kThreeWingsBelowAPair);
    KeepWinged();
    Shoot(Def(Type::Color, 1), {-1, 1});
    ASSERT_GT(StepUntil([&] { return winged[2]->wing->m_hasTarget; }), 0);
    BubbleWing& wing = *winged[2]->wing;
    const float idle = wing.m_idleTimeBeforeFindGotoTarget;
    EXPECT_GE(idle, 0.3f);
    EXPECT_LE(idle, 0.5f);
    const Engine::Vector3 start = winged[2]->bubbleView->transform().position();
    const Engine::Vector3 cell = board->OffsetPointToWorldPosition(winged[2]->pos());
    const float distance = Engine::Vector2::Distance(start, cell);
    // It waits out its idle time, then flies at 9 units a second, drifting on while it is further than 1 unit.
    const int arrive = StepUntil([&] { return !wing.m_hasTarget; });
    ASSERT_GT(arrive, 0);
    EXPECT_GE(arrive, static_cast<int>(idle * 60.0f + distance / 9.0f * 60.0f) - 3);
    EXPECT_TRUE(wing.m_isStopRequest);
    EXPECT_FALSE(wing.m_isWander);
    EXPECT_EQ(winged[2]->bubbleView->transform().position(), (Engine::Vector3{cell.x, cell.y, 0.0f}));
    // At most one more wing cycle of four frames before it lands.
    const int land = StepUntil([&] { return !wing.m_isFlying; });
    EXPECT_GE(land, 1);
    EXPECT_LE(land, static_cast<int>(wings().m_wingSprites.size()));
    EXPECT_EQ(wing.m_renderHolder->spriteRenderer->sprite(), wings().m_wingSprites.front());
}

TEST_F(BubbleWingTest, AWingedBubbleTouchedOnItsWayInIsLiftedOffAgain) {
    LoadRound(kThreeWingsBelowAPair);
    KeepWinged();
    Shoot(Def(Type::Color, 1), {-1, 1});
    ASSERT_GT(StepUntil([&] { return winged[2]->wing->m_hasTarget; }), 0);
    BubbleSystem::SolveBubbleInfo touch;
    touch.reason = BubbleSystem::Reason::PlayerBubbleCollided;
    touch.sourceBubble = winged[2];
    EXPECT_TRUE(bubbleSystem->SolveBubble(touch));
    EXPECT_FALSE(winged[2]->isOnBoard());
    EXPECT_FALSE(winged[2]->wing->m_hasTarget);
    EXPECT_TRUE(winged[2]->wing->m_isWander);
    EXPECT_TRUE(winged[2]->wing->m_isFlying);
    EXPECT_EQ(std::count(wings().m_wanderBubbles.begin(), wings().m_wanderBubbles.end(), winged[2]), 1);
    ASSERT_TRUE(RunRound());
    EXPECT_TRUE(winged[2]->isOnBoard());
}

TEST_F(BubbleWingTest, AnAttackedWingedBubbleLosesItsWings) {
    LoadRound(kThreeWingsBelowAPair);
    OnBoardBubble* bubble = At(0, 0);
    BubbleSystem::SolveBubbleInfo strike;
    strike.reason = BubbleSystem::Reason::Spirit;
    strike.sourceBubble = bubble;
    bubbleSystem->SolveBubble(strike);
    EXPECT_EQ(bubble->wing, nullptr);
}

TEST_F(BubbleWingTest, OnceTheGoalIsCompleteACutOffWingedBubbleFalls) {
    // The pair are the level's only colour bubbles: popping them completes the goal before the cut-off.
    LoadRound(std::string(R"({"bubbles":[)") + Bubble(0, 2, 1, 1) + "," + Bubble(5, 2, 7) + "," + Bubble(0, 1, 1, 1) + "," +
              Bubble(0, 0, 8, 0, kWing) + "]}");
    OnBoardBubble* bubble = At(0, 0);
    Shoot(Def(Type::Color, 1), {-1, 1});
    ASSERT_TRUE(RunRound());
    ASSERT_TRUE(RunUntilDropsLanded());
    EXPECT_TRUE(game->m_gameTarget->m_isTargetCompleted);
    EXPECT_GE(Trace(0, 0)->fallFrame, 0);
    EXPECT_GE(Trace(0, 0)->landFrame, 0);
    EXPECT_TRUE(bubble->isMarkedTobeRemoved);
    EXPECT_FALSE(wings().HasWanderBubble());
}

Engine::Routine WaitDrops(BubbleSystem& system, bool& done) {
    co_await system.WaitDropBubbleCompleteCo();
    done = true;
}

TEST_F(BubbleWingTest, WanderersFallWithAColliderAndABodyWhenTheGoalIsMetWhileTheyWander) {
    LoadRound(kThreeWingsBelowAPair);
    KeepWinged();
    Shoot(Def(Type::Color, 1), {-1, 1});
    ASSERT_GT(StepUntil([&] { return wings().HasWanderBubble(); }), 0);
    const int scoreBefore = Score();
    // The goal is met while they wander (say, by a gem flown in).
    game->m_gameTarget->m_isTargetCompleted = true;
    Step();
    EXPECT_FALSE(wings().HasWanderBubble());
    EXPECT_TRUE(wings().m_flyingWings.Empty());
    for (OnBoardBubble* bubble : winged) {
        EXPECT_EQ(bubble->wing, nullptr);
        EXPECT_TRUE(bubble->isMarkedTobeRemoved);
        ASSERT_NE(bubble->bubbleColliderHolder, nullptr);
        EXPECT_EQ(bubble->bubbleColliderHolder->bubbleCollider->transform().parent(), &bubble->bubbleView->transform());
        EXPECT_NE(bubble->bubbleView->GetComponent<Engine::Rigidbody2D>(), nullptr);
        EXPECT_EQ(dropManager->m_droppingBubbles.count(bubble), 1u);
    }
    // The win sequence's wait for falling bubbles ends: each one lands and scores.
    bool dropsDone = false;
    bubbleSystem->StartRoutine(WaitDrops(*bubbleSystem, dropsDone));
    ASSERT_GT(StepUntil([&] { return dropsDone; }), 0);
    EXPECT_GT(Score(), scoreBefore);
    for (OnBoardBubble* bubble : winged) EXPECT_EQ(bubble->bubbleView, nullptr);
    if (testGame->m_roundCompletedCount == 0) {
        ASSERT_TRUE(RunRound());
    }
    EXPECT_EQ(testGame->m_roundCompletedCount, 1);
}

TEST_F(BubbleWingTest, StoppingAWingThatIsNotInTheAirOnlyLogs) {
    LoadRound(kThreeWingsBelowAPair);
    OnBoardBubble* bubble = At(0, 0);
    const Engine::Vector3 before = bubble->bubbleView->transform().localPosition();
    wings().StopFly(*bubble);
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Not Fly...."}));
    EXPECT_FALSE(bubble->wing->m_isFlying);
    EXPECT_EQ(bubble->bubbleView->transform().localPosition(), before);
}

TEST_F(BubbleWingTest, AWholeBoardThatTakesOffLandsOnTheRoofRow) {
    // Every bubble hangs from (0, 1), which the shot's match pops with (0, 2): the board empties.
    LoadRound(std::string(R"({"bubbles":[)") + Bubble(0, 2, 1, 1) + "," + Bubble(0, 1, 1, 1) + "," +
              Bubble(0, 0, 1, 3, kWing) + "," + Bubble(1, 0, 1, 4, kWing) + "]}");
    OnBoardBubble* first = At(0, 0);
    OnBoardBubble* second = At(1, 0);
    const int roofRow = manager->m_levelStartTopRow;
    Shoot(Def(Type::Color, 1), {-1, 1});
    ASSERT_GT(StepUntil([&] { return wings().m_wanderBubbles.size() == 2; }), 0);
    EXPECT_EQ(board->m_bottomRowY, Board::kInvalidRowY);
    ASSERT_TRUE(RunRound());
    for (OnBoardBubble* bubble : {first, second}) {
        EXPECT_TRUE(bubble->isOnBoard());
        EXPECT_EQ(bubble->pos().y, roofRow);
        EXPECT_GE(bubble->pos().x, -5);
        EXPECT_LE(bubble->pos().x, 5);
        EXPECT_TRUE(bubble->IsNailed());
    }
}

TEST_F(BubbleWingTest, WingPointsStayWithinTheBoardForAnyRowLimit) {
    LoadRound(kThreeWingsBelowAPair);
    std::vector<Vector2Int> limited;
    std::vector<Vector2Int> unlimited;
    finder->FindWingPoint(limited, board->m_topRowY);
    finder->FindWingPoint(unlimited, INT_MAX);
    EXPECT_EQ(limited, unlimited);
    EXPECT_FALSE(limited.empty());
    for (const Vector2Int p : limited) EXPECT_LE(p.y, board->m_topRowY);
}

TEST_F(BubbleWingTest, AnEmptyLevelOffersNoWingPoints) {
    LoadRound(R"({"bubbles":[]})");
    ASSERT_EQ(manager->m_levelStartTopRow, Board::kInvalidRowY);
    std::vector<Vector2Int> points;
    finder->FindWingPoint(points, INT_MAX);
    EXPECT_TRUE(points.empty());
}

}  // namespace
