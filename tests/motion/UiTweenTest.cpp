/*
 * Tweens real UI parts, an image, a canvas group and a rectangle, and checks their values frame by
 * frame. The first two frames run with the time scale at zero, so only the unscaled group fade
 * advances; after that the scaled tweens begin from their start. The fixture makes a fresh canvas
 * for each test and clears the camera view provider before the base teardown.
 */
#include <gtest/gtest.h>

#include "MotionFixture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"

using namespace Engine;

namespace {

class UiTweenTest : public MotionTest {
protected:
    void SetUp() override {
        MotionTest::SetUp();
        canvas = UIBuilder::CreateCanvas("Canvas", nullptr, "UI", 0);
    }
    void TearDown() override {
        Canvas::SetCameraViewProvider(nullptr);
        MotionTest::TearDown();
    }
    Canvas* canvas = nullptr;
};

TEST_F(UiTweenTest, ImagesGroupsAndRectanglesTween) {
    Image* bar = UIBuilder::CreateImage("Bar", &canvas->transform(), RectPlacement::Centered({0, 0}, {100, 20}),
                                        Color(1, 1, 1, 0));
    bar->setFillAmount(0.0f);
    auto* rect = bar->GetComponent<RectTransform>();
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->setAlpha(0.0f);

    Tweens::Fade(*bar, 1.0f, 0.2f).SetEase(Ease::Linear);
    Tweens::Fill(*bar, 0.5f, 0.2f).SetEase(Ease::Linear);
    Tweens::Fade(*group, 1.0f, 0.15f).SetUnscaled();
    Tween slide = Tweens::AnchorPos(*rect, {0, -500}, 0.25f).SetEase(Ease::InQuad);
    Time::setTimeScale(0.0f);
    Frames(2);
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    Time::setTimeScale(1.0f);
    Frames(1);
    EXPECT_NEAR(bar->color().a, 0.5f, 1e-4f);
    EXPECT_NEAR(bar->fillAmount(), 0.25f, 1e-4f);
    // 0.1 s of 0.25 s is 0.4, in-quad 0.16, and 0.16 of -500 is -80.
    EXPECT_NEAR(rect->anchoredPosition().y, -80.0f, 1e-3f);
    EXPECT_TRUE(Tweens::IsTweening(rect));
    Frames(1);
    EXPECT_EQ(bar->color().a, 1.0f);
    EXPECT_EQ(bar->fillAmount(), 0.5f);
    // The slide lasts 0.25 s and so needs a third frame.
    EXPECT_TRUE(slide.IsActive());
    Frames(1);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0, -500));
    EXPECT_FALSE(Tweens::IsTweening(rect));
}

}  // namespace
