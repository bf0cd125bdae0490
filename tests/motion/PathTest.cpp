/*
 * Checks the spline on its own and then as the route of a position tween. The first tests build
 * paths directly and compare points with values worked out by hand, both by segment parameter and
 * by share of arc length. The later ones run inside the headless runtime: they start a path tween,
 * step a counted number of frames and read the transform back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MotionFixture.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CatmullRomPath, PassesThroughEveryPointWithTheCatmullRomShapeBetween) {
    CatmullRomPath path({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    ExpectNear(path.Evaluate(0, 0.0f), {0, 0, 0});
    ExpectNear(path.Evaluate(0, 1.0f), {1, 1, 0});
    ExpectNear(path.Evaluate(1, 1.0f), {2, 0, 0});
    // Segment 0 with the first point doubled as its outer control point.
    ExpectNear(path.Evaluate(0, 0.5f), {0.4375f, 0.5625f, 0});
    // Segment 1 doubles the last point instead. At the midpoint the weights are (-1, 9, 9, -1) /
    // 16, so x = (0 + 9 + 18 - 2) / 16 = 1.5625 and y = 9 / 16 = 0.5625.
    ExpectNear(path.Evaluate(1, 0.5f), {1.5625f, 0.5625f, 0});
}

TEST(CatmullRomPath, WalksByArcLength) {
    // The uneven spacing of 1 and 3 units tells arc length from curve parameter: a quarter of the
    // way is 1 unit, the middle point, although that point ends the first of two segments.
    CatmullRomPath line({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
    EXPECT_NEAR(line.length(), 4.0f, 1e-4f);
    // Within a sample the curve parameter is interpolated linearly, which is close but not exact.
    ExpectNear(line.PointAt(0.25f), {1, 0, 0}, 5e-3f);
    ExpectNear(line.PointAt(0.5f), {2, 0, 0}, 5e-3f);
    ExpectNear(line.PointAt(1.0f), {4, 0, 0});

    CatmullRomPath arch({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    ExpectNear(arch.PointAt(0.5f), {1, 1, 0}, 1e-4f);  // symmetric: the middle of the arc is the apex
    ExpectNear(arch.PointAt(0.0f), {0, 0, 0});
    ExpectNear(arch.PointAt(1.0f), {2, 0, 0});
    // Ten samples per segment: the measured length is that of the sampled polyline.
    float polyline = 0.0f;
    Vector3 previous{0, 0, 0};
    for (int s = 0; s < 2; ++s)
        for (int j = 1; j <= 10; ++j) {
            Vector3 p = arch.Evaluate(s, j / 10.0f);
            polyline += Vector3::Distance(previous, p);
            previous = p;
        }
    EXPECT_NEAR(arch.length(), polyline, 1e-5f);
    // Equal steps of percentage cover equal distances.
    const float step = Vector3::Distance(arch.PointAt(0.1f), arch.PointAt(0.2f));
    // The two pairs lie in different segments. Straight distances are compared, not arcs, so the
    // tolerance leaves room for curvature.
    EXPECT_NEAR(Vector3::Distance(arch.PointAt(0.6f), arch.PointAt(0.7f)), step, 0.01f);
}

TEST(CatmullRomPath, DegenerateInputs) {
    CatmullRomPath empty(std::vector<Vector3>{});
    ExpectNear(empty.PointAt(0.5f), {0, 0, 0});
    CatmullRomPath single({{3, 2, 1}});
    EXPECT_EQ(single.length(), 0.0f);
    ExpectNear(single.PointAt(0.7f), {3, 2, 1});
    // A doubled point gives a segment whose two ends coincide; both ends of the path must still
    // come out right.
    CatmullRomPath repeated({{1, 1, 0}, {1, 1, 0}, {2, 1, 0}});
    ExpectNear(repeated.PointAt(0.0f), {1, 1, 0});
    ExpectNear(repeated.PointAt(1.0f), {2, 1, 0});
}

class PathTweenTest : public MotionTest {};

TEST_F(PathTweenTest, LocalPathByDurationStartsAtTheCurrentPosition) {
    GameObject* parent = MakeObject("Parent");
    parent->transform().setLocalPosition({100, 0, 0});
    GameObject* go = GameObject::Create("Flyer", &parent->transform());
    Transform& t = go->transform();
    // Five of ten frames at linear ease cover half the arc, which is the apex. The parent's offset
    // stays out of the local values and shows up in the world position: 100 + 2 = 102.
    Tween tween = Tweens::LocalPath(t, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 1.0f).SetEase(Ease::Linear);
    Frames(5);
    ExpectNear(t.localPosition(), {1, 1, 0}, 1e-3f);
    Frames(5);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(t.localPosition(), Vector3(2, 0, 0));
    EXPECT_NEAR(t.position().x, 102.0f, 1e-4f);
}

TEST_F(PathTweenTest, WorldPathBySpeedTakesLengthOverSpeed) {
    Transform& t = MakeObject()->transform();
    t.setPosition({0, 0, 0});
    // The current position is prepended: the path runs (0,0) -> (1,0) -> (2,0), two units.
    Tween tween = Tweens::Path(t, {{1, 0, 0}, {2, 0, 0}}, 4.0f).SetSpeedBased().SetEase(Ease::Linear);
    Frames(1);
    // With speed-based timing the 4.0 is units per second, so 2 units take 0.5 s. One frame of 0.1
    // s then covers 0.4 units.
    EXPECT_NEAR(tween.Duration(), 0.5f, 1e-3f);
    ExpectNear(t.position(), {0.4f, 0, 0}, 2e-3f);
    Frames(4);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(t.position(), Vector3(2, 0, 0));
}

TEST_F(PathTweenTest, PathRunsOnRealTimeWhenAsked) {
    Transform& t = MakeObject()->transform();
    Tweens::LocalPath(t, {{0, 0, 0}, {0, 2, 1}}, 0.4f).SetUnscaled();
    // Scaled time stands still from here, so the 0.4 s path can finish in four frames only by
    // counting unscaled time.
    Time::setTimeScale(0.0f);
    Frames(4);
    EXPECT_EQ(t.localPosition(), Vector3(0, 2, 1));
}

}  // namespace
