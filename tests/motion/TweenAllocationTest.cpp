/*
 * Runs fifty objects with endless tweens of several kinds and checks that thirty ordinary frames
 * leave the allocation count at zero.
 */
#include <gtest/gtest.h>

#include "MotionFixture.h"
#include "engine/tween/Tweens.h"
#include "support/CountAllocations.h"

using namespace Engine;

namespace {

class TweenAllocationTest : public MotionTest {};

TEST_F(TweenAllocationTest, RunningTweensAllocateNothingPerFrame) {
    int callbacks = 0;
    for (int i = 0; i < 50; ++i) {
        Transform& t = MakeObject()->transform();
        Tweens::LocalMove(t, {1, 2, 0}, 0.7f).SetLoops(-1, LoopType::Yoyo).OnUpdate([&] { ++callbacks; });
        Tweens::LocalRotateZ(t, -360.0f, 2.0f, RotateMode::FastBeyond360).SetLoops(-1).SetEase(Ease::Linear);
        Tweens::LocalPath(t, {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}}, 0.9f).SetLoops(-1, LoopType::Yoyo);
        Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.5f).SetLoops(-1);
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::Scale(t, 2.0f, 0.3f)).AppendCallback([&] { ++callbacks; }).AppendInterval(0.2f);
        s.SetLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Restart);
    }
    Frames(2);  // every tween has started
    // Counting starts after the warm-up, so memory taken while tweens are made and started stays
    // out of it.
    g_counting = true;
    g_allocations = 0;
    Frames(30);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_GT(callbacks, 0);
    // Five endless tweens on each of 50 objects make 250; the scale inside a sequence isn't
    // counted separately.
    EXPECT_EQ(Tweens::ActiveCount(), 250);
}

}  // namespace
