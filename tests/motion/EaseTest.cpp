/*
 * Checks the easing curves at five points each, then the step from eased progress to a value
 * between two numbers. The expected values are written out, so a changed formula shows up as a
 * wrong number.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using Engine::Ease;
using Engine::Easing;

namespace {

struct EaseRow {
    Ease ease;
    // The inner values matter most, since nearly any ease gives 0 and 1 at the ends. The default's
    // row repeats the out-quad row, so changing the project default means changing that row too.
    float at[5];  // eased progress at t = 0, 0.25, 0.5, 0.75, 1
};

// Back eases overshoot by 1.70158: in-back dips to -0.0877 at the middle, out-back peaks above 1.
const EaseRow kEaseTable[] = {
    {Ease::Linear, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {Ease::InQuad, {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
    {Ease::OutQuad, {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
    {Ease::InOutQuad, {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}},
    {Ease::InBack, {0.0f, -0.0641366f, -0.0876975f, 0.1825903f, 1.0f}},
    {Ease::OutBack, {0.0f, 0.8174097f, 1.0876975f, 1.0641366f, 1.0f}},
    {Ease::InOutSine, {0.0f, 0.1464466f, 0.5f, 0.8535534f, 1.0f}},
    {Ease::Default, {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
};

TEST(Ease, TableOfValues) {
    const float times[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (const EaseRow& row : kEaseTable)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(Easing::Evaluate(row.ease, times[i]), row.at[i], 1e-5f)
                << "ease " << static_cast<int>(row.ease) << " at " << times[i];
}

TEST(Ease, DefaultIsTheProjectDefault) {
    for (float t = 0.0f; t <= 1.0f; t += 0.1f)
        EXPECT_EQ(Easing::Evaluate(Ease::Default, t), Easing::Evaluate(Easing::kProjectDefault, t));
}

TEST(Ease, EasedValueBetweenTwoNumbers) {
    // The spin wheel's speed-up: from -133.33333 to -400 with in-quad, at progress 0.5.
    EXPECT_NEAR(Easing::Value(-133.33333f, -400.0f, 0.5f, Ease::InQuad), -200.0f, 1e-4f);
    // Out-quad at 0.5 gives 0.75, so the value is 10 + 10 * 0.75 = 17.5. An ease that overshoots
    // must still land on the end value at progress 1.
    EXPECT_NEAR(Easing::Value(10.0f, 20.0f, 0.5f, Ease::OutQuad), 17.5f, 1e-5f);
    EXPECT_FLOAT_EQ(Easing::Value(3.0f, 7.0f, 1.0f, Ease::OutBack), 7.0f);
}

}  // namespace
