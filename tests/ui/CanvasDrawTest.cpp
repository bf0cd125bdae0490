#include <SDL.h>

#include "support/RenderedFrame.h"
#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace Engine;
using Testing::RenderedFrame;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr float kTolerance = 0.02f;

class CanvasDrawTest : public UiFixture {
protected:
    Image* FullScreen(Canvas* on, Color color) {
        return UIBuilder::CreateImage("Image", &on->transform(), RectPlacement::Fill(), color);
    }
    Color Centre() {
        RenderedFrame frame;
        EXPECT_TRUE(frame.ok());
        return frame.AtScreen({270, 480});
    }
};

TEST_F(CanvasDrawTest, APlainImageFillsItsRectangleAndNothingElse) {
    Image* image = UIBuilder::CreateImage("Red", root(), RectPlacement::Centered({}, {200, 100}), kRed);
    RenderedFrame frame;
    ASSERT_TRUE(frame.ok());
    Rect r = ScreenRect(image->rectTransform());
    EXPECT_EQ(r, Rect(220, 455, 100, 50));
    EXPECT_EQ(frame.CountNear(r, kRed, kTolerance), 100 * 50);
    EXPECT_EQ(frame.BoundsOf({0, 0, 540, 960}, kRed, kTolerance), r);
}

TEST_F(CanvasDrawTest, CanvasesSortByLayerThenOrder) {
    Canvas* red = canvas;
    red->setSortingOrder(5);
    FullScreen(red, kRed);
    Canvas* blue = UIBuilder::CreateCanvas("Blue", nullptr, "Default", 1);
    FullScreen(blue, kBlue);
    EXPECT_TRUE(RenderedFrame::Near(Centre(), kRed, kTolerance));
    blue->setSortingOrder(10);
    EXPECT_TRUE(RenderedFrame::Near(Centre(), kBlue, kTolerance));
    red->setSortingLayerName("UI");  // a higher layer wins whatever the order
    EXPECT_TRUE(RenderedFrame::Near(Centre(), kRed, kTolerance));
}

TEST_F(CanvasDrawTest, ANestedCanvasDrawsWithItsParentUnlessItOverridesTheSorting) {
    canvas->setSortingOrder(0);
    Canvas* blue = UIBuilder::CreateCanvas("Blue", nullptr, "Default", 10);
    FullScreen(blue, kBlue);
    Canvas* nested = UIBuilder::CreateCanvas("Nested", root(), "Default", 20);
    FullScreen(nested, kRed);
    EXPECT_TRUE(RenderedFrame::Near(Centre(), kBlue, kTolerance));
    nested->setOverrideSorting(true);
    EXPECT_TRUE(RenderedFrame::Near(Centre(), kRed, kTolerance));
    nested->setEnabled(false);  // a disabled canvas hides what it holds
    EXPECT_TRUE(RenderedFrame::Near(Centre(), kBlue, kTolerance));
}

TEST_F(CanvasDrawTest, InactiveObjectsAndDisabledGraphicsAreNotDrawn) {
    Image* image = FullScreen(canvas, kRed);
    image->setEnabled(false);
    EXPECT_TRUE(RenderedFrame::Near(Centre(), kClear, kTolerance));
    image->setEnabled(true);
    canvas->gameObject()->SetActive(false);
    EXPECT_TRUE(RenderedFrame::Near(Centre(), kClear, kTolerance));
}

TEST_F(CanvasDrawTest, CanvasGroupsMultiplyTheirAlpha) {
    RectTransform* outer = UIBuilder::CreateRect("Outer", root(), RectPlacement::Fill());
    auto* outerGroup = outer->gameObject()->AddComponent<CanvasGroup>();
    outerGroup->setAlpha(0.5f);
    Image* image = FullScreen(canvas, kWhite);
    image->transform().SetParent(&outer->transform(), false);
    EXPECT_NEAR(Centre().r, 0.5f, kTolerance);
    image->gameObject()->AddComponent<CanvasGroup>()->setAlpha(0.5f);
    EXPECT_NEAR(Centre().r, 0.25f, kTolerance);
    image->setColor({1, 1, 1, 0.5f});
    EXPECT_NEAR(Centre().r, 0.125f, kTolerance);
}

struct FillCase {
    Image::FillMethod method;
    int origin;
    float amount;
    Vector2 filledPoint;  // screen points, the image covers the whole screen
    Vector2 emptyPoint;
};

class ImageFillTest : public CanvasDrawTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFillTest, FillsOnlyItsShare) {
    const FillCase& c = GetParam();
    Image* image = FullScreen(canvas, kGreen);
    image->setType(Image::Type::Filled);
    image->setFillMethod(c.method);
    image->setFillOrigin(c.origin);
    image->setFillAmount(c.amount);
    RenderedFrame frame;
    ASSERT_TRUE(frame.ok());
    EXPECT_TRUE(RenderedFrame::Near(frame.AtScreen(c.filledPoint), kGreen, kTolerance));
    EXPECT_TRUE(RenderedFrame::Near(frame.AtScreen(c.emptyPoint), kClear, kTolerance));
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ImageFillTest,
    ::testing::Values(FillCase{Image::FillMethod::Horizontal, 0, 0.25f, {120, 480}, {150, 480}},
                      FillCase{Image::FillMethod::Horizontal, 1, 0.25f, {420, 480}, {390, 480}},
                      FillCase{Image::FillMethod::Vertical, 0, 0.5f, {270, 470}, {270, 490}},
                      FillCase{Image::FillMethod::Vertical, 1, 0.5f, {270, 490}, {270, 470}},
                      // From twelve o'clock clockwise a quarter: the upper right quarter.
                      FillCase{Image::FillMethod::Radial360, 2, 0.25f, {400, 700}, {140, 700}},
                      FillCase{Image::FillMethod::Radial360, 2, 0.25f, {400, 700}, {400, 260}},
                      FillCase{Image::FillMethod::Radial360, 0, 0.5f, {140, 700}, {400, 700}}));

TEST_F(CanvasDrawTest, ASpriteIsStretchedOverTheRectangleAndTinted) {
    auto texture = Engine::Texture::Create(16, 8, [](int x, int) { return x < 8 ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1); });
    std::shared_ptr<Sprite> sprite = Sprite::Create(texture, Rect(0, 0, 16, 8), {0.5f, 0.5f}, 100.0f, "Halves");
    Image* image = UIBuilder::CreateImage("Sprite", root(), RectPlacement::Centered({}, {400, 200}), kWhite);
    image->setSprite(sprite);
    {
        RenderedFrame frame;
        EXPECT_TRUE(RenderedFrame::Near(frame.AtScreen({200, 480}), kRed, kTolerance));
        EXPECT_TRUE(RenderedFrame::Near(frame.AtScreen({340, 480}), kGreen, kTolerance));
        EXPECT_TRUE(RenderedFrame::Near(frame.AtScreen({270, 540}), kClear, kTolerance));
    }
    image->setColor({0.5f, 0.5f, 0.5f, 1.0f});
    RenderedFrame frame;
    EXPECT_NEAR(frame.AtScreen({200, 480}).r, 0.5f, kTolerance);
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(16, 8));
}

TEST_F(CanvasDrawTest, AMissingSpriteFileIsLoggedAndGivesNothing) {
    LogCapture log;
    EXPECT_EQ(Sprite::Load("/nonexistent/picture.png"), nullptr);
    ASSERT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.ContainsFragment("/nonexistent/picture.png"));
}

TEST_F(CanvasDrawTest, TheCanvasDrawsAboveWorldDrawHooks) {
    FullScreen(canvas, kRed);
    ListenerId world = Display::AddDrawHook(999, [](SDL_Renderer* r) {
        SDL_SetRenderDrawColor(r, 0, 0, 255, 255);
        SDL_RenderClear(r);
    });
    EXPECT_TRUE(RenderedFrame::Near(Centre(), kRed, kTolerance));
    Display::RemoveDrawHook(world);
}

}  // namespace
