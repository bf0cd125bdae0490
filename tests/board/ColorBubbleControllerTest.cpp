// Chameleons take a new board colour at once and show it after their picture has shrunk.
#include <gtest/gtest.h>

#include <vector>

#include "board/ColorBubbleController.h"
#include "board/OnBoardColorBubble.h"
#include "ControllerFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "view/BubbleResource.h"
#include "view/ColorBubbleView.h"

namespace {

using namespace Morvu::BubbleGameNS;

// Drives the controller on small hand-written boards and checks the two halves of a colour change
// apart: the colour in the bubble's def, which is new as soon as ChangeColorState returns, and the
// picture, which follows while frames are stepped. Each test loads a level, refreshes the
// manager's colour statistics and only then asks for the change. The helpers read through the
// bubble's view, so they may only be given a bubble whose view still exists.
class ColorBubbleControllerTest : public TestSupport::ControllerFixture {
protected:
    BubbleSystem::ColorBubbleController* chameleons() const { return Controller<BubbleSystem::ColorBubbleController>(); }
    static ColorBubbleView& View(OnBoardBubble* bubble) { return *dynamic_cast<ColorBubbleView*>(bubble->bubbleView); }
    static float BaseScale(OnBoardBubble* bubble) { return View(bubble).m_baseTransform->localScale().x; }
    static bool Shows(OnBoardBubble* bubble, uint8_t color) {
        return View(bubble).m_baseRenderer->sprite() == BubbleResource::Instance()->GetColorDesc(color).baseSprite;
    }
};

TEST_F(ColorBubbleControllerTest, AChameleonTakesAnotherBoardColourAtOnceAndShowsItAfterTheShrink) {
    LoadLevelJson(R"({"bubbles":[
        {"pos":{"x":0,"y":0},"kindType":1,"color":1,"tags":2048},
        {"pos":{"x":1,"y":0},"kindType":1,"color":2},
        {"pos":{"x":2,"y":0},"kindType":1,"color":3}],"bubbleColors":[1,2,3,4]})");
    manager->UpdateBubbleColorStats();
    OnBoardBubble* chameleon = At(0, 0);
    chameleons()->ChangeColorState(Pooled<OnBoardColorBubble>({chameleon}));

    const uint8_t color = chameleon->def.color;
    // Colour 4 belongs to the level but to no bubble on the board, and 1 is the chameleon's own
    // colour, which leaves 2 and 3.
    EXPECT_TRUE(color == 2 || color == 3) << int(color);
    EXPECT_TRUE(chameleons()->IsRunning());
    EXPECT_TRUE(Shows(chameleon, 1));
    EXPECT_FLOAT_EQ(BaseScale(chameleon), 1.0f);

    // 0.15 s of shrinking at 1/60 s a frame, the new picture at the smallest scale, 0.15 s of growing.
    std::vector<float> scales;
    // Minus one stands for "not seen yet", so only the first frame with the new picture is kept.
    int turnFrame = -1;
    for (int frame = 1; chameleons()->IsRunning() && frame < 60; ++frame) {
        StepFrames(1);
        scales.push_back(BaseScale(chameleon));
        if (turnFrame < 0 && Shows(chameleon, color)) turnFrame = frame;
    }
    // Nine frames shrink (0.15 * 60), one holds the smallest scale and nine grow: 9 + 1 + 9 = 19.
    // Entry i belongs to frame i + 1, so the turn on frame 9 goes with scales[8].
    ASSERT_EQ(scales.size(), 19u);
    EXPECT_EQ(turnFrame, 9);
    EXPECT_FLOAT_EQ(scales[8], 0.6f);
    EXPECT_FLOAT_EQ(scales[9], 0.6f);
    // The shrink is linear from 1.0 to 0.6: four of its nine frames take off 0.4 * 4 / 9, leaving
    // about 0.822.
    EXPECT_NEAR(scales[3], 1.0f - 0.4f * 4.0f / 9.0f, 1e-4f);
    EXPECT_FLOAT_EQ(scales.back(), 1.0f);
    EXPECT_EQ(chameleon->def.color, color);
    EXPECT_FALSE(chameleons()->IsRunning());
}

TEST_F(ColorBubbleControllerTest, AChameleonAloneInItsColourFallsBackToAnyLevelColour) {
    LoadLevelJson(R"({"bubbles":[
        {"pos":{"x":0,"y":0},"kindType":1,"color":2,"tags":2048},
        {"pos":{"x":1,"y":0},"kindType":1,"color":2}],"bubbleColors":[1,2,3]})");
    manager->UpdateBubbleColorStats();
    chameleons()->ChangeColorState(Pooled<OnBoardColorBubble>({At(0, 0)}));
    // Both bubbles have colour 2, so the board offers no other one. The fallback draws from the
    // level's list, where the chameleon's own colour is a valid result too.
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"No Random Data to Pick, fall back to Random"});
    const uint8_t color = At(0, 0)->def.color;
    EXPECT_TRUE(color >= 1 && color <= 3) << int(color);
}

TEST_F(ColorBubbleControllerTest, AChameleonPoppedDuringTheShrinkIsLeftAlone) {
    LoadLevelJson(R"({"bubbles":[
        {"pos":{"x":0,"y":0},"kindType":1,"color":1,"tags":2048},
        {"pos":{"x":1,"y":0},"kindType":1,"color":1,"tags":2048},
        {"pos":{"x":2,"y":0},"kindType":1,"color":3}],"bubbleColors":[1,3]})");
    manager->UpdateBubbleColorStats();
    OnBoardBubble* kept = At(0, 0);
    OnBoardBubble* popped = At(1, 0);
    chameleons()->ChangeColorState(Pooled<OnBoardColorBubble>({kept, popped}));
    StepFrames(3);
    // Three frames in, the nine-frame shrink is still running, so the controller reaches the
    // picture change with one of its bubbles already without a view.
    manager->RemoveBubbleFromBoard(*popped, false);
    manager->DestroyBubbleView(*popped);
    StepFrames(30);
    EXPECT_FALSE(chameleons()->IsRunning());
    EXPECT_EQ(popped->bubbleView, nullptr);
    // Colour 3 is the only other colour on the board, so the result is exact here and not one of
    // several.
    EXPECT_TRUE(Shows(kept, 3));
    EXPECT_FLOAT_EQ(BaseScale(kept), 1.0f);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
