/*
 * Draws small scenes and samples single pixels to check sorting, tinting, culling, camera order
 * and lines. Sample points lie inside or outside known overlaps, so one colour tells which object
 * won. A test that changes its scene between samples calls Redraw first. The tests on unknown
 * layers and missing images look at the log and the fallback instead of the picture.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Texture.h"

using namespace Engine;
using namespace RenderTest;

TEST_F(RenderFixture, AHigherSortingLayerDrawsOnTopWhateverTheOrder) {
    // Red covers pixels 20 to 60 across and blue 40 to 80, both 30 to 70 down, so x = 50 is the
    // overlap. The orders 50 and -50 would give red if the layer did not come first.
    Square("Red", {-1, 0}, 4, kRed, "Default", 50);
    Square("Blue", {1, 0}, 4, kBlue, "Foreground", -50);
    std::string path = folder.File("layers.png");
    ASSERT_TRUE(Display::SaveFramePng(path));

    // Read the saved file back: red alone on the left, blue over the overlap and on the right.
    auto image = Texture::Load(path);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), 100);
    ExpectColor(image->GetPixel(35, 50), kRed);
    ExpectColor(image->GetPixel(50, 50), kBlue);
    ExpectColor(image->GetPixel(65, 50), kBlue);
    ExpectColor(image->GetPixel(50, 25), kBlack);
    ExpectColor(image->GetPixel(5, 5), kBlack);
    Texture::ClearCache();
}

TEST_F(RenderFixture, WithinALayerTheOrderThenTheDepthDecide) {
    Square("Low", {0, 0}, 4, kRed, "Default", 1);
    Square("High", {1, 0}, 4, kGreen, "Default", 2);
    ExpectColor(Pixel(50, 50), kGreen);

    Redraw();
    auto* farther = Square("Farther", {-1, 0}, 4, kBlue, "Default", 2);
    // Square takes a 2D position, so the depth is set afterwards. The camera stands at z = -10,
    // which puts this square 15 away and the green one 10.
    farther->transform().setPosition({-1, 0, 5});  // behind the green one: drawn first
    ExpectColor(Pixel(50, 50), kGreen);
    // Pixel 35 is left of the green square, which starts at 40, so blue is seen over the red one
    // of order 1.
    ExpectColor(Pixel(35, 50), kBlue);
}

TEST_F(RenderFixture, ASortingGroupSortsItsChildrenAsOne) {
    auto* group = GameObject::Create("Group");
    // The child's order of 100 counts only inside the group. Against the outside square the
    // group's 0 meets 50, so green wins until the group is raised to 60.
    group->AddComponent<SortingGroup>()->setSortingOrder(0);
    Square("Inside", {0, 0}, 4, kRed, "Default", 100, &group->transform());
    Square("Outside", {1, 0}, 4, kGreen, "Default", 50);
    ExpectColor(Pixel(50, 50), kGreen);

    Redraw();
    group->GetComponent<SortingGroup>()->setSortingOrder(60);
    ExpectColor(Pixel(50, 50), kRed);

    Redraw();
    // The layer is compared before the order, so even -100 in this layer beats 50 in Default.
    group->GetComponent<SortingGroup>()->setSortingLayerName("UI");
    group->GetComponent<SortingGroup>()->setSortingOrder(-100);
    ExpectColor(Pixel(50, 50), kRed);

    Redraw();
    Destroy(group->GetComponent<SortingGroup>());
    Runtime::Frame();
    ExpectColor(Pixel(50, 50), kRed);  // back to its own order, 100 over 50
}

TEST_F(RenderFixture, TintAlphaFlipAndSizeShapeTheSprite) {
    // An image whose left half is red and right half green.
    auto texture = Texture::Create(20, 10, [](int x, int) { return x < 10 ? kRed : kGreen; });
    auto* object = GameObject::Create("Sprite");
    auto* r = object->AddComponent<SpriteRenderer>();
    // 20 by 10 texels at 10 to the unit make a sprite of 2 by 1 units. With the pivot in the
    // middle it covers pixels 40 to 60 across, red up to 50 and green after it.
    r->setSprite(Sprite::Create(texture, {0, 0, 20, 10}, {0.5f, 0.5f}, 10.0f));
    EXPECT_EQ(r->size(), Vector2(2, 1));
    ExpectColor(Pixel(45, 50), kRed);
    ExpectColor(Pixel(55, 50), kGreen);
    ExpectColor(Pixel(75, 50), kBlack);

    Redraw();
    r->setFlipX(true);
    ExpectColor(Pixel(45, 50), kGreen);
    ExpectColor(Pixel(55, 50), kRed);

    Redraw();
    // Six units reach from pixel 20 to 80, so 75 is now inside. The flip is still on, which puts
    // red on the right.
    r->setSize({6, 1});
    ExpectColor(Pixel(75, 50), kRed);

    Redraw();
    // Half of red over the black background gives 0.5 in the red channel.
    r->setColor({1, 1, 1, 0.5f});
    ExpectColor(Pixel(75, 50), {0.5f, 0, 0, 1});
}

TEST_F(RenderFixture, TheCameraDrawsOnlyTheLayersInItsCullingMask) {
    auto* hidden = Square("Cover", {0, 0}, 4, kRed);
    hidden->gameObject()->setLayer(12);
    ExpectColor(Pixel(50, 50), kRed);
    Redraw();
    // The mask has all bits set but bit 12, so just the square's layer is left out.
    camera->setCullingMask(~(1 << 12));
    ExpectColor(Pixel(50, 50), kBlack);
}

TEST_F(RenderFixture, CamerasDrawByDepthAndAreCounted) {
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    EXPECT_EQ(Camera::main(), camera);
    auto* overlayObject = GameObject::Create("Overlay Camera");
    // The overlay looks at a place 100 units away, where it sees the green square and not the red
    // one. Both cameras draw to the same surface, so each square lands in the middle of the
    // picture.
    overlayObject->transform().setPosition({100, 0, -10});
    auto* overlay = overlayObject->AddComponent<Camera>();
    overlay->setOrthographicSize(5.0f);
    // Clearing depth alone keeps the colours the main camera drew, which is why red still shows at
    // pixel 35, outside the green square's 40 to 60.
    overlay->setClearFlags(CameraClearFlags::Depth);
    overlay->setDepth(1);
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    Square("Scene", {0, 0}, 4, kRed);
    Square("Over", {100, 0}, 2, kGreen);
    ExpectColor(Pixel(50, 50), kGreen);
    ExpectColor(Pixel(35, 50), kRed);

    // Below the main camera, the overlay's drawing is cleared away.
    Redraw();
    overlay->setDepth(-1);
    ExpectColor(Pixel(50, 50), kRed);

    overlay->setEnabled(false);
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    // The camera component is enabled again below, but its object is inactive, so it stays out of
    // the count.
    overlayObject->SetActive(false);
    overlay->setEnabled(true);
    EXPECT_EQ(Camera::allCamerasCount(), 1);
}

TEST_F(RenderFixture, ScreenAndWorldPointsConvertBothWays) {
    // The view now spans -2 to 8 across and -1 to 9 up. Pixel 75 is 25 right of the middle, or 2.5
    // units, giving x = 3 + 2.5 = 5.5. The z of a screen point is the distance from the camera:
    // -10 + 10 = 0.
    camera->transform().setPosition({3, 4, -10});
    EXPECT_EQ(camera->aspect(), 1.0f);
    Vector3 world = camera->ScreenToWorldPoint({75, 50, 10});
    EXPECT_NEAR(world.x, 5.5f, 1e-5f);
    EXPECT_NEAR(world.y, 4.0f, 1e-5f);
    EXPECT_NEAR(world.z, 0.0f, 1e-5f);
    Vector3 screen = camera->WorldToScreenPoint({-2, -1, 0});
    EXPECT_NEAR(screen.x, 0.0f, 1e-4f);
    EXPECT_NEAR(screen.y, 0.0f, 1e-4f);
    Vector3 viewport = camera->WorldToViewportPoint({3, 9, 0});
    EXPECT_NEAR(viewport.x, 0.5f, 1e-5f);
    EXPECT_NEAR(viewport.y, 1.0f, 1e-5f);
    Rect view = camera->WorldView();
    EXPECT_EQ(view, Rect(-2, -1, 10, 10));
}

TEST_F(RenderFixture, HeadlessFramesDrawNothingUntilAFrameIsSaved) {
    Square("Red", {0, 0}, 4, kRed);
    Runtime::RunFrames(3);
    // The clear colour, not the camera's black, shows that not even the background was drawn in
    // the three frames.
    EXPECT_EQ(Display::ReadPixel(50, 50), Color::Clear());
    ExpectColor(Pixel(50, 50), kRed);
}

TEST_F(RenderFixture, UnknownSortingLayersAreLoggedAndFallBackToDefault) {
    LogCapture log;
    auto* r = Square("Red", {0, 0}, 4, kRed, "Foreground");
    // The renderer was on a known layer before; a bad name moves it to Default and does not leave
    // it where it was.
    r->setSortingLayerName("Nowhere");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unknown sorting layer 'Nowhere'"));
    EXPECT_EQ(r->sortingLayerName(), "Default");
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("UI"), 4);
    EXPECT_GT(SortingLayer::GetLayerValueFromName("Default+1"), SortingLayer::GetLayerValueFromName("Default"));
}

TEST_F(RenderFixture, ALineRendererDrawsItsWidthAndColours) {
    auto* object = GameObject::Create("Line");
    auto* line = object->AddComponent<LineRenderer>();
    line->setPositionCount(2);
    line->SetPosition(0, {-4, 0, 0});
    line->SetPosition(1, {4, 0, 0});
    line->setStartWidth(1.0f);
    line->setEndWidth(1.0f);
    line->setStartColor(kRed);
    line->setEndColor(kBlue);
    // The line runs from pixel 10 to 90, so 12 is about 3% of the way along and 88 about 97%. The
    // wider tolerance covers the gradient.
    ExpectColor(Pixel(12, 50), {0.95f, 0, 0.05f}, 0.05f);
    ExpectColor(Pixel(88, 50), {0.05f, 0, 0.95f}, 0.05f);
    ExpectColor(Pixel(50, 40), kBlack);
    // Half the width is added on each side, at the ends too: -4 - 0.5 = -4.5, and 8 + 1 = 9
    // across.
    EXPECT_EQ(line->bounds(), Rect(-4.5f, -0.5f, 9, 1));
}

TEST_F(RenderFixture, MissingImagesAreLoggedAndGiveNoSprite) {
    LogCapture log;
    EXPECT_EQ(Sprite::Load(folder.File("missing.png")), nullptr);
    EXPECT_TRUE(log.ContainsFragment("Cannot load texture"));
}

TEST_F(RenderFixture, AnInstantiatedTemplateDrawsAsARendererOfItsOwn) {
    auto* original = Square("Template", {-2, 0}, 2, kRed);
    // The template is switched off before copying, so the copy alone is left in the list of
    // enabled renderers. Pixel 30, where the template stands, must stay black.
    original->gameObject()->SetActive(false);
    GameObject* copy = GameObject::Instantiate(*original->gameObject());
    copy->transform().setPosition({2, 0});
    copy->GetComponent<SpriteRenderer>()->setColor(kGreen);
    copy->SetActive(true);
    EXPECT_EQ(Renderer::enabledRenderers().size(), 1u);
    ExpectColor(Pixel(70, 50), kGreen);
    ExpectColor(Pixel(30, 50), kBlack);
    EXPECT_EQ(original->color(), kRed);
}
