// The hooks that pop, trigger and drop single bubbles, and the small hooks of bugs and spirits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardModifier.h"
#include "board/BubbleBugContext.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleSystem.h"
#include "board/BubbleView.h"
#include "board/IBoardPresentation.h"
#include "board/OnBoardBubble.h"
#include "engine/kernel/Transform.h"
#include "play/BubbleGameTarget.h"
#include "play/InGameCollectionStatistic.h"
#include "support/ShotFixture.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Tag = BubbleTagDef::Tag;
using Type = BubbleKind::Type;

/// A modifier that only stands for a source in the pop hooks.
class StandInModifier : public BubbleSystem::BoardModifier {
public:
    // The tests call the pop hooks themselves, so starting has nothing to do.
    void Start() override {}
};

// The tests call the hooks of the bubble system directly, without firing a shot, and then look at
// the bubble records, the queue of bubbles to solve, the score and the statistics.
class BubbleHooksTest : public TestSupport::ShotFixture {
protected:
    // The source is filled in before Init, so the modifier is complete when the system gets to
    // know it. The cell has to hold a bubble if the test depends on the source's colour.
    std::shared_ptr<BubbleSystem::BoardModifier> ModifierFrom(int x, int y) {
        auto modifier = std::make_shared<StandInModifier>();
        modifier->sourceBubble = At(x, y);
        modifier->Init(bubbleSystem);
        return modifier;
    }
    // The cell must hold a bubble, because the result of At is used without a check.
    bool HasTag(int x, int y, Tag tag) const { return BubbleDefExtension::HasAnyTag(At(x, y)->def, tag); }
};

// The cells -1 to 2 touch one another in a line, while the gem bubble at 4 stands apart behind the
// empty cell 3, so popping it disturbs no neighbour. The bubble at 1 is clouded and the one at 2
// is the clone, which has no colour of its own.
constexpr const char* kRow = R"({"bubbles":[
    {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
    {"pos":{"x":0,"y":0},"kindType":1,"color":2},
    {"pos":{"x":1,"y":0},"kindType":1,"color":3,"tags":128},
    {"pos":{"x":2,"y":0},"kindType":12},
    {"pos":{"x":4,"y":0},"kindType":25,"color":2}]})";

TEST_F(BubbleHooksTest, APopByAnEffectDoesEverythingButTheRemoval) {
    LoadRound(kRow);
    auto modifier = ModifierFrom(-1, 0);
    OnBoardBubble& popped = *At(0, 0);
    // False tells the caller that the bubble is still its to remove: it is marked but keeps its
    // cell. The gem test below shows the other answer.
    EXPECT_FALSE(bubbleSystem->OnBubbleWillBeDestroyByEffect(modifier, popped));
    EXPECT_TRUE(popped.isMarkedTobeRemoved);
    EXPECT_TRUE(popped.isOnBoard()) << "the caller removes it";
    // Score and statistics are read after a step, so that points booked with the frame are in.
    Step();
    EXPECT_EQ(Score(), 10);
    EXPECT_EQ(game->m_inGameCollectionStatistic->GetCollectedOnboardBubbleCount(Type::Color), 1);
    EXPECT_FALSE(HasTag(1, 0, Tag::Clouded)) << "the neighbour's cloud comes off";
}

/// Records the floating numbers the rules ask for.
class ScoreNumberRecorder : public IBoardPresentation {
public:
    // Each call is kept in order with its position, so a test can check both how many numbers were
    // shown and where.
    void EmitScore(Engine::Vector3 worldPosition, int32_t points) override { numbers.push_back({worldPosition, points}); }
    std::vector<std::pair<Engine::Vector3, int32_t>> numbers;
};

TEST_F(BubbleHooksTest, APopsPointsShowWhereItsViewIsAndCountWithoutAPresentation) {
    LoadRound(kRow);
    ScoreNumberRecorder recorder;
    // The system keeps a plain pointer to this local recorder, so it must be taken out again
    // before the recorder goes out of scope; the second half of the test does so.
    bubbleSystem->m_presentation = &recorder;
    auto modifier = ModifierFrom(-1, 0);
    // The view stands off its cell, as a wobbling spring leaves it.
    Engine::Transform& view = At(0, 0)->bubbleView->transform();
    view.setLocalPosition(view.localPosition() + Engine::Vector3{0.25f, -0.125f, 0.0f});
    // The expected position is read after the shift. Had the number been placed by the cell, it
    // would miss this value by (0.25, -0.125).
    const Engine::Vector3 shown = view.position();
    bubbleSystem->OnBubbleWillBeDestroyByEffect(modifier, *At(0, 0));
    ASSERT_EQ(recorder.numbers.size(), 1u);
    EXPECT_EQ(recorder.numbers[0].first, shown);
    EXPECT_EQ(recorder.numbers[0].second, 10);

    bubbleSystem->m_presentation = nullptr;
    // The second pop brings 10 more points, 20 together, while the recorder stays at one number:
    // showing points and counting them are separate.
    bubbleSystem->OnBubbleWillBeDestroyByEffect(modifier, *At(4, 0));
    Step();
    EXPECT_EQ(recorder.numbers.size(), 1u);
    EXPECT_EQ(Score(), 20) << "the points count all the same";
}

TEST_F(BubbleHooksTest, EachModifierLetsANeighbourReactOnlyOnce) {
    LoadRound(kRow);
    auto modifier = ModifierFrom(-1, 0);
    // The source at (-1, 0) has colour 1 and the popped bubble touches the clone at (2, 0), so the
    // clone is queued with the reason that its neighbour was removed.
    bubbleSystem->OnBubbleWillBeDestroy(*At(1, 0), modifier);
    EXPECT_EQ(bubbleSystem->m_context.solveBubbleList.Count(), 1) << "the clone is offered the colour";
    EXPECT_EQ(bubbleSystem->m_context.solveBubbleList.begin()->reason, BubbleSystem::Reason::NeighbourRemoved);
    // The neighbour that reacted is noted in the modifier itself and not on the bubble, so the
    // note lasts as long as the modifier and does not bind another one.
    EXPECT_EQ(modifier->affectedBubbleOnDestroy.count(At(2, 0)), 1u);
    bubbleSystem->OnBubbleWillBeDestroy(*At(0, 0), modifier);
    EXPECT_EQ(bubbleSystem->m_context.solveBubbleList.Count(), 1);
}

TEST_F(BubbleHooksTest, ACloneIsNotOfferedTheColourOfASourceWithoutColour) {
    LoadRound(kRow);
    // The colour on offer comes from the modifier's source, not from the popped bubble: (1, 0) has
    // colour 3, yet with the colourless clone as source nothing is queued.
    auto modifier = ModifierFrom(2, 0);
    bubbleSystem->OnBubbleWillBeDestroy(*At(1, 0), modifier);
    EXPECT_TRUE(bubbleSystem->m_context.solveBubbleList.Empty());
}

TEST_F(BubbleHooksTest, InACollectLevelTheGemControllerTakesAPoppedGemBubble) {
    LoadRound(kRow);
    BubbleDef gem;
    gem.kindType = Type::GemCollect;
    // The target has to be set before the pop, since it decides who deals with the gem bubble.
    // Without it the same bubble is handled like the others, as the drop test at the end shows.
    game->m_gameTarget->SetCollectTarget(1, gem);
    auto modifier = ModifierFrom(-1, 0);
    // True means that the bubble has been taken over. Its cell is already empty here although the
    // test removes nothing, and a caller must not remove it a second time.
    EXPECT_TRUE(bubbleSystem->OnBubbleWillBeDestroyByEffect(modifier, *At(4, 0)));
    EXPECT_EQ(At(4, 0), nullptr);
    Step();
    EXPECT_EQ(Score(), 10);
    // The completed flag is read after this check, which compares what was collected with the
    // target of one gem.
    game->m_gameTarget->CheckTargetCompleted();
    EXPECT_TRUE(game->m_gameTarget->m_isTargetCompleted);
}

TEST_F(BubbleHooksTest, APopByTheFlyingShotScoresNothing) {
    LoadRound(kRow);
    // Unlike the pop by an effect, this call takes the bubble off the board itself and leaves both
    // the score and the collected count at 0. The step comes first so that late points would show.
    bubbleSystem->DestroyBubbleByPlayerBubble(*At(0, 0), EffectCauseReason::PlayerBubbleCollide);
    Step();
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(Score(), 0);
    EXPECT_EQ(game->m_inGameCollectionStatistic->GetCollectedOnboardBubbleCount(Type::Color), 0);
}

TEST_F(BubbleHooksTest, ABubbleThatLosesItsTimboLeavesTheRoof) {
    LoadRound(R"({"bubbles":[{"pos":{"x":0,"y":-1},"kindType":1,"color":1,"tags":65536},
                              {"pos":{"x":0,"y":0},"kindType":1,"color":2}]})");
    OnBoardBubble& timbo = *At(0, -1);
    // The bubble hangs in row -1, so it is the timbo and not the roof row that nails it. Checking
    // this first gives the later expectations a change to prove.
    ASSERT_TRUE(timbo.IsNailed());
    ASSERT_NE(timbo.timbo, nullptr);
    // Three things have to go together: the nail, the timbo object and the tag. If one stayed
    // behind, the bubble would hold or look as if it still had its timbo.
    bubbleSystem->RemoveTimbo(timbo);
    EXPECT_FALSE(timbo.IsNailed());
    EXPECT_EQ(timbo.timbo, nullptr);
    EXPECT_FALSE(HasTag(0, -1, Tag::Timbo));
}

TEST_F(BubbleHooksTest, BugsLeaveCloudsAndWebsOnlyWhereTheyCanHold) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":-2,"y":0},"kindType":1,"color":1},
        {"pos":{"x":-1,"y":0},"kindType":8},
        {"pos":{"x":0,"y":0},"kindType":16},
        {"pos":{"x":1,"y":0},"kindType":11},
        {"pos":{"x":2,"y":0},"kindType":1,"color":2,"tags":131072,"blockerCloseState":true}]})");
    struct Case {
        int x;
        bool beetleClouds;
        bool spiderWebs;
    };
    // The plain colour bubble takes both. The closed blocker takes a cloud but no web, the bomb at
    // 1 and the bubble at 0 take a web but no cloud, and the one at -1 takes neither.
    for (const Case& c : std::vector<Case>{{-2, true, true}, {-1, false, false}, {0, false, true}, {1, false, true},
                                           {2, true, false}}) {
        BubbleBugContext bug;
        bug.attachedBubble = At(c.x, 0);
        // Both hooks run on the same bubble, the beetle first, so the web at -2 lands on a bubble
        // that is already clouded: one tag does not keep the other out.
        bubbleSystem->OnBugBeetleReachNewBubble(bug);
        bubbleSystem->OnBugSpiderReachNewBubble(bug);
        EXPECT_EQ(HasTag(c.x, 0, Tag::Clouded), c.beetleClouds) << c.x;
        EXPECT_EQ(HasTag(c.x, 0, Tag::SpiderWeb), c.spiderWebs) << c.x;
    }
}

TEST_F(BubbleHooksTest, DroppingEveryBubbleLeftEndsWhenTheyHaveAllLanded) {
    LoadRound(kRow);
    bool done = false;
    // The lambda captures by reference and is kept in a local that outlives the routine. A
    // coroutine lambda finds its captures through the closure object, so a temporary one would be
    // gone when the routine resumes after the wait.
    auto dropAll = [&]() -> Engine::Routine {
        co_await bubbleSystem->WaitDropAllOnBoardBubbleCo();
        done = true;
    };
    bubbleSystem->StartRoutine(dropAll());
    // The bubbles leave the board as soon as the routine starts, long before they land, so an
    // empty board does not mean that the drop is over.
    EXPECT_EQ(BoardText(), "");
    ASSERT_TRUE(RunUntilDropsLanded());
    // One more step lets the waiting routine resume after the last landing and set the flag.
    Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(Score(), 5 * 20) << "outside a gem-collecting level the gem bubble falls like the others";
}

}  // namespace
