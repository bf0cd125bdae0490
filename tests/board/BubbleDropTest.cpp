// Bubbles cut off from the roof: taken off the board, falling row by row, landing on the floor, scored and
// collected; the mid-round drop; and the waits on falling bubbles that must always end.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "board/BoardManager.h"
#include "board/BubbleDropManager.h"
#include "board/BubbleGameStartParam.h"
#include "board/BubbleSystem.h"
#include "board/OnBoardBubble.h"
#include "engine/kernel/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "play/BubbleGameTarget.h"
#include "play/InGameCollectionStatistic.h"
#include "support/ShotFixture.h"
#include "board/BubbleCollider.h"
#include "board/BubbleColliderHolder.h"
#include "board/BubbleView.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Type = BubbleKind::Type;

// Adds only a way to gather bubbles by cell; the board, the managers and the frame stepping come
// from ShotFixture.
class BubbleDropTest : public TestSupport::ShotFixture {
protected:
    std::vector<OnBoardBubble*> Cells(std::initializer_list<Engine::Vector2Int> cells) const {
        std::vector<OnBoardBubble*> list;
        // The list keeps the order of the cells, which several tests rely on. An empty cell gives
        // a null entry, so the cells have to be filled when this is called.
        for (const Engine::Vector2Int cell : cells) list.push_back(At(cell.x, cell.y));
        return list;
    }
};

// A colour-1 pair in the roof with a colour-2 chain of three rows hanging from (0, 0) only.
constexpr const char* kHangingChain = R"({"bubbles":[
    {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
    {"pos":{"x":0,"y":0},"kindType":1,"color":1},
    {"pos":{"x":4,"y":0},"kindType":1,"color":3},
    {"pos":{"x":0,"y":-1},"kindType":1,"color":2},
    {"pos":{"x":1,"y":-2},"kindType":1,"color":2},
    {"pos":{"x":1,"y":-3},"kindType":1,"color":2}]})";

TEST_F(BubbleDropTest, RowsFallFromTheBottomUpOneRowEveryTwoHundredthsOfASecond) {
    LoadRound(kHangingChain);
    std::vector<OnBoardBubble*> list = Cells({{0, -1}, {1, -2}, {1, -3}});
    const int start = Engine::Time::frameCount();
    // The drop is started directly, without a shot, so the frames below count from this call and
    // no popping is mixed in.
    dropManager->StartDropBubble(list, 0, false, {});
    EXPECT_TRUE(dropManager->IsInDropStart());
    EXPECT_EQ(At(0, -1), nullptr) << "taken off the board at once";
    Step();
    // The lowest row and the next leave on the first frame; the pause follows the first bubble of a new row.
    EXPECT_EQ(SinceShot(Trace(1, -3)->fallFrame) - SinceShot(start), 1);
    EXPECT_EQ(SinceShot(Trace(1, -2)->fallFrame) - SinceShot(start), 1);
    // A fallFrame of -1 means the bubble has not been released yet. It is off the board already,
    // but still waits for its row's turn.
    EXPECT_EQ(Trace(0, -1)->fallFrame, -1);
    Steps(2);
    EXPECT_EQ(SinceShot(Trace(0, -1)->fallFrame) - SinceShot(start), 3);
    EXPECT_TRUE(dropManager->IsInDropStart()) << "a pause follows the last row too";
    Steps(2);
    // The releases came on frames 1, 1 and 3. The pause after the last row also takes two frames,
    // so the start phase is over on frame 5.
    EXPECT_FALSE(dropManager->IsInDropStart());
}

TEST_F(BubbleDropTest, FallenBubblesLandOnTheFloorAndScoreTwiceThePopWithTheComboOfTheirDrop) {
    LoadRound(kHangingChain);
    // The shot raises the combo from 3 to 4 before anything is scored, so pops and falls both
    // count with 4.
    bubbleSystem->m_combo = 3;
    Shoot(Def(Type::Color, 1), {1, 0});
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(BoardText(), "4,0:Color:3");
    for (const auto& cell : std::vector<Engine::Vector2Int>{{0, -1}, {1, -2}, {1, -3}}) {
        const TestSupport::BubbleTrace* trace = Trace(cell.x, cell.y);
        EXPECT_GE(trace->cutFrame, 0);
        EXPECT_LE(trace->fallFrame, testGame->m_roundCompletedFrame) << "the round waits for the rows' release";
    }
    // The round ends once all rows are released, while bubbles may still be in the air, so
    // landings and the full score need this second wait.
    ASSERT_TRUE(RunUntilDropsLanded());
    for (const auto& cell : std::vector<Engine::Vector2Int>{{0, -1}, {1, -2}, {1, -3}}) {
        const TestSupport::BubbleTrace* trace = Trace(cell.x, cell.y);
        EXPECT_GT(trace->landFrame, trace->fallFrame);
    }
    // Three bubbles pop, the roof pair and the shot one, for 10 × 4 = 40 each. The three of the
    // chain land for 20 × 4 = 80 each, which makes 360.
    EXPECT_EQ(Score(), 3 * 40 + 3 * 80);
    EXPECT_EQ(Combo(), 4);
    // The booster bar was not told to collect in this round, so the landings score without being
    // counted by it.
    EXPECT_EQ(boosters->m_collectedCount, 0);
}

// Ties the drop to the rest of the round by exact frames. Once the chain is cut on frame 11, the
// rows leave 1, 1 and 3 frames later, the same rhythm as in a drop started directly.
TEST_F(BubbleDropTest, TheCutOffChainFallsAtTheFirstHangCheckAfterATenthOfASecond) {
    LoadRound(kHangingChain);
    Shoot(Def(Type::Color, 1), {1, 0});
    ASSERT_TRUE(RunRound());
    // The first bubble left on frame 4; the hang check passes 0.1 s of passes later, on frame 11, at the end of
    // the frame. The lowest rows fall on the next frame, the last row 0.02 s later.
    EXPECT_EQ(SinceShot(Trace(0, 0)->poppedFrame), 9);
    EXPECT_EQ(SinceShot(Trace(0, -1)->cutFrame), 11);
    EXPECT_EQ(SinceShot(Trace(1, -3)->fallFrame), 12);
    EXPECT_EQ(SinceShot(Trace(1, -2)->fallFrame), 12);
    EXPECT_EQ(SinceShot(Trace(0, -1)->fallFrame), 14);
    // The round waits for the rows' release before it drains again: the last ring, queued on frame 12, pops
    // on frame 17, after the pause that follows the last row.
    EXPECT_EQ(SinceShot(Trace(-1, 0)->poppedFrame), 17);
}

TEST_F(BubbleDropTest, TheBoosterBarCollectsLandedBubblesUntilTheGoalIsComplete) {
    LoadRound(kHangingChain);
    boosters->m_collects = true;
    Shoot(Def(Type::Color, 1), {1, 0});
    ASSERT_TRUE(RunRound());
    ASSERT_TRUE(RunUntilDropsLanded());
    // Only the three that landed are collected; the three popped bubbles score but do not count
    // for the bar.
    EXPECT_EQ(boosters->m_collectedCount, 3);
    EXPECT_EQ(Score(), 3 * 10 + 3 * 20);

    LoadRound(kHangingChain);
    // Put back to 0 by hand, so that the first round's 3 cannot influence the second check.
    boosters->m_collectedCount = 0;
    // With the goal already complete, the same three bubbles fall and land but the bar takes none
    // of them.
    game->m_gameTarget->m_isTargetCompleted = true;
    std::vector<OnBoardBubble*> list = Cells({{0, -1}, {1, -2}, {1, -3}});
    dropManager->StartDropBubble(list, 0, true, {});
    ASSERT_TRUE(RunUntilDropsLanded());
    EXPECT_EQ(boosters->m_collectedCount, 0);
}

TEST_F(BubbleDropTest, AShotByABoosterDropsBubblesTheBarDoesNotCollect) {
    LoadRound(kHangingChain);
    boosters->m_collects = true;
    // The Rainbow shot clears the roof pair and cuts off the same chain as a colour shot would.
    // The bar is collecting, so the count of 0 comes from the shot being a booster.
    Shoot(Def(Type::Rainbow), {1, 0});
    ASSERT_TRUE(RunRound());
    ASSERT_TRUE(RunUntilDropsLanded());
    EXPECT_EQ(BoardText(), "4,0:Color:3");
    EXPECT_EQ(boosters->m_collectedCount, 0);
}

TEST_F(BubbleDropTest, WithoutCollectingDroppedBubblesTheirViewsGoAtOnce) {
    LoadRound(kHangingChain);
    auto param = std::make_shared<BubbleGameStartParam>();
    param->dontCollectDropBubble = true;
    // Set after LoadRound and before the drop, so it applies to the round that is already on the
    // board.
    game->m_gameContext->startParam = param;
    std::vector<OnBoardBubble*> list = Cells({{0, -1}, {1, -2}, {1, -3}});
    dropManager->StartDropBubble(list, 0, false, {});
    Steps(3);
    EXPECT_FALSE(dropManager->HasBubbleDroping());
    // The bubble records outlive their views, so they can still be read here. The views are gone
    // by frame 3 and nothing is scored, because no bubble travels to the floor.
    for (const OnBoardBubble* bubble : list) EXPECT_EQ(bubble->bubbleView, nullptr);
    EXPECT_EQ(Score(), 0);
}

TEST_F(BubbleDropTest, ADropWhoseBubblesAreAllTakenByTheDropHookStartsNothing) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":0,"y":0},"kindType":1,"color":1},
        {"pos":{"x":0,"y":-1},"kindType":25,"color":2},
        {"pos":{"x":1,"y":-2},"kindType":25,"color":2}]})");
    BubbleDef gem;
    gem.kindType = Type::GemCollect;
    // The goal asks for two bubbles of this kind and sets no colour, while those on the board have
    // colour 2. They still count towards it.
    game->m_gameTarget->SetCollectTarget(2, gem);
    std::vector<OnBoardBubble*> list = Cells({{0, -1}, {1, -2}});
    bool completed = false;
    dropManager->StartDropBubble(list, 0, true, [&] { completed = true; });
    // The hook removes the bubbles it takes from the caller's own list. When none is left, no drop
    // begins.
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(dropManager->IsInDropStart());
    Steps(3);
    // The completion is not called for a drop that never started, so a caller that waits for it
    // must first check that bubbles remain or that IsInDropStart is true.
    EXPECT_FALSE(completed);
    EXPECT_EQ(game->m_inGameCollectionStatistic->GetCollectedOnboardBubbleCount(Type::GemCollect), 2);
    EXPECT_EQ(BoardText(), "0,0:Color:1");
    // The goal is marked complete only after this check runs; the collected count alone, already 2
    // above, does not do it.
    game->m_gameTarget->CheckTargetCompleted();
    EXPECT_TRUE(game->m_gameTarget->m_isTargetCompleted);
}

TEST_F(BubbleDropTest, ACompletedDropCallsItsCompletionOnce) {
    LoadRound(kHangingChain);
    int completed = 0;
    std::vector<OnBoardBubble*> list = Cells({{0, -1}, {1, -2}, {1, -3}});
    dropManager->StartDropBubble(list, 0, false, [&] { ++completed; });
    // Ten frames are about twice what the three rows need, so a second call from a later pause
    // would show up as well.
    Steps(10);
    EXPECT_EQ(completed, 1);
}

TEST_F(BubbleDropTest, CutOffBubblesFallMidRoundOnceTheChainHasPausedForATenthOfASecond) {
    // A long colour-1 row whose last ring pops well after the bubble under its first ring is cut off.
    LoadRound(R"({"bubbles":[
        {"pos":{"x":-5,"y":0},"kindType":1,"color":1},
        {"pos":{"x":-4,"y":0},"kindType":1,"color":1},
        {"pos":{"x":-3,"y":0},"kindType":1,"color":1},
        {"pos":{"x":-2,"y":0},"kindType":1,"color":1},
        {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
        {"pos":{"x":0,"y":0},"kindType":1,"color":1},
        {"pos":{"x":4,"y":0},"kindType":1,"color":3},
        {"pos":{"x":0,"y":-1},"kindType":1,"color":2}]})");
    Shoot(Def(Type::Color, 1), {1, 0});
    ASSERT_TRUE(RunRound());
    const TestSupport::BubbleTrace* holder0 = Trace(0, 0);
    // This is the shot bubble. Together with (0, 0) it holds up (0, -1), so the lone bubble hangs
    // on until both have popped.
    const TestSupport::BubbleTrace* holder1 = Trace(1, 0);
    const TestSupport::BubbleTrace* hanging = Trace(0, -1);
    ASSERT_GE(hanging->cutFrame, 0);
    EXPECT_GT(hanging->cutFrame, std::max(holder0->poppedFrame, holder1->poppedFrame));
    EXPECT_LT(hanging->cutFrame, Trace(-5, 0)->poppedFrame) << "it falls while the chain still pops";
    // Six bubbles of the row and the shot one pop for 10 each. The fallen bubble adds nothing yet,
    // since it has not landed when the round ends.
    EXPECT_EQ(Score(), 7 * 10);
}

TEST_F(BubbleDropTest, ABubbleStillToBePoppedByAModifierIsNotDroppedMidRound) {
    LoadRound(kHangingChain);
    OnBoardBubble* held = At(0, -1);
    // inModify is a counter, so it is raised here and lowered again below instead of being set,
    // which leaves any other holder's count intact.
    ++held->inModify;
    Shoot(Def(Type::Color, 1), {1, 0});
    // In this chain the cut comes on frame 11, so after 13 frames it has happened and what is
    // still on the board was kept on purpose.
    Steps(13);
    EXPECT_EQ(At(0, -1), held) << "worked on by a modifier, it stays";
    // The held bubble has no link to the roof either, so it cannot support the ones below it.
    EXPECT_EQ(At(1, -2), nullptr) << "what hangs below it falls";
    --held->inModify;
    // Once the modifier lets go, the bubble is cut off like any other and the round can finish.
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(BoardText(), "4,0:Color:3");
}

// Landing depends on the body, the collider and the view all being there and linked together. Each
// case breaks one of these while the bubbles are in the air; a wait that counted only landings
// would then never end.
TEST_F(BubbleDropTest, AFallingBubbleThatCanNoLongerReachTheFloorIsTakenAwayAndTheWaitEnds) {
    enum class Loss { Body, Collider, ViewSwitchedOff, ColliderComponent, ColliderMovedAway };
    for (const Loss loss :
         {Loss::Body, Loss::Collider, Loss::ViewSwitchedOff, Loss::ColliderComponent, Loss::ColliderMovedAway}) {
        LoadRound(kHangingChain);
        const int scoreBefore = Score();
        std::vector<OnBoardBubble*> list = Cells({{0, -1}, {1, -2}, {1, -3}});
        dropManager->StartDropBubble(list, 0, false, {});
        // All rows are released by the third frame, so after four the bubbles are falling and none
        // is still waiting its turn.
        Steps(4);
        ASSERT_TRUE(dropManager->HasBubbleDroping());
        OnBoardBubble* lost = list[0];
        BubbleView* view = lost->bubbleView;
        switch (loss) {
            case Loss::Body: Engine::Destroy(view->GetComponent<Engine::Rigidbody2D>()); break;
            case Loss::Collider: Engine::Destroy(lost->bubbleColliderHolder->bubbleCollider->gameObject()); break;
            case Loss::ViewSwitchedOff: view->gameObject()->SetActive(false); break;
            case Loss::ColliderComponent: Engine::Destroy(lost->bubbleColliderHolder->bubbleCollider); break;
            case Loss::ColliderMovedAway:
                // The collider still exists and is active but no longer hangs under the bubble's
                // view, so its contact with the floor would not belong to this bubble.
                lost->bubbleColliderHolder->bubbleCollider->transform().SetParent(dropManager->m_rootTransform);
                break;
        }
        // It is found lost as soon as the loss has taken effect, not left to fall meanwhile.
        Steps(2);
        EXPECT_EQ(lost->bubbleView, nullptr) << static_cast<int>(loss);
        bool waited = false;
        // The lambda is kept in a named variable because a coroutine reaches the captures through
        // the closure object, which must stay alive until the coroutine has finished.
        auto wait = [&]() -> Engine::Routine {
            co_await bubbleSystem->WaitDropBubbleCompleteCo();
            waited = true;
        };
        bubbleSystem->StartRoutine(wait());
        ASSERT_TRUE(RunUntilDropsLanded()) << static_cast<int>(loss);
        // One more frame gives the waiting routine the chance to resume after the last bubble has
        // landed.
        Step();
        EXPECT_TRUE(waited) << static_cast<int>(loss);
        EXPECT_EQ(lost->bubbleView, nullptr) << static_cast<int>(loss);
        // The score is compared with its value before the drop, so only this drop counts: the two
        // remaining bubbles land for 20 each.
        EXPECT_EQ(Score() - scoreBefore, 2 * 20) << "the lost bubble never reached the floor";
    }
}

TEST_F(BubbleDropTest, TakenOffBubblesHangUnderTheFallingContainerWhereTheyWereInTheOrderTheyLeft) {
    LoadRound(kHangingChain);
    std::vector<OnBoardBubble*> list = Cells({{0, -1}, {1, -2}, {1, -3}});
    std::vector<Engine::Vector3> before, scaleBefore;
    for (const OnBoardBubble* bubble : list) {
        before.push_back(bubble->bubbleView->transform().position());
        scaleBefore.push_back(bubble->bubbleView->transform().lossyScale());
    }
    // A container turned and scaled, so that keeping a world placement takes real work.
    Engine::Transform* falling = dropManager->m_rootTransform;
    falling->setLocalPosition({0.7f, -1.3f, 0.0f});
    falling->setLocalRotationZ(23.0f);
    falling->setLocalScale({1.4f, 0.6f, 1.0f});
    // Copied before the call because StartDropBubble works on the caller's list and may change it;
    // the saved positions are matched to the bubbles by this order.
    const std::vector<OnBoardBubble*> given = list;
    dropManager->StartDropBubble(list, 0, false, {});
    // An ASSERT, as GetChild below needs all three children to be there.
    ASSERT_EQ(falling->childCount(), 3);
    // The list is taken from its end: (1, -3) leaves first.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(falling->GetChild(i), &given[2 - static_cast<size_t>(i)]->bubbleView->transform()) << i;
    for (size_t i = 0; i < given.size(); ++i) {
        const Engine::Vector3 now = given[i]->bubbleView->transform().position();
        EXPECT_NEAR(now.x, before[i].x, 1e-4f) << i;
        EXPECT_NEAR(now.y, before[i].y, 1e-4f) << i;
        EXPECT_NEAR(given[i]->bubbleView->transform().lossyScale().x, scaleBefore[i].x, 1e-4f) << i;
        EXPECT_NEAR(given[i]->bubbleView->transform().lossyScale().y, scaleBefore[i].y, 1e-4f) << i;
    }
}

// The order bubbles are released in: rows from the bottom up, the list's order within a row, for rows close
// together and for rows far apart.
TEST(BubbleDropOrder, SortsByRowKeepingTheOrderWithinARow) {
    const std::vector<std::vector<int32_t>> cases = {
        {-3, -1, -3, -2, -1, -3},
        {5},
        {0, 0, 0},
        {2, 1, 0, -1, -2},
        {2000000000, -5, -2000000000, -5, 7, 2000000000, -2147483647 - 1},
    };
    for (const std::vector<int32_t>& rows : cases) {
        std::vector<std::unique_ptr<OnBoardBubble>> records;
        std::vector<OnBoardBubble*> list;
        for (const int32_t row : rows) {
            // The records own the bubbles and must outlive the list, which holds only plain
            // pointers to them.
            records.push_back(OnBoardBubble::CreateBubble(Type::Color));
            records.back()->def.pos = {static_cast<int>(records.size()), row};
            list.push_back(records.back().get());
        }
        std::vector<OnBoardBubble*> expected = list;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const OnBoardBubble* a, const OnBoardBubble* b) { return a->pos().y < b->pos().y; });
        BubbleDropManager::SortByRow(list);
        EXPECT_EQ(list, expected) << "rows starting " << rows.front();
    }
}

TEST_F(BubbleDropTest, AResetTakesEveryFallingAndWaitingBubbleAway) {
    LoadRound(kHangingChain);
    std::vector<OnBoardBubble*> list = Cells({{0, -1}, {1, -2}, {1, -3}});
    dropManager->StartDropBubble(list, 0, false, {});
    // After one frame the two lower rows are falling and the top one still waits, so the reset
    // meets both states at once.
    Step();
    ASSERT_TRUE(dropManager->HasBubbleDroping());
    ASSERT_TRUE(dropManager->IsInDropStart());
    dropManager->ResetState();
    EXPECT_FALSE(dropManager->HasBubbleDroping());
    EXPECT_FALSE(dropManager->IsInDropStart());
    for (const OnBoardBubble* bubble : list) EXPECT_EQ(bubble->bubbleView, nullptr);
    // Five frames is longer than the pause between rows, so a release routine that survived the
    // reset would show itself here.
    Steps(5);
    EXPECT_FALSE(dropManager->IsInDropStart());
}

TEST_F(BubbleDropTest, TheRoundEndsEvenWhenTheGameStopsWhileTheBoardIsStillGliding) {
    LoadRound(kHangingChain);
    Shoot(Def(Type::Color, 1), {1, 0});
    // Two frames put the stop in the middle of the shot, before the first bubble pops.
    Steps(2);
    scroller->m_focusingTarget = true;
    game->m_gameContext->gameIsStarted = false;
    // With the board still marked as moving and the game no longer started, a round that waited
    // for the scroller alone would never return.
    ASSERT_TRUE(RunRound());
    // Stopping early must not skip the completion or report it twice.
    EXPECT_EQ(testGame->m_roundCompletedCount, 1);
}

}  // namespace
