#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/GameUtility.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"

namespace {

using Engine::Bounds;
using Engine::RectInt;
using Engine::Vector3;
using Morvu::GameUtility;

Bounds Box(Vector3 lo, Vector3 hi) {
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

void ExpectBox(const Bounds& b, Vector3 center, Vector3 extents) {
    EXPECT_FLOAT_EQ(b.center.x, center.x);
    EXPECT_FLOAT_EQ(b.center.y, center.y);
    EXPECT_FLOAT_EQ(b.center.z, center.z);
    EXPECT_FLOAT_EQ(b.extents.x, extents.x);
    EXPECT_FLOAT_EQ(b.extents.y, extents.y);
    EXPECT_FLOAT_EQ(b.extents.z, extents.z);
}

TEST(GameUtility, CameraBoundsSpanSizeTimesAspectAroundTheCamera) {
    ExpectBox(GameUtility::GetCameraBounds({1, 2, -10}, 5.0f, 0.5f), {1, 2, -10}, {2.5f, 5, 0});
}

TEST(GameUtility, BoundsInWorldSpanBottomLeftToTopRightFlat) {
    const std::array<Vector3, 4> corners{Vector3{-1, 2, 4}, Vector3{-1, 6, 4}, Vector3{3, 6, 4}, Vector3{3, 2, 4}};
    ExpectBox(GameUtility::GetBoundsInWorld(corners), {1, 4, 0}, {2, 2, 0});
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
    EXPECT_EQ(GameUtility::Intersects(c.b, c.a), c.expected);
}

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
    Vector3 delta = c.delta;
    GameUtility::ClampPointPosition(c.content, c.view, delta, c.gap);
    EXPECT_FLOAT_EQ(delta.x, c.expected.x);
    EXPECT_FLOAT_EQ(delta.y, c.expected.y);
    EXPECT_FLOAT_EQ(delta.z, c.expected.z);
}

// View [0, 10] x [0, 10]; content 30 wide ([-10, 20]) and 4 high ([3, 7]).
const Bounds kView = Box({0, 0, 0}, {10, 10, 0});
const Bounds kWide = Box({-10, 3, 0}, {20, 7, 0});

INSTANTIATE_TEST_SUITE_P(
    Drags, GameUtilityClamp,
    ::testing::Values(ClampCase{"FreeDrag", kWide, kView, {3, 1, 5}, 1, {3, 1, 5}},
                      ClampCase{"DragFarLeftStopsWithGapInside", kWide, kView, {-100, 0, 0}, 1, {-19, 0, 0}},
                      ClampCase{"DragFarRightStopsWithGapInside", kWide, kView, {100, 0, 0}, 1, {19, 0, 0}},
                      ClampCase{"DragDown", kWide, kView, {0, -50, 0}, 2, {0, -5, 0}},
                      ClampCase{"DragUp", kWide, kView, {0, 50, 0}, 2, {0, 5, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

class GameUtilityScene : public ::testing::Test {
protected:
    void SetUp() override { Engine::Runtime::Init(); }
    void TearDown() override { Engine::Runtime::Shutdown(); }
};

TEST_F(GameUtilityScene, WorldBoundsIntoTheRectanglesLocalSpace) {
    Engine::GameObject* rect = Engine::GameObject::Create("Rect");
    rect->transform().setPosition({10, 20, 0});
    rect->transform().setLocalScale({2, 2, 1});
    const Bounds world = Box({11, 21, 0}, {13, 23, 0});

    ExpectBox(GameUtility::WorldToCanvasBounds(rect->transform(), {100, 50}, {0.5f, 0.5f}, world, {0, 0}),
              {51, 26, 0}, {0.5f, 0.5f, 0});
    ExpectBox(GameUtility::WorldToCanvasBounds(rect->transform(), {100, 50}, {0.5f, 0.5f}, world, {0.5f, 0.5f}),
              {1, 1, 0}, {0.5f, 0.5f, 0});
}

class BoxRenderer : public Engine::Component {
public:
    explicit BoxRenderer(Bounds bounds) : m_bounds(bounds) {}
    Bounds bounds() const { return m_bounds; }

private:
    Bounds m_bounds;
};

TEST_F(GameUtilityScene, BoundsJoinTheActiveRenderersBelow) {
    Engine::GameObject* root = Engine::GameObject::Create("Root");
    root->AddComponent<BoxRenderer>(Box({0, 0, 0}, {1, 1, 0}));
    Engine::GameObject* child = Engine::GameObject::Create("Child", &root->transform());
    child->AddComponent<BoxRenderer>(Box({2, -1, 0}, {3, 0.5f, 0}));
    Engine::GameObject* hidden = Engine::GameObject::Create("Hidden", &root->transform());
    hidden->AddComponent<BoxRenderer>(Box({50, 50, 0}, {60, 60, 0}));
    hidden->SetActive(false);

    const std::optional<Bounds> bounds = GameUtility::GetBounds<BoxRenderer>(root->transform());
    ASSERT_TRUE(bounds.has_value());
    ExpectBox(*bounds, {1.5f, 0, 0}, {1.5f, 1, 0});
    EXPECT_EQ(Morvu::ListPool<BoxRenderer*>::s_ListPool().countActive(), 0);
}

TEST_F(GameUtilityScene, BoundsOfAnObjectWithoutActiveRenderersHaveNoValue) {
    Engine::GameObject* empty = Engine::GameObject::Create("Empty");
    EXPECT_FALSE(GameUtility::GetBounds<BoxRenderer>(empty->transform()).has_value());
    Engine::GameObject* off = Engine::GameObject::Create("Off");
    off->AddComponent<BoxRenderer>(Box({0, 0, 0}, {1, 1, 0}));
    off->SetActive(false);
    EXPECT_FALSE(GameUtility::GetBounds<BoxRenderer>(off->transform()).has_value());
}

}  // namespace
