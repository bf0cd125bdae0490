/*
 * Checks the rectangle and bounds helpers: overlap tests, drag clamping, camera and UI bounds,
 * canvas lookup and joined renderer bounds. The first two are pure arithmetic and run from case
 * tables without a runtime. The rest use a fixture with a headless window and an overlay canvas,
 * where two canvas units make one screen pixel, so expected values switch between pixels and
 * units. Bounds are compared as centre and extents, and extents are half the size.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/GameUtility.h"
#include "core/ListPool.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"

namespace {

using Engine::Bounds;
using Engine::RectInt;
using Engine::Vector3;
using Morvu::GameUtility;

// Takes two opposite corners, the lower one first, which is easier to read in the cases than
// centre and extents.
Bounds Box(Vector3 lo, Vector3 hi) {
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

// Extents are half sizes: a box from 0 to 10 is expected as centre 5, extents 5.
void ExpectBox(const Bounds& b, Vector3 center, Vector3 extents) {
    EXPECT_FLOAT_EQ(b.center.x, center.x);
    EXPECT_FLOAT_EQ(b.center.y, center.y);
    EXPECT_FLOAT_EQ(b.center.z, center.z);
    EXPECT_FLOAT_EQ(b.extents.x, extents.x);
    EXPECT_FLOAT_EQ(b.extents.y, extents.y);
    EXPECT_FLOAT_EQ(b.extents.z, extents.z);
}

struct IntersectCase {
    const char* name;
    RectInt a, b;
    bool expected;
};

class GameUtilityIntersects : public ::testing::TestWithParam<IntersectCase> {};

TEST_P(GameUtilityIntersects, OverlapOrTouchOnBothAxes) {
    const IntersectCase& c = GetParam();
    EXPECT_EQ(GameUtility::Intersects(c.a, c.b), c.expected);
    // Swapped arguments have to give the same answer, so each case also covers the reverse order.
    EXPECT_EQ(GameUtility::Intersects(c.b, c.a), c.expected);
}

// Rectangles are x, y, width, height. Touching counts as intersecting: {0,0,2,2} ends at 2, where
// {2,0,2,2} begins. A negative size extends to the other side of the origin, so {4,4,-4,-4} covers
// 0 to 4 and overlaps, while {4,4,-2,-2} covers 2 to 4 and misses a square that ends at 1.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, GameUtilityIntersects,
    ::testing::Values(IntersectCase{"Overlapping", {0, 0, 4, 4}, {2, 2, 4, 4}, true},
                      IntersectCase{"SharedEdge", {0, 0, 2, 2}, {2, 0, 2, 2}, true},
                      IntersectCase{"SharedCorner", {0, 0, 2, 2}, {2, 2, 1, 1}, true},
                      IntersectCase{"OneUnitApart", {0, 0, 2, 2}, {3, 0, 2, 2}, false},
                      IntersectCase{"ApartVertically", {0, 0, 2, 2}, {0, 3, 2, 2}, false},
                      IntersectCase{"NegativeSizeOverlapping", {4, 4, -4, -4}, {3, 3, 2, 2}, true},
                      IntersectCase{"NegativeSizeApart", {4, 4, -2, -2}, {0, 0, 1, 1}, false},
                      IntersectCase{"Contained", {0, 0, 10, 10}, {3, 3, 1, 1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct ClampCase {
    const char* name;
    Bounds content, view;
    Vector3 delta;
    float gap;
    Vector3 expected;
};

class GameUtilityClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(GameUtilityClamp, KeepsAGapOfContentInsideTheView) {
    const ClampCase& c = GetParam();
    // ClampPointPosition changes the delta in place, so it gets a copy of the case's value.
    Vector3 delta = c.delta;
    GameUtility::ClampPointPosition(c.content, c.view, delta, c.gap);
    EXPECT_FLOAT_EQ(delta.x, c.expected.x);
    EXPECT_FLOAT_EQ(delta.y, c.expected.y);
    EXPECT_FLOAT_EQ(delta.z, c.expected.z);
}

// View [0, 10] x [0, 10]; content 30 wide ([-10, 20]) and 4 high ([3, 7]).
const Bounds kView = Box({0, 0, 0}, {10, 10, 0});
const Bounds kWide = Box({-10, 3, 0}, {20, 7, 0});

// The delta is cut so that a strip of content as wide as the gap stays in view. Dragging left, the
// content's right edge at 20 may go down to 0 + 1, so x stops at -19. Dragging right, its left
// edge at -10 may reach 10 - 1, so x stops at 19. Downward with gap 2, the top edge at 7 stops at
// 2, giving -5. Upward, the bottom edge at 3 stops at 8, giving 5. FreeDrag shows that z passes
// through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Drags, GameUtilityClamp,
    ::testing::Values(ClampCase{"FreeDrag", kWide, kView, {3, 1, 5}, 1, {3, 1, 5}},
                      ClampCase{"DragFarLeftStopsWithGapInside", kWide, kView, {-100, 0, 0}, 1, {-19, 0, 0}},
                      ClampCase{"DragFarRightStopsWithGapInside", kWide, kView, {100, 0, 0}, 1, {19, 0, 0}},
                      ClampCase{"DragDown", kWide, kView, {0, -50, 0}, 2, {0, -5, 0}},
                      ClampCase{"DragUp", kWide, kView, {0, 50, 0}, 2, {0, 5, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A headless 540 x 960 window with an overlay canvas (reference 1080 x 1920: half a pixel per unit).
class GameUtilityScene : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Init();
        canvas = Engine::UIBuilder::CreateCanvas("Canvas", nullptr, "Default", 0);
    }
    void TearDown() override { Engine::Runtime::Shutdown(); }

    Engine::Canvas* canvas = nullptr;
};

TEST_F(GameUtilityScene, CameraBoundsSpanSizeTimesAspectAroundTheCamera) {
    Engine::GameObject* object = Engine::GameObject::Create("Camera");
    object->transform().setPosition({1, 2, -10});
    auto* camera = object->AddComponent<Engine::Camera>();
    camera->setOrthographicSize(5.0f);
    camera->setRect({0, 0, 0.5f, 0.5625f});  // 270 x 540 pixels: aspect 0.5
    ASSERT_FLOAT_EQ(camera->aspect(), 0.5f);
    // Half the height is the orthographic size, 5, and half the width is 5 * 0.5 = 2.5. The centre
    // keeps the camera's z, but the depth is 0.
    ExpectBox(GameUtility::GetCameraBounds(*camera), {1, 2, -10}, {2.5f, 5, 0});
}

TEST_F(GameUtilityScene, BoundsInWorldSpanTheRectanglesWorldCornersFlat) {
    // 200 x 100 units right of the centre by 100: screen pixels 270 + 50 +- 50 and 480 +- 25.
    Engine::RectTransform* rect = Engine::UIBuilder::CreateRect(
        "Rect", &canvas->transform(), Engine::RectPlacement::Centered({100, 0}, {200, 100}));
    // Moves the rectangle to z 4 so that the expected 0 shows its depth is dropped, not merely
    // absent.
    rect->transform().setPosition({rect->transform().position().x, rect->transform().position().y, 4});
    ExpectBox(GameUtility::GetBoundsInWorld(*rect), {320, 480, 0}, {50, 25, 0});
}

TEST_F(GameUtilityScene, WorldBoundsIntoTheRectanglesLocalSpace) {
    // The rectangle sits at the screen centre (270, 480) with half a pixel per unit.
    Engine::RectTransform* rect = Engine::UIBuilder::CreateRect(
        "Rect", &canvas->transform(), Engine::RectPlacement::Centered({0, 0}, {100, 50}));
    GameUtility::GetBoundsInWorld(*rect);  // lays the canvas out
    const Bounds world = Box({271, 481, 0}, {273, 483, 0});

    // The world box has its centre at (272, 482), 2 pixels or 4 units from the rectangle's centre,
    // and its extents double from 1 to 2. Measured from the bottom-left pivot, half the
    // rectangle's size, 50 and 25, is added, which gives (54, 29). Measured from the centre pivot
    // it stays (4, 4).
    ExpectBox(GameUtility::WorldToCanvasBounds(*rect, world, {0, 0}), {54, 29, 0}, {2, 2, 0});
    ExpectBox(GameUtility::WorldToCanvasBounds(*rect, world, {0.5f, 0.5f}), {4, 4, 0}, {2, 2, 0});
    // With the rectangle's pivot at its top right, a bottom-left pivot lies a whole size further.
    rect->setPivot({1, 1});
    ExpectBox(GameUtility::WorldToCanvasBounds(*rect, world, {1, 1}), {4, 4, 0}, {2, 2, 0});
    // The top right corner now sits at the screen centre. From there the box is at (4, 4), and
    // from the bottom left the full size of 100 x 50 is added: (104, 54).
    ExpectBox(GameUtility::WorldToCanvasBounds(*rect, world, {0, 0}), {104, 54, 0}, {2, 2, 0});
}

// The search begins at the given transform itself, so a canvas finds itself. With true as second
// argument it goes on to the outermost canvas. An object outside any canvas gives null in both
// modes.
TEST_F(GameUtilityScene, CanvasIsTheNearestAboveOrItsRoot) {
    Engine::Canvas* inner = Engine::UIBuilder::CreateCanvas("Inner", &canvas->transform(), "Default", 1);
    Engine::RectTransform* rect =
        Engine::UIBuilder::CreateRect("Rect", &inner->transform(), Engine::RectPlacement::Fill());
    Engine::GameObject* loose = Engine::GameObject::Create("Loose");

    EXPECT_EQ(GameUtility::GetCanvas(rect->transform()), inner);
    EXPECT_EQ(GameUtility::GetCanvas(rect->transform(), true), canvas);
    EXPECT_EQ(GameUtility::GetCanvas(inner->transform()), inner);
    EXPECT_EQ(GameUtility::GetCanvas(canvas->transform(), true), canvas);
    EXPECT_EQ(GameUtility::GetCanvas(loose->transform()), nullptr);
    EXPECT_EQ(GameUtility::GetCanvas(loose->transform(), true), nullptr);
}

/// A renderer that covers a fixed world rectangle.
class BoxRenderer : public Engine::Renderer {
public:
    explicit BoxRenderer(Engine::Rect bounds) : m_bounds(bounds) {}
    void Draw(const Engine::RenderContext&) override {}

protected:
    // Gives a flat rectangle without depth and ignores the transform's x and y; the z in the
    // joined bounds below comes from the object's position.
    Engine::Rect ComputeBounds() const override { return m_bounds; }

private:
    Engine::Rect m_bounds;
};

TEST_F(GameUtilityScene, BoundsJoinTheRenderersOfTheActiveObjectsBelow) {
    Engine::GameObject* root = Engine::GameObject::Create("Root");
    root->AddComponent<BoxRenderer>(Engine::Rect(0, 0, 1, 1));
    Engine::GameObject* child = Engine::GameObject::Create("Child", &root->transform());
    child->transform().setPosition({0, 0, 2});
    // Covers x 2 to 3 and y -1 to 0.5 at z 2. Joined with the root's unit square at z 0, that
    // spans x 0 to 3, y -1 to 1 and z 0 to 2, hence centre (1.5, 0, 1) and extents (1.5, 1, 1).
    child->AddComponent<BoxRenderer>(Engine::Rect(2, -1, 1, 1.5f));
    Engine::GameObject* hidden = Engine::GameObject::Create("Hidden", &root->transform());
    // Placed far away, so that wrongly counting the inactive object would push the bounds out to
    // 60.
    hidden->AddComponent<BoxRenderer>(Engine::Rect(50, 50, 10, 10));
    hidden->SetActive(false);

    const std::optional<Bounds> bounds = GameUtility::GetBounds(root->transform());
    ASSERT_TRUE(bounds.has_value());
    ExpectBox(*bounds, {1.5f, 0, 1}, {1.5f, 1, 1});
    // The renderer list borrowed from the pool has to be back once GetBounds returns.
    EXPECT_EQ(Morvu::ListPool<Engine::Renderer*>::s_ListPool().countActive(), 0);
}

// Two ways to find nothing: no renderer in the tree, and a renderer on an inactive object. Both
// give no value instead of an empty box at the origin, which a caller could take for a real
// position.
TEST_F(GameUtilityScene, BoundsOfAnObjectWithoutActiveRenderersHaveNoValue) {
    Engine::GameObject* empty = Engine::GameObject::Create("Empty");
    Engine::GameObject::Create("Plain", &empty->transform());
    EXPECT_FALSE(GameUtility::GetBounds(empty->transform()).has_value());
    Engine::GameObject* holder = Engine::GameObject::Create("Holder");
    Engine::GameObject* off = Engine::GameObject::Create("Off", &holder->transform());
    off->AddComponent<BoxRenderer>(Engine::Rect(0, 0, 1, 1));
    off->SetActive(false);
    EXPECT_FALSE(GameUtility::GetBounds(holder->transform()).has_value());
}

}  // namespace
