#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "MotionFixture.h"
#include "engine/tween/Tweens.h"

// Counts heap allocations made while `g_counting` is set, so the test can hold running tweens to none.
namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting) ++g_allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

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
    g_counting = true;
    g_allocations = 0;
    Frames(30);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_GT(callbacks, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 250);
}

}  // namespace
