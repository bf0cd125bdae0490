/*
 * Checks the numeric building blocks: noise, colour gradients and keyed curves. Most expected
 * values can be worked out by hand from the keys. The curve tests go furthest, because curves can
 * be read through a cursor that remembers its place and can be compared as copies, and both must
 * notice when the keys change. Malformed JSON keys are skipped and logged, and the rest is kept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Perlin.h"

using namespace Engine;

namespace {

// ---- Noise ---------------------------------------------------------------------------------------------------

TEST(Perlin, LatticePointsReadOneHalf) {
    for (int x = -3; x <= 3; ++x)
        for (int y = -3; y <= 3; ++y) EXPECT_FLOAT_EQ(Perlin::Noise(static_cast<float>(x), static_cast<float>(y)), 0.5f);
}

TEST(Perlin, KnownValues) {
    // The classic noise with its reference permutation and the 6t^5 - 15t^4 + 10t^3 fade.
    EXPECT_NEAR(Perlin::Noise(0.5f, 0.5f), 0.25f, 1e-6f);
    EXPECT_NEAR(Perlin::Noise(0.25f, 0.75f), 0.3723211f, 1e-6f);
    EXPECT_NEAR(Perlin::Noise(1.3f, 2.7f), 0.808154f, 1e-5f);
    // This point and the next have their coordinates swapped and give different values, so mixing
    // up x and y would be noticed.
    EXPECT_NEAR(Perlin::Noise(0.3f, 0.1f), 0.4045996f, 1e-5f);
    EXPECT_NEAR(Perlin::Noise(0.1f, 0.3f), 0.5241948f, 1e-5f);
    EXPECT_NEAR(Perlin::Noise(-2.6f, 7.15f), 0.1947978f, 1e-5f);
}

TEST(Perlin, SmoothAndInRange) {
    float lowest = 1.0f;
    float highest = 0.0f;
    for (float x = -5.0f; x < 5.0f; x += 0.037f) {
        for (float y = -2.0f; y < 2.0f; y += 0.041f) {
            const float v = Perlin::Noise(x, y);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
            // A step of 0.001 may change the value by less than 0.01. A jump at a cell border
            // would break this, and the scan's uneven steps cross many borders.
            EXPECT_LT(std::fabs(Perlin::Noise(x + 0.001f, y) - v), 0.01f);
        }
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_LT(lowest, 0.25f);   // it really varies
    EXPECT_GT(highest, 0.75f);
}

// ---- Gradients -----------------------------------------------------------------------------------------------

TEST(Gradient, BlendsColourAndAlphaByTheirOwnKeys) {
    // The colour keys are given out of time order and must be sorted. At 0.25 the colour is
    // halfway from red at 0 to green at 0.5, while alpha, with its own keys at 0 and 1, has gone a
    // quarter of the way down to 0.75.
    Gradient g({{Color(1, 0, 0), 0.0f}, {Color(0, 0, 1), 1.0f}, {Color(0, 1, 0), 0.5f}},
               {{1.0f, 0.0f}, {0.0f, 1.0f}});
    const Color mid = g.Evaluate(0.25f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.g, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.b, 0.0f, 1e-6f);
    EXPECT_NEAR(mid.a, 0.75f, 1e-6f);
    EXPECT_EQ(g.Evaluate(0.5f), Color(0, 1, 0, 0.5f));
    EXPECT_EQ(g.Evaluate(-1.0f), Color(1, 0, 0, 1));  // held outside the keys
    EXPECT_EQ(g.Evaluate(2.0f), Color(0, 0, 1, 0));
}

// A key's colour counts from its own time on, so 0.5 already reads green. The last key holds to
// the end, and the single alpha key holds throughout.
TEST(Gradient, FixedModeHoldsEachKeyUntilTheNext) {
    Gradient g({{Color(1, 0, 0), 0.0f}, {Color(0, 1, 0), 0.5f}}, {{1.0f, 0.0f}}, GradientMode::Fixed);
    EXPECT_EQ(g.Evaluate(0.49f), Color(1, 0, 0, 1));
    EXPECT_EQ(g.Evaluate(0.5f), Color(0, 1, 0, 1));
    EXPECT_EQ(g.Evaluate(0.9f), Color(0, 1, 0, 1));
}

TEST(Gradient, EmptyReadsWhiteAndJsonIsRead) {
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
    LogCapture capture;
    // The third colour key has no usable colour and is dropped with a log entry; the two good ones
    // remain and give mid-grey at 0.5.
    Gradient g = Gradient::FromJson(nlohmann::json::parse(R"({
        "colorKeys": [{"color": [0, 0, 0], "time": 0}, {"color": [1, 1, 1], "time": 1}, {"color": "red"}],
        "alphaKeys": [{"alpha": 0.5, "time": 0}]})"));
    EXPECT_EQ(g.colorKeys().size(), 2u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Gradient: skipped a malformed colour key"));
    const Color c = g.Evaluate(0.5f);
    EXPECT_NEAR(c.r, 0.5f, 1e-6f);
    EXPECT_NEAR(c.a, 0.5f, 1e-6f);
}

// ---- Curves --------------------------------------------------------------------------------------------------

TEST(AnimationCurve, HermiteBetweenKeys) {
    AnimationCurve linear = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 1.0f);
    EXPECT_NEAR(linear.Evaluate(0.5f), 0.25f, 1e-6f);
    EXPECT_NEAR(linear.Evaluate(1.5f), 0.75f, 1e-6f);

    AnimationCurve smooth = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3s^2 - 2s^3
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6f);

    // Tangents given: p(s) = h00*v0 + h10*dt*m0 + h01*v1 + h11*dt*m1 with dt 2, m0 1, m1 -1.
    AnimationCurve shaped({Keyframe(1.0f, 2.0f, 0.0f, 1.0f), Keyframe(3.0f, 4.0f, -1.0f, 0.0f)});
    const float s = 0.5f;
    const float expected = (2 * s * s * s - 3 * s * s + 1) * 2.0f + (s * s * s - 2 * s * s + s) * 2.0f * 1.0f +
                           (-2 * s * s * s + 3 * s * s) * 4.0f + (s * s * s - s * s) * 2.0f * -1.0f;
    EXPECT_NEAR(expected, 3.5f, 1e-6f);
    EXPECT_NEAR(shaped.Evaluate(2.0f), 3.5f, 1e-5f);
}

// Without a wrap mode set, the curve holds its end values. Looping reads 2.25 as 0.25, and
// ping-pong reads 1.25 as 0.75 on the way back. The mode before the first key is separate from the
// one after the last; looping there reads -0.25 as 0.75.
TEST(AnimationCurve, WrapModesOutsideTheKeys) {
    AnimationCurve c = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(c.Evaluate(-0.5f), 0.0f);
    EXPECT_EQ(c.Evaluate(7.0f), 1.0f);
    c.postWrapMode = WrapMode::Loop;
    EXPECT_NEAR(c.Evaluate(2.25f), 0.25f, 1e-5f);
    c.postWrapMode = WrapMode::PingPong;
    EXPECT_NEAR(c.Evaluate(1.25f), 0.75f, 1e-5f);
    c.preWrapMode = WrapMode::Loop;
    EXPECT_NEAR(c.Evaluate(-0.25f), 0.75f, 1e-5f);
}

TEST(AnimationCurve, StepsEmptyAndSingleKey) {
    EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
    EXPECT_EQ(AnimationCurve({Keyframe(2.0f, 7.0f)}).Evaluate(-3.0f), 7.0f);
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve stepped({Keyframe(0.0f, 1.0f, 0.0f, inf), Keyframe(1.0f, 5.0f, inf, 0.0f)});
    EXPECT_EQ(stepped.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(stepped.Evaluate(1.0f), 5.0f);
    AnimationCurve c;
    // AddKey returns the index at which the key now stands. The second key goes in front of the
    // first and so gets 0 as well. A time already taken is refused with -1, and the count stays at
    // two.
    EXPECT_EQ(c.AddKey(Keyframe(1.0f, 1.0f)), 0);
    EXPECT_EQ(c.AddKey(Keyframe(0.0f, 0.0f)), 0);
    EXPECT_EQ(c.AddKey(Keyframe(1.0f, 3.0f)), -1);
    EXPECT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(c.duration(), 1.0f);
}

// Evaluate with a cursor must match a plain Evaluate exactly, wherever the previous read left the
// cursor. The times therefore also run backwards, before the first key and past the last one,
// where 3.4 wraps to 0.4 in this 3 s curve.
TEST(AnimationCurve, ACursorReadsWhatAFreshReadGivesInAnyOrderAndAfterTheKeysChange) {
    // Rises, holds flat at 2 from 1 to 2.5, falls, with a key added into the flat span half way through.
    AnimationCurve c({Keyframe(0.0f, 0.0f, 0.0f, 3.0f), Keyframe(1.0f, 2.0f), Keyframe(2.5f, 2.0f),
                      Keyframe(3.0f, -1.0f, -4.0f, 0.0f)});
    c.postWrapMode = WrapMode::Loop;
    AnimationCurve::Cursor cursor;
    const std::vector<float> times = {0.1f, 0.5f, 1.0f, 1.2f, 2.0f, 2.49f, 2.5f, 2.9f, 3.0f, 3.4f,  // forward
                                      1.5f, 0.2f, 2.7f, 1.1f, -1.0f, 5.9f, 1.3f};                 // back and wrapped
    for (float t : times) {
        SCOPED_TRACE(t);
        EXPECT_EQ(c.Evaluate(t, cursor), c.Evaluate(t));
    }
    // Reading the flat span leaves the cursor holding it; new keys inside it must be seen.
    EXPECT_EQ(c.Evaluate(1.5f, cursor), 2.0f);
    // The new key goes in at index 2, inside the span the cursor still holds as flat. The curve
    // now rises to 5 and falls back, so no time strictly inside the old span reads 2 any more.
    ASSERT_EQ(c.AddKey(Keyframe(1.75f, 5.0f)), 2);
    EXPECT_EQ(c.Evaluate(1.75f, cursor), 5.0f);
    for (float t : {1.2f, 1.6f, 1.9f, 2.4f, 1.05f}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(c.Evaluate(t, cursor), c.Evaluate(t));
        EXPECT_NE(c.Evaluate(t, cursor), 2.0f) << "a stale held value";
    }
    // A curve assigned over it and one moved away from are read afresh too.
    EXPECT_EQ(c.Evaluate(2.45f, cursor), c.Evaluate(2.45f));
    c = AnimationCurve::Linear(0.0f, 0.0f, 4.0f, 4.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(2.45f, cursor), 2.45f);
    // The same cursor is now passed to a different curve, and then to the two sides of a move. It
    // must tell that its remembered span belongs to other keys each time, not just that the time
    // has changed.
    AnimationCurve flat = AnimationCurve::Constant(0.0f, 4.0f, 9.0f);
    EXPECT_EQ(flat.Evaluate(1.0f, cursor), 9.0f);
    AnimationCurve taken = std::move(flat);
    EXPECT_EQ(flat.Evaluate(1.0f, cursor), 0.0f);  // NOLINT: the moved-from curve is empty
    EXPECT_EQ(taken.Evaluate(1.0f, cursor), 9.0f);
}

// The comparison is exact: blending two equal values through the Hermite weights could be off by a
// rounding error, and a held value must not flicker. The loop stops at the span's end because the
// added-up times may reach or pass 0.9.
TEST(AnimationCurve, AFlatSpanHoldsItsValueExactly) {
    const AnimationCurve c({Keyframe(0.0f, 0.0f), Keyframe(0.2f, 0.7f), Keyframe(0.9f, 0.7f), Keyframe(1.0f, 0.0f)});
    for (int i = 0; i <= 70; ++i) {
        const float t = 0.2f + 0.01f * static_cast<float>(i);
        if (t >= 0.9f) break;
        EXPECT_EQ(c.Evaluate(t), 0.7f) << t;
    }
    EXPECT_LT(c.Evaluate(0.95f), 0.7f);
}

// Sameness follows from copying, not from comparing keys, so a false answer does not mean that the
// curves differ. It is a one-way shortcut: true allows one reading to stand for both. A changed
// wrap mode or an added key on the copy ends it.
TEST(AnimationCurve, CopiesReadTheSameAndAnyChangeTellsThemApart) {
    AnimationCurve a = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    AnimationCurve b = a;
    EXPECT_TRUE(b.SameAs(a));
    EXPECT_FALSE(AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f).SameAs(a)) << "made apart: not known the same";
    b.postWrapMode = WrapMode::PingPong;
    EXPECT_FALSE(b.SameAs(a));
    b.postWrapMode = a.postWrapMode;
    b.AddKey(Keyframe(0.5f, 0.9f));
    EXPECT_FALSE(b.SameAs(a));
    EXPECT_TRUE(AnimationCurve().SameAs(AnimationCurve()));
}

TEST(AnimationCurve, ReadFromJson) {
    LogCapture capture;
    AnimationCurve c = AnimationCurve::FromJson(nlohmann::json::parse(
        R"({"keys": [[0, 0, 0, 1], {"time": 1, "value": 1, "inTangent": 1}, ["x"]], "postWrapMode": "Loop"})"));
    EXPECT_EQ(c.length(), 2);
    EXPECT_EQ(c.postWrapMode, WrapMode::Loop);
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(1.5f), 0.5f, 1e-6f);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "AnimationCurve: skipped a malformed key"));
}

}  // namespace
