// Timbo connectors show towards the neighbouring cells that hold bubbles and follow them between rounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BubbleFinder.h"
#include "board/TimboController.h"
#include "ControllerFixture.h"
#include "engine/kernel/GameObject.h"
#include "engine/tween/Ease.h"
#include "view/TimboView.h"
#include "board/TimboViewHolder.h"

namespace {

using namespace Morvu::BubbleGameNS;

// A timbo at (0, 2) with neighbours east (1,2) and south-west (-1,1); the top row is 4.
constexpr const char* kTimbo = R"({"bubbles":[
    {"pos":{"x":0,"y":4},"kindType":1,"color":3},
    {"pos":{"x":0,"y":3},"kindType":1,"color":3},
    {"pos":{"x":0,"y":2},"kindType":1,"color":1,"tags":65536},
    {"pos":{"x":1,"y":2},"kindType":1,"color":2},
    {"pos":{"x":-1,"y":1},"kindType":1,"color":2}],"bubbleColors":[1,2,3]})";

class TimboControllerTest : public TestSupport::ControllerFixture {
protected:
    BubbleSystem::TimboController* timbos() const { return Controller<BubbleSystem::TimboController>(); }
    // The bubble must carry a timbo, since its pointer is followed unchecked. The reference cast
    // throws if the view is of another type.
    static TimboView& View(OnBoardBubble* bubble) { return dynamic_cast<TimboView&>(*bubble->timbo->m_timboView); }
    /// One letter per connector in neighbour order: '-' hidden, 'o' shown at full size, 'a' animating.
    static std::string Parts(OnBoardBubble* bubble) {
        std::string text;
        // The order runs clockwise from the east: east, south-east, south-west, west, north-west,
        // north-east. A neighbour to the west is thus the fourth letter.
        for (const Engine::Transform* part : View(bubble).m_parts) {
            if (!part->gameObject()->activeSelf())
                text += '-';
            else
                text += part->localScale().x == 1.0f ? 'o' : 'a';
        }
        return text;
    }
    // Goes straight through the manager with no round running, so the connectors stay as they were
    // until a test refreshes them.
    void AddBubble(int x, int y) {
        BubbleDef def;
        def.kindType = BubbleKind::Type::Color;
        def.color = 1;
        def.pos = {x, y};
        manager->CreateOnBoardBubbleWithView(def);
    }
    void Pop(int x, int y) {
        OnBoardBubble* bubble = At(x, y);
        manager->RemoveBubbleFromBoard(*bubble, false);
        // The bubble is still needed here to find its view, so the view goes after the removal
        // from the board.
        manager->DestroyBubbleView(*bubble);
    }
};

TEST_F(TimboControllerTest, APlainRefreshShowsAPartTowardsEveryOccupiedNeighbour) {
    LoadLevelJson(kTimbo);
    timbos()->RefreshTimboView();
    // East (1, 2), south-west (-1, 1) and north-east (0, 3) are occupied, which gives letters one,
    // three and six.
    EXPECT_EQ(Parts(At(0, 2)), "o-o--o");
}

TEST_F(TimboControllerTest, BelowTheStageTopPartsGrowAndShrinkOverThreeTenthsOfASecond) {
    LoadLevelJson(kTimbo);
    timbos()->RefreshTimboView();
    // One neighbour goes and another comes, so a single refresh has both a closing and an opening
    // part.
    Pop(1, 2);
    AddBubble(-1, 2);
    timbos()->RefreshTimboViewWithAnimation();
    OnBoardBubble* timbo = At(0, 2);
    // Queued: the east part will shrink from full size, the west one grow from 0.3, from the next tick on.
    EXPECT_EQ(Parts(timbo), "o-o--o");
    EXPECT_TRUE(View(timbo).m_hasAnimation);
    // Nine of the 18 frames that 0.3 s lasts, the middle of both tweens.
    StepFrames(9);
    EXPECT_EQ(Parts(timbo), "a-oa-o");
    // Index 3 is the west part, index 0 the east one.
    const float opening = View(timbo).m_parts[3]->localScale().x;
    const float closing = View(timbo).m_parts[0]->localScale().x;
    // Half-way the opening overshoots (out-back) and the closing first swells (in-back).
    EXPECT_NEAR(opening, Engine::Easing::Value(0.3f, 1.0f, 0.5f, Engine::Ease::OutBack), 0.02f);
    EXPECT_NEAR(closing, Engine::Easing::Value(1.0f, 0.3f, 0.5f, Engine::Ease::InBack), 0.02f);
    // Above full size at half time, so a tween without overshoot would fail here.
    EXPECT_GT(opening, 1.0f);
    StepFrames(9);
    // The east part is hidden once it has shrunk, and the west one ends at exactly full size.
    EXPECT_EQ(Parts(timbo), "--oo-o");
    EXPECT_FALSE(View(timbo).m_hasAnimation);
}

TEST_F(TimboControllerTest, OnTheRowAtTheStageTopPartsChangeAtOnce) {
    LoadLevelJson(R"({"bubbles":[
        {"pos":{"x":0,"y":2},"kindType":1,"color":1,"tags":65536},
        {"pos":{"x":1,"y":2},"kindType":1,"color":2}]})");
    // The timbo sits on the visible top row itself, the first row that is no longer animated.
    ASSERT_EQ(manager->GetVisibleTopRow(true, 0), 2);
    timbos()->RefreshTimboView();
    Pop(1, 2);
    AddBubble(0, 1);
    timbos()->RefreshTimboViewWithAnimation();
    // Straight after the call, without a frame: the east part is gone and the south-east one
    // towards (0, 1) is at full size.
    EXPECT_EQ(Parts(At(0, 2)), "-o----");
    EXPECT_FALSE(View(At(0, 2)).m_hasAnimation);
}

TEST_F(TimboControllerTest, TheEndOfARoundBringsTheConnectorsUpToDate) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":0,"y":4},"kindType":1,"color":3},
        {"pos":{"x":0,"y":3},"kindType":1,"color":3},
        {"pos":{"x":2,"y":3},"kindType":1,"color":2},
        {"pos":{"x":0,"y":2},"kindType":1,"color":1,"tags":65536},
        {"pos":{"x":1,"y":2},"kindType":1,"color":2},
        {"pos":{"x":-1,"y":1},"kindType":1,"color":2}],"bubbleColors":[1,2,3]})");
    timbos()->RefreshTimboView();
    // Below the top row, so the refresh at the end of the round is expected to animate.
    ASSERT_LT(At(0, 2)->pos().y, manager->GetVisibleTopRow(true, 0));
    // The shot makes three of colour 2 with the east neighbour.
    Shoot(Def(BubbleKind::Type::Color, 2), {2, 2});
    ASSERT_TRUE(RunRound());
    ASSERT_EQ(At(1, 2), nullptr);
    // The test asks for no refresh after the shot; the round itself has started one for the popped
    // east neighbour.
    EXPECT_TRUE(View(At(0, 2)).m_hasAnimation);
    // Two frames more than the 18 the animation needs.
    Steps(20);
    EXPECT_EQ(Parts(At(0, 2)), "--o--o");
}

TEST_F(TimboControllerTest, AColourCloneWithATimboShowsItsNeighboursAsSoonAsItTakesItsColour) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":0,"y":3},"kindType":1,"color":3},
        {"pos":{"x":1,"y":3},"kindType":1,"color":3},
        {"pos":{"x":1,"y":2},"kindType":12,"tags":65536},
        {"pos":{"x":0,"y":2},"kindType":1,"color":1},
        {"pos":{"x":-1,"y":2},"kindType":1,"color":1}],"bubbleColors":[1,2,3]})");
    // Completes a line of three with (-1, 2) and (0, 2); the latter lies beside the clone.
    Shoot(Def(BubbleKind::Type::Color, 1), {-2, 2});
    ASSERT_TRUE(RunRound());
    OnBoardBubble* cloned = At(1, 2);
    ASSERT_NE(cloned, nullptr);
    ASSERT_EQ(cloned->def.kindType, BubbleKind::Type::Color);
    ASSERT_NE(cloned->timbo, nullptr);
    // The western neighbour popped with the match, so only the two bubbles above, north-west and
    // north-east, are left to connect to.
    EXPECT_EQ(Parts(cloned), "----oo");
    EXPECT_FALSE(View(cloned).m_hasAnimation);
}

TEST_F(TimboControllerTest, ARoofRowBubbleThatLosesItsTimboStillHoldsWhatHangsFromIt) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":0,"y":2},"kindType":1,"color":1,"tags":65536},
        {"pos":{"x":0,"y":1},"kindType":1,"color":2,"tags":65536},
        {"pos":{"x":0,"y":0},"kindType":1,"color":3}],"bubbleColors":[1,2,3]})");
    OnBoardBubble* roofRow = At(0, 2);
    OnBoardBubble* below = At(0, 1);
    ASSERT_TRUE(roofRow->IsNailed());
    // Not in the roof row, this bubble is nailed only by its timbo, unlike the one above it.
    ASSERT_TRUE(below->IsNailed());
    bubbleSystem->RemoveTimbo(*roofRow);
    bubbleSystem->RemoveTimbo(*below);
    EXPECT_EQ(roofRow->timbo, nullptr);
    // Losing the timbo frees a bubble only outside the roof row.
    EXPECT_TRUE(roofRow->IsNailed());
    EXPECT_FALSE(below->IsNailed());
    finder->FlushBubbles();
    std::vector<OnBoardBubble*> cutOff;
    finder->GetNotFlushBubbles(cutOff);
    // The flush starts from nailed bubbles and finds what hangs from them. The roof-row bubble
    // alone now holds the two below, so nothing is cut off.
    EXPECT_TRUE(cutOff.empty());

    // The timbo is already gone, and trying again must not loosen the bubble from the roof either.
    manager->TryRemoveTimbo(*roofRow);
    EXPECT_TRUE(roofRow->IsNailed());
}

}  // namespace
