/*
 * Checks the animator's state machine by stepping the runtime a fixed number of frames and reading
 * the current state's name and normalised time. The expected numbers rest on a step of 1/60
 * second: normalised time is elapsed time divided by the state's length, so 15 frames of the
 * half-second "Show" give 0.5. The fixture builds a fresh runtime and a three-state animator for
 * each test, and a small helper component covers playing a state from inside a frame.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"

using namespace Engine;

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Init();
        animator = GameObject::Create("Animated")->AddComponent<Animator>();
        // Added first, which makes it the entry state. It is also the one state here that loops.
        animator->AddState("Idle", 1.0f, true);
        animator->AddState("Show", 0.5f);
        animator->AddState("Hide", 0.25f);
    }
    // Shuts the runtime down after each test, so objects and time do not carry over to the next.
    void TearDown() override { Runtime::Shutdown(); }

    float Normalized() const { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }
    bool CurrentIs(const char* name) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(name); }

    Animator* animator = nullptr;
};

// Plays a state from its own Update, to see when a state played inside a frame starts counting.
class PlayInUpdate : public Component {
public:
    Animator* target = nullptr;
    int playOnFrame = -1;

protected:
    void Update() override {
        // Fires on one exact frame; the default of -1 keeps it idle until a test sets the frame.
        if (Time::frameCount() == playOnFrame) target->Play("Show", 0, 0.0f);
    }
};

TEST_F(AnimatorTest, TheFirstStateIsTheEntryState) {
    EXPECT_TRUE(CurrentIs("Idle"));
    EXPECT_FLOAT_EQ(Normalized(), 0.0f);
}

// Covers half the state, its end and beyond: 15, 30 and 45 frames are 0.25, 0.5 and 0.75 seconds
// of a 0.5 second state.
TEST_F(AnimatorTest, NormalisedTimeGrowsWithGameTimeFromTheFrameAfterPlay) {
    animator->Play("Show", 0, 0.0f);
    EXPECT_TRUE(CurrentIs("Show"));
    Runtime::RunFrames(15);
    EXPECT_NEAR(Normalized(), 0.5f, 1e-4f);
    Runtime::RunFrames(15);
    EXPECT_GE(Normalized(), 1.0f);
    EXPECT_NEAR(Normalized(), 1.0f, 1e-4f);
    Runtime::RunFrames(15);
    EXPECT_NEAR(Normalized(), 1.5f, 1e-4f);  // a state that does not loop still counts on
}

// The frame that calls Play adds no time to the new state, so it still reads 0 when that frame
// ends. The next frame adds 1/60 second, which is 1/30 of "Show".
TEST_F(AnimatorTest, AStatePlayedDuringAFrameStartsOnTheNextFrame) {
    auto* player = animator->gameObject()->AddComponent<PlayInUpdate>();
    player->target = animator;
    player->playOnFrame = 3;
    Runtime::RunFrames(3);
    EXPECT_TRUE(CurrentIs("Show"));
    EXPECT_FLOAT_EQ(Normalized(), 0.0f);
    Runtime::Frame();
    EXPECT_NEAR(Normalized(), 1.0f / 30.0f, 1e-5f);
}

// A start time of 1.0 is kept as it is and not wrapped to 0, and counting goes on from there.
TEST_F(AnimatorTest, PlayAtAnEndStartsThere) {
    animator->Play("Show", 0, 1.0f);
    EXPECT_FLOAT_EQ(Normalized(), 1.0f);
    Runtime::Frame();
    EXPECT_GT(Normalized(), 1.0f);
}

TEST_F(AnimatorTest, PlayWithoutATimeKeepsTheStateThatIsPlaying) {
    animator->Play("Show", 0, 0.0f);
    Runtime::RunFrames(6);
    // Naming the running state without a time does not restart it: the 6 frames already played,
    // 0.1 of 0.5 seconds, still read 0.2. A different state does start from 0.
    animator->Play("Show");
    EXPECT_NEAR(Normalized(), 0.2f, 1e-4f);
    animator->Play("Hide");
    EXPECT_TRUE(CurrentIs("Hide"));
    EXPECT_FLOAT_EQ(Normalized(), 0.0f);
}

TEST_F(AnimatorTest, AnUnknownStateIsLoggedAndChangesNothing) {
    // Captures the log so the error text can be checked, including the object's name and the
    // layer.
    LogCapture log;
    animator->Play("Show", 0, 0.0f);
    animator->Play("Missing", 0, 0.0f);
    EXPECT_TRUE(CurrentIs("Show"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Animator on 'Animated': no state 'Missing' on layer 0"));
    EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("Missing")));
    EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Hide")));
    // The same name is not found on layer 1, so the lookup is per layer.
    EXPECT_FALSE(animator->HasState(1, Animator::StringToHash("Hide")));
}

TEST_F(AnimatorTest, IsOverNeedsTheEndPassedAndNoTransition) {
    animator->Play("Hide", 0, 0.0f);  // 15 frames long
    Runtime::RunFrames(14);
    EXPECT_FALSE(animator->IsOver());
    // At frame 15 the time is 1.0 only within rounding, so IsOver is not checked until one frame
    // later, when the end is clearly passed.
    Runtime::Frame();
    EXPECT_NEAR(Normalized(), 1.0f, 1e-4f);
    Runtime::Frame();
    EXPECT_TRUE(animator->IsOver());

    // The blend alone makes IsOver false, although "Hide" has already run past its end.
    animator->CrossFade("Show", 0.1f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_FALSE(animator->IsOver());
}

TEST_F(AnimatorTest, AnExitTransitionBlendsIntoTheNextState) {
    // Leaves "Show" at normalised time 1.0, which is frame 30, and blends for 0.1 seconds, which
    // is 6 frames.
    animator->AddTransition("Show", "Idle", 1.0f, 0.1f);
    animator->Play("Show", 0, 0.0f);
    Runtime::RunFrames(30);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(CurrentIs("Show"));  // the state being left stays current while blending
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Idle"));
    Runtime::RunFrames(6);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(CurrentIs("Idle"));
    // "Idle" counts during the blend: 6 frames are 0.1 of its 1 second length.
    EXPECT_NEAR(Normalized(), 0.1f, 1e-3f);
}

TEST_F(AnimatorTest, CrossFadeEndsInTheTargetState) {
    animator->Play("Show", 0, 0.0f);
    // A blend of 0.05 seconds takes 3 frames, so it still runs after 2 and is done after the
    // third.
    animator->CrossFade("Hide", 0.05f);
    Runtime::RunFrames(2);
    EXPECT_TRUE(animator->IsInTransition(0));
    Runtime::Frame();
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(CurrentIs("Hide"));
}

TEST_F(AnimatorTest, ItStandsStillWhileDisabledOrPausedAndFollowsItsSpeed) {
    // Needed for the disabled part: the test expects "Show" to be still current at time 0 once the
    // animator is enabled again.
    animator->setKeepStateOnDisable(true);
    animator->Play("Show", 0, 0.0f);
    animator->setEnabled(false);
    Runtime::RunFrames(5);
    EXPECT_FLOAT_EQ(Normalized(), 0.0f);
    animator->setEnabled(true);
    Time::setTimeScale(0.0f);
    Runtime::RunFrames(5);
    EXPECT_FLOAT_EQ(Normalized(), 0.0f);
    Time::setTimeScale(1.0f);
    animator->setSpeed(2.0f);
    // At double speed 3 frames count as 0.1 seconds, or 0.2 of "Show". The frames spent disabled
    // or at time scale 0 added nothing.
    Runtime::RunFrames(3);
    EXPECT_NEAR(Normalized(), 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, ReactivationRestartsTheEntryStateUnlessItKeepsItsState) {
    animator->Play("Show", 0, 0.0f);
    Runtime::RunFrames(3);
    animator->gameObject()->SetActive(false);
    animator->gameObject()->SetActive(true);
    EXPECT_TRUE(CurrentIs("Idle"));

    animator->setKeepStateOnDisable(true);
    animator->Play("Show", 0, 0.0f);
    Runtime::RunFrames(3);
    animator->gameObject()->SetActive(false);
    // Frames spent inactive do not count: only the 3 frames before them remain, 0.05 of 0.5
    // seconds, which gives 0.1.
    Runtime::RunFrames(3);
    animator->gameObject()->SetActive(true);
    EXPECT_TRUE(CurrentIs("Show"));
    EXPECT_NEAR(Normalized(), 0.1f, 1e-4f);
}

TEST_F(AnimatorTest, SetEntryStateChoosesWhereItStarts) {
    auto* other = GameObject::Create("Other")->AddComponent<Animator>();
    other->AddState("A", 1.0f);
    other->AddState("B", 1.0f);
    // Replaces the default under which the first added state, "A", would be the entry.
    other->SetEntryState("B");
    EXPECT_TRUE(other->GetCurrentAnimatorStateInfo(0).IsName("B"));
}

TEST_F(AnimatorTest, AnInstantiatedCopyRunsOnItsOwn) {
    animator->Play("Show", 0, 0.0f);
    GameObject* copy = GameObject::Instantiate(*animator->gameObject());
    auto* copied = copy->GetComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    // Playing on the copy must leave the source in "Show". After 3 frames the copy reads 0.05 of
    // 0.25 seconds, or 0.2.
    copied->Play("Hide", 0, 0.0f);
    Runtime::RunFrames(3);
    EXPECT_TRUE(CurrentIs("Show"));
    EXPECT_TRUE(copied->GetCurrentAnimatorStateInfo(0).IsName("Hide"));
    EXPECT_NEAR(copied->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4f);
}

}  // namespace
