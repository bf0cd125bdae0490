// Switch bubbles follow the shot the turret loads: its colour, and switched off for a colourless shot.
#include <gtest/gtest.h>

#include "board/BubbleDefExtension.h"
#include "board/SwitchBubbleController.h"
#include "ControllerFixture.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "play/BubbleTurret.h"
#include "view/BubbleResource.h"
#include "view/SwitchBubbleView.h"

namespace {

using namespace Morvu::BubbleGameNS;

// The plain bubble between the switches keeps them from being neighbours.
constexpr const char* kTwoSwitches = R"({"bubbles":[
    {"pos":{"x":0,"y":0},"kindType":22},
    {"pos":{"x":1,"y":0},"kindType":1,"color":1},
    {"pos":{"x":2,"y":0},"kindType":22}],"bubbleColors":[1,2,3,4]})";

class SwitchBubbleControllerTest : public TestSupport::ControllerFixture {
protected:
    // Colour 0 builds a bomb, the colourless shot that switches the bubbles off.
    static BubbleDef Shot(uint8_t color) {
        BubbleDef def;
        def.kindType = color != 0 ? BubbleKind::Type::Color : BubbleKind::Type::Bomb;
        def.color = color;
        return def;
    }
    // For switch bubbles only: with another kind of view the cast gives null, which must not be
    // dereferenced.
    static SwitchBubbleView& View(OnBoardBubble* bubble) { return *dynamic_cast<SwitchBubbleView*>(bubble->bubbleView); }
    /// The colour the switch's picture shows, 0 while its shell shows it switched off.
    static uint8_t Shown(OnBoardBubble* bubble) {
        Engine::SpriteRenderer* renderer = View(bubble).m_colorRenderer;
        // The shell is asked first, because a switched-off bubble keeps its colour and the colour
        // picture alone would not tell.
        if (View(bubble).m_shellRenderer->sprite() == BubbleResource::Instance()->m_switchSpriteOff) return 0;
        for (uint8_t color = 1; color <= 9; ++color)
            if (renderer->sprite() == BubbleResource::Instance()->GetColorDesc(color).baseSprite) return color;
        // No colour picture matched; 255 equals none of the expected colours, so the comparison
        // fails visibly.
        return 255;
    }
};

TEST_F(SwitchBubbleControllerTest, TheFirstLoadsRecolourAtOnceAndAColourlessShotSwitchesThemOff) {
    LoadLevelJson(kTwoSwitches);
    OnBoardBubble* left = At(0, 0);
    OnBoardBubble* right = At(2, 0);
    // Before the first load a switch has no colour yet and starts blocked.
    ASSERT_TRUE(left->IsColorBlocked());
    EXPECT_EQ(Shown(left), 0);

    // No colour shot fired yet: forced and instant, even for the colour already shown.
    turret->UpdateSwitchBubbleState(Shot(3), true, true);
    for (OnBoardBubble* bubble : {left, right}) {
        EXPECT_EQ(bubble->def.color, 3);
        EXPECT_FALSE(bubble->IsColorBlocked());
        EXPECT_EQ(Shown(bubble), 3);
    }
    // An instant change runs no animation and so must not hold the system busy.
    EXPECT_FALSE(bubbleSystem->IsBusy());
    turret->UpdateSwitchBubbleState(Shot(3), true, true);
    EXPECT_FALSE(bubbleSystem->IsBusy());

    turret->UpdateSwitchBubbleState(Shot(0), false, false);
    for (OnBoardBubble* bubble : {left, right}) {
        EXPECT_TRUE(BubbleDefExtension::HasAnyTag(bubble->def, BubbleTagDef::Tag::SwitchOff));
        EXPECT_TRUE(bubble->IsColorBlocked());
        // Only the tag and the picture change. The colour 3 is kept, which is why loading 3 again
        // needs no recolouring.
        EXPECT_EQ(bubble->def.color, 3);
        EXPECT_EQ(Shown(bubble), 0);
    }
    EXPECT_FALSE(bubbleSystem->IsBusy());

    // The same colour again switches them back on without a recolouring.
    turret->UpdateSwitchBubbleState(Shot(3), false, false);
    EXPECT_FALSE(left->IsColorBlocked());
    EXPECT_EQ(Shown(left), 3);
    // Neither forced nor instant, yet still not busy, because the colour does not differ.
    EXPECT_FALSE(bubbleSystem->IsBusy());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SwitchBubbleControllerTest, AVisibleRecolourShrinksTurnsAndGrowsWhileTheSystemIsBusy) {
    LoadLevelJson(kTwoSwitches);
    OnBoardBubble* left = At(0, 0);
    turret->UpdateSwitchBubbleState(Shot(3), true, true);
    turret->UpdateSwitchBubbleState(Shot(4), false, false);
    // The new colour is not taken on at the call but at the turning point of the animation, while
    // the system is already busy.
    EXPECT_EQ(left->def.color, 3);
    EXPECT_TRUE(bubbleSystem->IsBusy());
    Engine::Transform& picture = View(left).m_colorRenderer->transform();

    // One frame, then 0.12 s down to 0.6, the new colour, 0.12 s back to 1.
    StepFrames(8);
    // 0.12 s is 7.2 frames, and the waiting frame makes 8.2, so after 8 frames the picture is
    // nearly down to 0.6 but the colour has not turned.
    EXPECT_EQ(left->def.color, 3);
    EXPECT_LT(picture.localScale().x, 0.7f);
    int frames = FramesUntil([&] { return left->def.color == 4; });
    EXPECT_GE(frames, 1);
    // The turn is due on frame 9; one more frame is allowed for rounding.
    EXPECT_LE(frames, 2);
    EXPECT_EQ(Shown(left), 4);
    // Both switches turn in the same frame.
    EXPECT_EQ(At(2, 0)->def.color, 4);
    EXPECT_TRUE(bubbleSystem->IsBusy());
    frames = FramesUntil([&] { return !bubbleSystem->IsBusy(); });
    // Growing back takes another 7.2 frames, with the busy state held until it is done.
    EXPECT_GE(frames, 7);
    EXPECT_LE(frames, 9);
    EXPECT_FLOAT_EQ(picture.localScale().x, 1.0f);
}

TEST_F(SwitchBubbleControllerTest, SwitchesFarAboveTheStageTopRecolourAtOnce) {
    LoadLevelJson(R"({"bubbles":[
        {"pos":{"x":0,"y":0},"kindType":22},
        {"pos":{"x":0,"y":40},"kindType":22}],"bubbleColors":[1,2,3]})");
    PlaceBoardAtRest();
    // The test means something only if row 40 lies above the rows that are animated.
    ASSERT_LT(manager->GetVisibleTopRow(true, BubbleSystem::SwitchBubbleController::kAnimatedRowsAboveTop), 40);
    auto* switches = Controller<BubbleSystem::SwitchBubbleController>();
    switches->ChangeColor(2, false);
    EXPECT_EQ(At(0, 40)->def.color, 2);
    // Same call, different path: the visible switch still has no colour while its animation runs,
    // whereas the far one has already changed.
    EXPECT_EQ(At(0, 0)->def.color, 0);
    FramesUntil([&] { return !bubbleSystem->IsBusy(); });
    EXPECT_EQ(At(0, 0)->def.color, 2);
}

TEST_F(SwitchBubbleControllerTest, WithoutSwitchBubblesTheTurretChangesNothing) {
    LoadLevelJson(R"({"bubbles":[{"pos":{"x":0,"y":0},"kindType":1,"color":1}],"bubbleColors":[1,2]})");
    auto* switches = Controller<BubbleSystem::SwitchBubbleController>();
    EXPECT_FALSE(switches->HasBubble());
    // Without switches the peeks answer with neutral values, colour 0 and not off.
    EXPECT_EQ(switches->PeekColor(), 0);
    EXPECT_FALSE(switches->PeekIsOff());
    // Even a forced, instant update leaves the board alone; the plain bubble keeps colour 1.
    turret->UpdateSwitchBubbleState(Shot(2), true, true);
    EXPECT_FALSE(bubbleSystem->IsBusy());
    EXPECT_EQ(At(0, 0)->def.color, 1);
}

}  // namespace
