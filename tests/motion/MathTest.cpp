#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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

TEST(Gradient, FixedModeHoldsEachKeyUntilTheNext) {
    Gradient g({{Color(1, 0, 0), 0.0f}, {Color(0, 1, 0), 0.5f}}, {{1.0f, 0.0f}}, GradientMode::Fixed);
    EXPECT_EQ(g.Evaluate(0.49f), Color(1, 0, 0, 1));
    EXPECT_EQ(g.Evaluate(0.5f), Color(0, 1, 0, 1));
    EXPECT_EQ(g.Evaluate(0.9f), Color(0, 1, 0, 1));
}

TEST(Gradient, EmptyReadsWhiteAndJsonIsRead) {
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
    LogCapture capture;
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
    EXPECT_EQ(c.AddKey(Keyframe(1.0f, 1.0f)), 0);
    EXPECT_EQ(c.AddKey(Keyframe(0.0f, 0.0f)), 0);
    EXPECT_EQ(c.AddKey(Keyframe(1.0f, 3.0f)), -1);
    EXPECT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(c.duration(), 1.0f);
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
