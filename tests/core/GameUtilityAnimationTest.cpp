/*
 * Checks two helpers that work across frames: one starts a clip on a source animator and moves it
 * to a target's time one frame later, the other waits for an animator's current state to get
 * going. Tests build animators in code, step the runtime by hand and compare positions in seconds,
 * where one frame is 1/60 s. Several destroy an animator midway, since both helpers still have
 * work to do after the call that started them returns.
 */
#include <gtest/gtest.h>

#include "core/GameUtility.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"

namespace {

using Engine::Animator;
using Morvu::GameUtility;

/// Waits for an animator's current state with WaitCurrentStateCompleteCo and notes when the wait ends.
class StateWaiter : public Engine::Component {
public:
    bool m_done = false;
    // The routine keeps a reference to the animator over its suspensions. The waiter is put on an
    // object of its own, so destroying the animator's object does not take the waiter with it.
    void Watch(Animator& animator) { StartRoutine(WatchCo(animator)); }

private:
    Engine::Routine WatchCo(Animator& animator) {
        co_await GameUtility::WaitCurrentStateCompleteCo(animator);
        m_done = true;
    }
};

// Frames of 1/60 s.
class GameUtilityAnimation : public ::testing::Test {
protected:
    void SetUp() override { Engine::Runtime::Init(); }
    void TearDown() override { Engine::Runtime::Shutdown(); }

    /// An animator resting in a looping "Rest" state, with a looping "Idle" clip when `idleLength` is above 0.
    static Animator* MakeAnimator(const char* name, float idleLength = 0.0f) {
        auto* animator = Engine::GameObject::Create(name)->AddComponent<Animator>();
        animator->AddState("Rest", 1.0f, true);
        if (idleLength > 0.0f) animator->AddState("Idle", idleLength, true);
        return animator;
    }
    // Turns the normalized time into seconds so that clips of different length can be compared:
    // 1.2 s is 0.4 of a 3 s clip but 0.6 of a 2 s clip. Comparing normalized times would fail for
    // two animators that are in step.
    static float Seconds(const Animator& animator) {
        const Engine::AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
        return info.normalizedTime * info.length;
    }
};

// The clips differ in length, 3 s against 2 s, so the test passes only if time is carried over in
// seconds. Right after the call the source is in "Idle" at 0. The target has run one frame before
// the call and one after it, which gives 1.2 s + 2/60 s, and the source has to match that.
TEST_F(GameUtilityAnimation, TheSourcePlaysTheClipAndTakesTheTargetsTimeOnTheNextFrame) {
    Animator* source = MakeAnimator("Source", 3.0f);
    Animator* target = MakeAnimator("Target", 2.0f);
    target->Play("Idle", 0, 0.6f);  // 1.2 s in
    Engine::Runtime::Frame();

    GameUtility::SyncAnimationDefaultClipTime(*source, *target, "Idle");
    EXPECT_TRUE(source->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FLOAT_EQ(Seconds(*source), 0.0f);

    Engine::Runtime::Frame();
    EXPECT_TRUE(source->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_NEAR(Seconds(*source), Seconds(*target), 1e-4f);
    EXPECT_NEAR(Seconds(*target), 1.2f + 2.0f / 60.0f, 1e-4f);

    // Five more frames show that the two stay in step by themselves after the single correction.
    Engine::Runtime::RunFrames(5);
    EXPECT_NEAR(Seconds(*source), Seconds(*target), 1e-4f);
}

TEST_F(GameUtilityAnimation, ATargetOutsideTheClipGivesTheStartOfTheClip) {
    Animator* source = MakeAnimator("Source", 2.0f);
    Animator* target = MakeAnimator("Target", 2.0f);
    // The source starts halfway through the clip, so ending at 0 proves it was reset. The target
    // is still in "Rest" and has no usable time in "Idle".
    source->Play("Idle", 0, 0.5f);
    Engine::Runtime::Frame();

    GameUtility::SyncAnimationDefaultClipTime(*source, *target, "Idle");
    Engine::Runtime::Frame();
    EXPECT_TRUE(source->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // The result is 0 and not 1/60, so the source's own advance in that frame does not remain.
    EXPECT_FLOAT_EQ(Seconds(*source), 0.0f);
}

TEST_F(GameUtilityAnimation, NothingWhenTheTargetLacksTheClip) {
    Engine::LogCapture log;
    Animator* source = MakeAnimator("Source", 2.0f);
    Animator* target = MakeAnimator("Target");
    Engine::Runtime::RunFrames(3);

    GameUtility::SyncAnimationDefaultClipTime(*source, *target, "Idle");
    Engine::Runtime::RunFrames(2);
    EXPECT_TRUE(source->GetCurrentAnimatorStateInfo(0).IsName("Rest"));
    // Three frames before the call and two after it make 5/60 s in "Rest", which shows the source
    // was not even restarted.
    EXPECT_NEAR(Seconds(*source), 5.0f / 60.0f, 1e-4f);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(GameUtilityAnimation, AnAnimatorGoneBeforeTheNextFrameEndsTheSyncQuietly) {
    Animator* source = MakeAnimator("Source", 2.0f);
    Animator* target = MakeAnimator("Target", 2.0f);
    target->Play("Idle", 0, 0.5f);
    Engine::Runtime::Frame();

    GameUtility::SyncAnimationDefaultClipTime(*source, *target, "Idle");
    // DestroyImmediate removes the target between the call and the frame in which its time would
    // be read.
    Engine::DestroyImmediate(target->gameObject());
    Engine::LogCapture log;
    Engine::Runtime::RunFrames(2);
    EXPECT_NEAR(Seconds(*source), 2.0f / 60.0f, 1e-4f);  // played from the start, not moved
    EXPECT_TRUE(log.Messages().empty());
    // No routine may be left waiting for an animator that is gone.
    EXPECT_EQ(Engine::Routines::RunningCount(), 0);
}

// With speed 0 the state's time stays at 0, so the wait goes on however many frames pass. Once the
// speed is 1, a single frame moves the time above 0 and the wait ends.
TEST_F(GameUtilityAnimation, WaitsAFrameThenUntilTheCurrentStateHasBegun) {
    Animator* animator = MakeAnimator("Panel");
    animator->setSpeed(0.0f);
    auto* waiter = Engine::GameObject::Create("Waiter")->AddComponent<StateWaiter>();
    waiter->Watch(*animator);
    EXPECT_FALSE(waiter->m_done);
    Engine::Runtime::RunFrames(5);
    EXPECT_FALSE(waiter->m_done);

    animator->setSpeed(1.0f);
    Engine::Runtime::Frame();
    EXPECT_TRUE(waiter->m_done);
}

// Although the state is already halfway through, the waiter is not done directly after Watch.
// Callers cannot count on the wait finishing at once.
TEST_F(GameUtilityAnimation, AStateAlreadyPlayingStillCostsAFrame) {
    Animator* animator = MakeAnimator("Panel");
    animator->Play("Rest", 0, 0.5f);
    auto* waiter = Engine::GameObject::Create("Waiter")->AddComponent<StateWaiter>();
    waiter->Watch(*animator);
    EXPECT_FALSE(waiter->m_done);
    Engine::Runtime::Frame();
    EXPECT_TRUE(waiter->m_done);
}

TEST_F(GameUtilityAnimation, TheWaitEndsWhenTheAnimatorIsDestroyed) {
    Animator* animator = MakeAnimator("Panel");
    // Speed 0 keeps the wait from ending in the normal way, so the destruction is what ends it.
    animator->setSpeed(0.0f);
    auto* waiter = Engine::GameObject::Create("Waiter")->AddComponent<StateWaiter>();
    waiter->Watch(*animator);
    Engine::Runtime::RunFrames(2);
    Engine::Destroy(animator->gameObject());
    Engine::Runtime::RunFrames(2);
    EXPECT_TRUE(waiter->m_done);
}

}  // namespace
