/*
 * Checks how anchors, pivot, offsets and size place a rectangle, and how a canvas maps its units
 * to the screen or to a camera's view. Tests build small parent and child trees, change one of
 * them, and compare local positions or world corners with values worked out by hand. Several move
 * a child's transform directly and then resize the parent, because the anchored position must take
 * in such a move and keep it through the next layout.
 */
#include <cmath>
#include <functional>
#include <string>

#include "UiFixture.h"

using namespace Engine;

namespace {

using RectTransformTest = UiFixture;

// Compares x and y only and ignores depth. The tolerance is a thousandth of a pixel in the tests
// that measure corners on screen.
void ExpectCorner(Vector3 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(RectTransformTest, TheRootCanvasCoversTheScreenInReferenceUnits) {
    auto* rt = canvas->GetComponent<RectTransform>();
    Vector3 c[4];
    rt->GetWorldCorners(c);
    // The screen is 540 by 960, half the 1080 by 1920 reference in both directions, so a unit is
    // half a pixel.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(rt->rect().width, 1080.0f);
    EXPECT_FLOAT_EQ(rt->rect().height, 1920.0f);
    // Corner 0 is the lower left and corner 2 the upper right. Corners 1 and 3 are the upper left
    // and lower right.
    ExpectCorner(c[0], {0, 0});
    ExpectCorner(c[2], {540, 960});
}

TEST_F(RectTransformTest, AnchorsPivotSizeAndPositionPlaceTheCorners) {
    RectPlacement p;
    p.anchorMin = p.anchorMax = {1, 1};
    p.pivot = {1, 1};
    p.anchoredPosition = {-20, -40};
    p.sizeDelta = {200, 100};
    RectTransform* rt = UIBuilder::CreateRect("TopRight", root(), p);
    Vector3 c[4];
    rt->GetWorldCorners(c);
    // Pivot at (520, 920) units from the centre, half a pixel per unit, centre at (270, 480).
    ExpectCorner(c[0], {430, 890});
    // The pivot is the rectangle's own top right corner, at 270 + 260 = 530 and 480 + 460 = 940 on
    // screen. The 200 by 100 units take 100 by 50 pixels to the left of it and below.
    ExpectCorner(c[1], {430, 940});
    ExpectCorner(c[2], {530, 940});
    ExpectCorner(c[3], {530, 890});
    // The local rectangle is measured from the pivot, so with the pivot at the top right it lies
    // wholly on the negative side.
    EXPECT_EQ(rt->rect(), Rect(-200, -100, 200, 100));
}

TEST_F(RectTransformTest, OffsetsStretchARectangleInsideItsParent) {
    RectTransform* parent = UIBuilder::CreateRect("Parent", root(), RectPlacement::Centered({}, {400, 300}));
    RectTransform* child = UIBuilder::CreateRect("Child", &parent->transform(), RectPlacement::Fill());
    // The anchors are the parent's corners, so the offsets act as margins: 400 - 10 - 30 leaves a
    // width of 360 and 300 - 20 - 40 a height of 240.
    child->setOffsetMin({10, 20});
    child->setOffsetMax({-30, -40});
    EXPECT_FLOAT_EQ(child->rect().width, 360.0f);
    EXPECT_FLOAT_EQ(child->rect().height, 240.0f);
    EXPECT_NEAR(child->offsetMin().x, 10.0f, 1e-4f);
    EXPECT_NEAR(child->offsetMin().y, 20.0f, 1e-4f);
    EXPECT_NEAR(child->offsetMax().x, -30.0f, 1e-4f);
    EXPECT_NEAR(child->offsetMax().y, -40.0f, 1e-4f);
    Vector3 c[4];
    child->GetWorldCorners(c);
    // The parent's lower left corner is at (-200, -150) units from the screen's centre. Adding the
    // margin and halving gives (175, 415) in pixels.
    ExpectCorner(c[0], {270 + 0.5f * (-200 + 10), 480 + 0.5f * (-150 + 20)});
    ExpectCorner(c[2], {270 + 0.5f * (200 - 30), 480 + 0.5f * (150 - 40)});
}

TEST_F(RectTransformTest, ChildrenFollowWhenTheParentIsResized) {
    RectTransform* parent = UIBuilder::CreateRect("Parent", root(), RectPlacement::Centered({}, {400, 300}));
    RectPlacement right;
    // Anchored to the middle of the parent's right edge, 200 units from its centre, so an offset
    // of -50 puts the child at 150. Widening the parent to 600 moves that edge to 300 and the
    // child to 250, with the anchored position unchanged.
    right.anchorMin = right.anchorMax = {1, 0.5f};
    right.anchoredPosition = {-50, 0};
    RectTransform* child = UIBuilder::CreateRect("Child", &parent->transform(), right);
    EXPECT_FLOAT_EQ(child->transform().localPosition().x, 150.0f);
    parent->setSizeDelta({600, 300});
    EXPECT_FLOAT_EQ(child->transform().localPosition().x, 250.0f);
    EXPECT_FLOAT_EQ(child->anchoredPosition().x, -50.0f);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform* parent = UIBuilder::CreateRect("Parent", root(), RectPlacement::Centered({}, {400, 300}));
    RectPlacement right;
    right.anchorMin = right.anchorMax = {1, 0.5f};
    RectTransform* child = UIBuilder::CreateRect("Child", &parent->transform(), right);
    child->transform().setLocalPosition({180, 30, 0});  // as a tween would
    // The anchor is at x 200, so a local position of 180 reads back as -20.
    EXPECT_FLOAT_EQ(child->anchoredPosition().x, -20.0f);
    EXPECT_FLOAT_EQ(child->anchoredPosition().y, 30.0f);
    parent->setSizeDelta({600, 300});
    // The move must survive the layout: the edge is now at 300, and 300 - 20 gives 280.
    EXPECT_FLOAT_EQ(child->transform().localPosition().x, 280.0f);
    EXPECT_FLOAT_EQ(child->transform().localPosition().y, 30.0f);
}

// A setter's name and a call that passes the rectangle's current value back to it, which should
// change nothing.
struct OwnValueCase {
    const char* setter;
    std::function<void(RectTransform&)> giveItsOwnValue;
};

class RectOwnValueTest : public RectTransformTest, public ::testing::WithParamInterface<OwnValueCase> {};

// A setter given the value the rectangle holds leaves a move from outside (a tween's) where it is, and the
// next layout keeps it: neither lost nor counted twice.
TEST_P(RectOwnValueTest, ASetterGivenItsOwnValueKeepsAMoveFromOutside) {
    RectTransform* parent = UIBuilder::CreateRect("Parent", root(), RectPlacement::Centered({}, {400, 300}));
    RectPlacement right;
    right.anchorMin = right.anchorMax = {1, 0.5f};
    right.anchoredPosition = {-50, 0};
    RectTransform* child = UIBuilder::CreateRect("Child", &parent->transform(), right);
    // The layout had put the child at 150, and this moves it 30 further without going through the
    // rectangle's own setters.
    child->transform().setLocalPosition({180, 30, 0});
    GetParam().giveItsOwnValue(*child);
    // Losing the move would put the child back at 150, and counting it twice would give 210.
    EXPECT_FLOAT_EQ(child->transform().localPosition().x, 180.0f) << GetParam().setter;
    EXPECT_FLOAT_EQ(child->anchoredPosition().x, -20.0f) << GetParam().setter;
    EXPECT_FLOAT_EQ(child->anchoredPosition().y, 30.0f) << GetParam().setter;
    // The resize forces a new layout, which would expose a stored anchored position still holding
    // the old -50.
    parent->setSizeDelta({600, 300});
    EXPECT_FLOAT_EQ(child->transform().localPosition().x, 280.0f) << GetParam().setter;
    EXPECT_FLOAT_EQ(child->transform().localPosition().y, 30.0f) << GetParam().setter;
    EXPECT_FLOAT_EQ(child->anchoredPosition().x, -20.0f) << GetParam().setter;
}

// The last argument names each case after its setter. Test names must be unique and made of
// letters, digits or underscores, so a new entry's text has to be too.
INSTANTIATE_TEST_SUITE_P(
    Setters, RectOwnValueTest,
    ::testing::Values(OwnValueCase{"anchorMin", [](RectTransform& r) { r.setAnchorMin(r.anchorMin()); }},
                      OwnValueCase{"anchorMax", [](RectTransform& r) { r.setAnchorMax(r.anchorMax()); }},
                      OwnValueCase{"anchors", [](RectTransform& r) { r.SetAnchors(r.anchorMin(), r.anchorMax()); }},
                      OwnValueCase{"pivot", [](RectTransform& r) { r.setPivot(r.pivot()); }},
                      OwnValueCase{"sizeDelta", [](RectTransform& r) { r.setSizeDelta(r.sizeDelta()); }}),
    [](const ::testing::TestParamInfo<OwnValueCase>& info) { return std::string(info.param.setter); });

TEST_F(RectTransformTest, SetSizeWorksUnderStretchedAnchors) {
    RectTransform* parent = UIBuilder::CreateRect("Parent", root(), RectPlacement::Centered({}, {400, 300}));
    RectTransform* child = UIBuilder::CreateRect("Child", &parent->transform(), RectPlacement::Fill());
    // SetSize takes the final size, whatever the anchors span. They stretch over 400 units here,
    // so sizeDelta must become 100 - 400 = -300. Assigning 100 to sizeDelta directly would have
    // made the child 500 wide.
    child->SetSize({100, 50});
    EXPECT_FLOAT_EQ(child->rect().width, 100.0f);
    EXPECT_FLOAT_EQ(child->rect().height, 50.0f);
    EXPECT_FLOAT_EQ(child->sizeDelta().x, -300.0f);
}

// A screen size, the weight between width (0) and height (1), and the scale that should result.
struct ScaleCase {
    int width, height;
    float match;
    float expected;
};

class CanvasScaleTest : public ::testing::TestWithParam<ScaleCase> {
protected:
    // Each case starts the runtime with its own screen size, so it has to be shut down before the
    // next one starts it again.
    void TearDown() override { Runtime::Shutdown(); }
};

TEST_P(CanvasScaleTest, BlendsTheWidthAndHeightRatios) {
    const ScaleCase& c = GetParam();
    RuntimeOptions options;
    options.width = c.width;
    options.height = c.height;
    Runtime::Init(options);
    Canvas* canvas = UIBuilder::CreateCanvas("Canvas", nullptr, "Default", 0);
    // Set after the canvas exists, so the scale has to follow a later change of the weight.
    canvas->setMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f);
    auto* rt = canvas->GetComponent<RectTransform>();
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Whatever the scale, the canvas must still reach exactly to the screen's upper right corner.
    EXPECT_NEAR(corners[2].x, static_cast<float>(c.width), 1e-3f);
    EXPECT_NEAR(corners[2].y, static_cast<float>(c.height), 1e-3f);
}

// A 1080 by 1080 screen has a width ratio of 1 and a height ratio of 1080 / 1920 = 0.5625. Halfway
// between them the result is the geometric mean, 0.75, not the average, 0.78125. At 540 by 960
// both ratios are 0.5, so the weight makes no difference.
INSTANTIATE_TEST_SUITE_P(Resolutions, CanvasScaleTest,
                         ::testing::Values(ScaleCase{1080, 1920, 0.5f, 1.0f}, ScaleCase{540, 960, 0.0f, 0.5f},
                                           ScaleCase{540, 960, 1.0f, 0.5f}, ScaleCase{1080, 1080, 0.0f, 1.0f},
                                           ScaleCase{1080, 1080, 1.0f, 0.5625f},
                                           ScaleCase{1080, 1080, 0.5f, 0.75f}));

TEST_F(RectTransformTest, ACanvasOnACameraLivesInThatCamerasWorldView) {
    int dummy = 0;
    auto* camera = reinterpret_cast<Camera*>(&dummy);  // only its identity matters here
    bool rendering = true;
    // The provider fills in the camera's world rectangle, and its return value says whether that
    // camera is rendering. It reads the flag by reference, so the test can change the answer
    // later.
    Canvas::SetCameraViewProvider([&](const Camera& c, Rect& view) {
        if (&c != camera) return false;
        view = {-2.7f, -4.8f, 5.4f, 9.6f};
        return rendering;
    });
    canvas->setRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->setWorldCamera(camera);
    // The canvas's 1080 by 1920 units map onto a view of 5.4 by 9.6, so a unit is 0.005. The
    // centre lands at (1.35, 2.4) with half sizes of the same amounts, which makes the rectangle
    // the view's upper right quarter, from (0, 0) to (2.7, 4.8).
    RectTransform* rt = UIBuilder::CreateRect("Quarter", root(), RectPlacement::Centered({270, 480}, {540, 960}));
    Vector3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 0.0f, 1e-4f);
    EXPECT_NEAR(c[0].y, 0.0f, 1e-4f);
    EXPECT_NEAR(c[2].x, 2.7f, 1e-4f);
    EXPECT_NEAR(c[2].y, 4.8f, 1e-4f);
    EXPECT_TRUE(canvas->IsRendering());
    // No frame runs in between, so IsRendering has to ask the provider again instead of keeping
    // its earlier answer.
    rendering = false;
    EXPECT_FALSE(canvas->IsRendering());
}

}  // namespace
