/*
 * Draws canvases into real frames and checks the resulting pixels. A test builds its scene on the
 * fixture's canvas, renders a frame, and samples colours at screen points, where 540 by 960 pixels
 * show 1080 by 1920 canvas units and y grows upwards. The later tests use a texture that counts
 * how often its pixels are made, which tells a picture that was skipped from one that was drawn
 * and then painted over. Changes must be made before the frame they are meant to show in.
 */
#include <SDL.h>

#include "support/RenderedFrame.h"
#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasSystem.h"

#include <functional>

using namespace Engine;
using Testing::RenderedFrame;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
// Colour channels run from 0 to 1, so this is about five steps of an 8-bit channel, enough room
// for rounding in blending and tinting.
constexpr float kTolerance = 0.02f;

class CanvasDrawTest : public UiFixture {
protected:
    // Adds the image as the last child of the canvas, so a second call on the same canvas covers
    // the first one's picture.
    Image* FullScreen(Canvas* on, Color color) {
        return UIBuilder::CreateImage("Image", &on->transform(), RectPlacement::Fill(), color);
    }
    // Renders a new frame on each call, so a test can change the scene and call it again to see
    // the effect. It uses EXPECT because the ASSERT macros return without a value and do not
    // compile in a function that returns one.
    Color Centre() {
        RenderedFrame frame;
        EXPECT_TRUE(frame.ok());
        return frame.AtScreen({270, 480});
    }
};

// At half a pixel per unit, 200 by 100 units become 100 by 50 pixels around (270, 480), which puts
// the lower left corner at (220, 455). The count proves the rectangle has no holes, and the
// bounds, searched over the whole screen, prove no red lies outside it.
TEST_F(CanvasDrawTest, APlainImageFillsItsRectangleAndNothingElse) {
    Image* image = UIBuilder::CreateImage("Red", root(), RectPlacement::Centered({}, {200, 100}), kRed);
    RenderedFrame frame;
    ASSERT_TRUE(frame.ok());
    Rect r = ScreenRect(image->rectTransform());
    EXPECT_EQ(r, Rect(220, 455, 100, 50));
    EXPECT_EQ(frame.CountNear(r, kRed, kTolerance), 100 * 50);
    EXPECT_EQ(frame.BoundsOf({0, 0, 540, 960}, kRed, kTolerance), r);
}

// Both canvases fill the screen, so the centre shows whichever is drawn last. Red wins with order
// 5 against 1, loses against 10, and wins again through its layer although its order is still the
// lower one.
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

// The nested canvas has order 20, above blue's 10, yet blue covers it at first because the nested
// canvas is sorted with its parent at order 0. Its own order counts only once the override is on.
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
    // Enabled again first, so the second check depends on the inactive canvas object alone.
    image->setEnabled(true);
    canvas->gameObject()->SetActive(false);
    EXPECT_TRUE(RenderedFrame::Near(Centre(), kClear, kTolerance));
}

// White over a background without red makes the red channel equal to the final alpha. The outer
// group gives 0.5, the image's own group halves that to 0.25, and the image's colour alpha halves
// it again to 0.125.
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

// One way of filling, with a point just inside the filled share and one that must stay clear.
struct FillCase {
    Image::FillMethod method;
    int origin;
    float amount;
    Vector2 filledPoint;  // screen points, the image covers the whole screen
    Vector2 emptyPoint;
};

class ImageFillTest : public CanvasDrawTest, public ::testing::WithParamInterface<FillCase> {};

// The type is set to Filled along with method, origin and amount, and the two sample points then
// tell which side of the boundary was painted.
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

// A quarter of the 540 pixel width is 135, so filling from the left ends between the samples at
// 120 and 150, and filling from the right ends at 405, between 390 and 420. The vertical halves
// meet at 480. Radial origin 2 starts at the top and origin 0 at the bottom, from where half a
// turn clockwise covers the left side.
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
    // The left eight columns are red and the right eight green, so a sample on either side shows
    // whether the picture was stretched over the full width.
    auto texture = Engine::Texture::Create(16, 8, [](int x, int) { return x < 8 ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1); });
    std::shared_ptr<Sprite> sprite = Sprite::Create(texture, Rect(0, 0, 16, 8), {0.5f, 0.5f}, 100.0f, "Halves");
    Image* image = UIBuilder::CreateImage("Sprite", root(), RectPlacement::Centered({}, {400, 200}), kWhite);
    image->setSprite(sprite);
    {
        RenderedFrame frame;
        // The image covers x from 170 to 370 and y from 430 to 530 on screen. The first two points
        // fall in its left and right halves, and the third lies ten pixels above its top edge.
        EXPECT_TRUE(RenderedFrame::Near(frame.AtScreen({200, 480}), kRed, kTolerance));
        EXPECT_TRUE(RenderedFrame::Near(frame.AtScreen({340, 480}), kGreen, kTolerance));
        EXPECT_TRUE(RenderedFrame::Near(frame.AtScreen({270, 540}), kClear, kTolerance));
    }
    // The tint multiplies the sprite's colour, so full red comes out as 0.5.
    image->setColor({0.5f, 0.5f, 0.5f, 1.0f});
    RenderedFrame frame;
    EXPECT_NEAR(frame.AtScreen({200, 480}).r, 0.5f, kTolerance);
    // The native size here is one canvas unit per texture pixel, replacing the 400 by 200 set
    // before.
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(16, 8));
}

// A failed load must return null and log exactly one error that names the path, so a caller can
// carry on and the cause can still be found.
TEST_F(CanvasDrawTest, AMissingSpriteFileIsLoggedAndGivesNothing) {
    LogCapture log;
    EXPECT_EQ(Sprite::Load("/nonexistent/picture.png"), nullptr);
    ASSERT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.ContainsFragment("/nonexistent/picture.png"));
}

TEST_F(CanvasDrawTest, TheCanvasDrawsAboveWorldDrawHooks) {
    FullScreen(canvas, kRed);
    // The hook clears the whole target to blue, wiping whatever was drawn before it. Red at the
    // centre therefore proves that the canvas is drawn after the hook, even one with an order as
    // high as 999.
    ListenerId world = Display::AddDrawHook(999, [](SDL_Renderer* r) {
        SDL_SetRenderDrawColor(r, 0, 0, 255, 255);
        SDL_RenderClear(r);
    });
    EXPECT_TRUE(RenderedFrame::Near(Centre(), kRed, kTolerance));
    Display::RemoveDrawHook(world);
}

// Drawing the canvases outside a drawn frame (as a benchmark does) draws the graphics there are now: with no
// frame drawn before it, it once drew an empty list.
TEST_F(CanvasDrawTest, DrawingOutsideADrawnFrameDrawsTheGraphicsThereAreNow) {
    SDL_Renderer* renderer = Display::renderer();
    ASSERT_NE(renderer, nullptr);
    // Clears to black, draws the canvases directly and reads back one pixel, without going through
    // a rendered frame. RGBA32 stores the bytes as red, green, blue, alpha on either byte order,
    // and the last argument is the row pitch, four bytes for one pixel.
    auto drawnCentre = [renderer] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        CanvasSystem::Draw(renderer);
        Uint8 rgba[4] = {};
        const SDL_Rect centre{270, 480, 1, 1};
        SDL_RenderReadPixels(renderer, &centre, SDL_PIXELFORMAT_RGBA32, rgba, 4);
        return Color(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, 1.0f);
    };
    FullScreen(canvas, kRed);
    EXPECT_TRUE(RenderedFrame::Near(drawnCentre(), kRed, kTolerance));
    // The new image lies over the red one, so an outdated list of graphics would still show red
    // here.
    FullScreen(canvas, kGreen);
    EXPECT_TRUE(RenderedFrame::Near(drawnCentre(), kGreen, kTolerance));
    // A drawn frame in between changes nothing.
    EXPECT_TRUE(RenderedFrame::Near(Centre(), kGreen, kTolerance));
    FullScreen(canvas, kBlue);
    EXPECT_TRUE(RenderedFrame::Near(drawnCentre(), kBlue, kTolerance));
}

}  // namespace

namespace {
/// A picture whose pixels are made only when something draws it, and how often that happened.
struct Watched {
    // Zero means nothing has asked for the pixels yet.
    int made = 0;
    std::shared_ptr<Engine::Texture> texture;
    std::shared_ptr<Sprite> sprite;
    explicit Watched(Color color) {
        // The callback captures this, so it must not run after the object has been moved or
        // destroyed. It hands the new surface to its caller and does not free it here.
        texture = Engine::Texture::Deferred(8, 8, "watched", [this, color] {
            ++made;
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
            // Alpha is fixed at 255, so the picture is opaque whatever alpha the given colour has.
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, static_cast<Uint8>(color.r * 255), static_cast<Uint8>(color.g * 255),
                                                  static_cast<Uint8>(color.b * 255), 255));
            return s;
        });
        sprite = Sprite::Create(texture, Rect(0, 0, 8, 8), {0.5f, 0.5f}, 100.0f, "Watched");
    }
};

// One change to a full-screen fill, and whether the fill should still count as hiding everything
// below it. The text is added to failure messages to name the case.
struct CoverCase {
    const char* what;
    std::function<void(Image&)> change;
    bool covers;
};

class ScreenCoverTest : public CanvasDrawTest, public ::testing::WithParamInterface<CoverCase> {};
}  // namespace

// What lies under an opaque fill of the whole screen is not drawn at all (its pictures are never made); a fill
// that leaves a single pixel, a trace of transparency or a turn is drawn over everything as before.
TEST_P(ScreenCoverTest, AnOpaqueScreenFillHidesWhatIsBelowWithoutDrawingIt) {
    // Three graphics are stacked: the watched picture on the lower canvas, then the cover, then a
    // small mark over the cover on the top canvas. Only the cover is changed by the case.
    const CoverCase& c = GetParam();
    Watched below(kRed);
    Image* under = UIBuilder::CreateImage("Under", root(), RectPlacement::Fill(), kWhite);
    under->setSprite(below.sprite);
    Canvas* top = UIBuilder::CreateCanvas("Top", nullptr, "UI", 45);
    Image* cover = FullScreen(top, kBlue);
    Image* mark = UIBuilder::CreateImage("Mark", &top->transform(), RectPlacement::Centered({}, {100, 100}), kGreen);
    c.change(*cover);

    RenderedFrame frame;
    ASSERT_TRUE(frame.ok());
    // The pixel colour alone could not tell skipping from overpainting, but the counter can: it
    // stays 0 only when the picture below was never drawn.
    EXPECT_EQ(below.made, c.covers ? 0 : 1) << c.what;
    // The picture below comes first in drawing order and the cover second, so drawing starts at
    // index 1 when the cover hides it and at 0 otherwise.
    EXPECT_EQ(CanvasSystem::firstShown(), c.covers ? 1u : 0u) << c.what;
    // The mark lies above the cover and must show in both outcomes, so skipping may not reach past
    // the cover.
    EXPECT_TRUE(RenderedFrame::Near(frame.AtScreen({270, 480}), kGreen, kTolerance)) << c.what;
    // The corners: the cover where it reaches, else what is below.
    if (c.covers) EXPECT_TRUE(RenderedFrame::Near(frame.AtScreen({539.5f, 959.5f}), kBlue, kTolerance)) << c.what;
    EXPECT_NE(mark, nullptr);
}

// Reaching beyond the screen still covers it. The partial fill case changes only the type and
// leaves the amount alone, so the Filled type by itself rules a cover out, just as having a sprite
// does without its pixels being examined.
INSTANTIATE_TEST_SUITE_P(
    Covers, ScreenCoverTest,
    ::testing::Values(
        CoverCase{"an opaque plain fill of the screen", [](Image&) {}, true},
        CoverCase{"a fill a little larger than the screen",
                  [](Image& i) { i.rectTransform()->SetSize(i.rectTransform()->rect().size() + Vector2{40, 40}); }, true},
        CoverCase{"a fill one pixel short of the right edge",
                  [](Image& i) {
                      // With the anchor at the parent's top right corner, offsetMax is measured
                      // from that corner, and -2 pulls in the right edge while the top stays.
                      i.rectTransform()->setAnchorMax({1, 1});
                      i.rectTransform()->setOffsetMax({-2, 0});  // two canvas units: one pixel
                  },
                  false},
        CoverCase{"a fill that is not quite opaque", [](Image& i) { i.setColor({0, 0, 1, 0.99f}); }, false},
        CoverCase{"a fill in part", [](Image& i) { i.setType(Image::Type::Filled); }, false},
        CoverCase{"a sprite, which may have clear pixels", [](Image& i) { i.setSprite(Sprite::Square()); }, false},
        CoverCase{"a turned fill", [](Image& i) { i.transform().setLocalRotationZ(10.0f); }, false},
        CoverCase{"a disabled fill", [](Image& i) { i.setEnabled(false); }, false}));

TEST_F(CanvasDrawTest, AnOpaqueScreenFillHidesTheWorldCamerasToo) {
    auto* object = GameObject::Create("Camera");
    object->transform().setPosition({0, 0, -10});
    auto* camera = object->AddComponent<Camera>();
    camera->setOrthographicSize(5.0f);
    Watched below(kRed);
    auto* square = GameObject::Create("Square")->AddComponent<SpriteRenderer>();
    square->setSprite(below.sprite);
    square->setSize({4, 4});
    {
        // Without a cover the square must be drawn, which shows that the camera really sees it and
        // gives meaning to the zero expected later.
        RenderedFrame frame;
        EXPECT_EQ(below.made, 1);
        EXPECT_TRUE(RenderedFrame::Near(frame.AtScreen({270, 480}), kRed, kTolerance));
    }
    // The first picture has already been made once, so a new one with its counter at 0 is needed
    // to detect drawing in the second frame.
    Watched again(kRed);
    square->setSprite(again.sprite);
    FullScreen(canvas, kBlue);
    RenderedFrame frame;
    EXPECT_EQ(again.made, 0);
    EXPECT_TRUE(RenderedFrame::Near(frame.AtScreen({270, 480}), kBlue, kTolerance));
}
