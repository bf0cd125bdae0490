/*
 * Checks the tween engine from outside, by making tweens, stepping whole frames and comparing what
 * the targets then hold. The expected numbers come from one sum: the time run, less any delay,
 * over the duration gives the progress, which the ease turns into a value. Values on the way are
 * compared within a tolerance, while many end values must match exactly. Rotation, loops, kills,
 * destroyed targets, time scale, routines, punches and plain getters and setters follow the timing
 * tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MotionFixture.h"
#include "engine/kernel/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

class TweenTest : public MotionTest {
protected:
    Transform& NewTransform() { return MakeObject()->transform(); }
};

// ---- Timing and easing -------------------------------------------------------------------------------------

struct TimingRow {
    Ease ease;
    int frames;
    float x;
};

TEST_F(TweenTest, MoveFollowsItsEaseFrameByFrame) {
    // 0.1 s frames; a one-second move from 0 to 10 starts on the frame after it was made.
    const TimingRow rows[] = {
        {Ease::Linear, 1, 1.0f},   {Ease::Linear, 5, 5.0f},    {Ease::Linear, 10, 10.0f},
        {Ease::InQuad, 5, 2.5f},   {Ease::OutQuad, 5, 7.5f},   {Ease::InOutQuad, 3, 1.8f},
        {Ease::OutBack, 5, 10.876975f}, {Ease::Default, 2, 3.6f}, {Ease::InBack, 10, 10.0f},
    };
    for (const TimingRow& row : rows) {
        // A row may end before its tween does, so each row has its own object and no older move
        // writes to it.
        Transform& t = NewTransform();
        Tweens::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(row.ease);
        Frames(row.frames);
        EXPECT_NEAR(t.localPosition().x, row.x, 1e-4f) << "ease " << static_cast<int>(row.ease) << " after "
                                                        << row.frames << " frames";
    }
}

TEST_F(TweenTest, NothingMovesInTheFrameOfCreation) {
    Transform& t = NewTransform();
    Tweens::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    EXPECT_EQ(t.localPosition().x, 0.0f);
    Frames(1);
    EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-5f);
}

// Half a second is five frames, so the fourth leaves the tween active and the fifth completes it.
// Out-back overshoots on the way, yet the last write is the exact target.
TEST_F(TweenTest, CompletesOnTimeWithTheExactEndValueAndOneCompletion) {
    Transform& t = NewTransform();
    t.setLocalPosition({1, 1, 1});
    int completions = 0;
    int completedAtFrame = -1;
    Tween tween = Tweens::LocalMove(t, {0.3f, -2.7f, 5.1f}, 0.5f).SetEase(Ease::OutBack).OnComplete([&] {
        ++completions;
        completedAtFrame = Time::frameCount();
    });
    Frames(4);
    EXPECT_TRUE(tween.IsActive());
    Frames(1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_EQ(completedAtFrame, 5);
    EXPECT_EQ(t.localPosition(), Vector3(0.3f, -2.7f, 5.1f));
    t.setLocalPosition({9, 9, 9});
    Frames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t.localPosition(), Vector3(9, 9, 9));
}

// After the delay the move goes from 5 to 10, so half a second later x is 5 + 5 * 0.5 = 7.5. A
// start value taken at creation would give 5 there.
TEST_F(TweenTest, StartValueIsTakenWhenTheTweenStarts) {
    Transform& t = NewTransform();
    Tweens::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.3f);
    t.setLocalPosition({5, 0, 0});  // after creation, before the start
    Frames(3);
    EXPECT_EQ(t.localPosition().x, 5.0f);
    Frames(5);
    EXPECT_NEAR(t.localPosition().x, 7.5f, 1e-4f);
}

// Waiting counts as active and as tweening the target, but not as playing. Seven frames are 0.7 s,
// which leaves 0.2 s of movement after the delay and x at 2.
TEST_F(TweenTest, DelayHoldsTheTweenActiveButNotPlaying) {
    Transform& t = NewTransform();
    Tween tween = Tweens::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(4);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(Tweens::IsTweening(&t));
    EXPECT_EQ(t.localPosition().x, 0.0f);
    Frames(3);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_NEAR(t.localPosition().x, 2.0f, 1e-4f);
}

TEST_F(TweenTest, ZeroDurationLandsOnTheFirstFrame) {
    Transform& t = NewTransform();
    bool done = false;
    Tweens::Scale(t, 0.0f, 0.0f).OnComplete([&] { done = true; });
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(t.localScale(), Vector3(0, 0, 0));
}

// The callback reads the position, so a first entry of 1 and not 0 shows that it runs after the
// write. Six frames give four entries because the move ends with the fourth.
TEST_F(TweenTest, OnUpdateRunsAfterEveryChange) {
    Transform& t = NewTransform();
    std::vector<float> seen;
    Tweens::LocalMove(t, {4, 0, 0}, 0.4f).SetEase(Ease::Linear).OnUpdate([&] { seen.push_back(t.localPosition().x); });
    Frames(6);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[0], 1.0f, 1e-4f);
    EXPECT_NEAR(seen[2], 3.0f, 1e-4f);
    EXPECT_EQ(seen[3], 4.0f);
}

// Here 10 is a speed, not a time: the distance from the origin to (3, 4) is 5, so the move takes
// 0.5 s, and one frame covers a fifth of it, 0.6 in x.
TEST_F(TweenTest, SpeedBasedMoveTakesDistanceOverSpeed) {
    Transform& t = NewTransform();
    Tween tween = Tweens::Move(t, {3, 4, 0}, 10.0f).SetSpeedBased().SetEase(Ease::Linear);
    Frames(1);
    EXPECT_FLOAT_EQ(tween.Duration(), 0.5f);
    EXPECT_NEAR(t.position().x, 0.6f, 1e-4f);
    Frames(4);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(t.position(), Vector3(3, 4, 0));
}

TEST_F(TweenTest, WorldMoveUnderAMovedParent) {
    GameObject* parent = MakeObject("Parent");
    parent->transform().setLocalPosition({10, 0, 0});
    GameObject* child = GameObject::Create("Child", &parent->transform());
    // The target is a world position, so under a parent at x 10 the child must end at local x 2.
    Tweens::Move(child->transform(), {12, 2, 0}, 0.2f);
    Frames(2);
    EXPECT_NEAR(child->transform().position().x, 12.0f, 1e-4f);
    EXPECT_NEAR(child->transform().localPosition().x, 2.0f, 1e-4f);
}

// ---- Rotation ------------------------------------------------------------------------------------------------

TEST_F(TweenTest, RotationTakesTheShortestWayAndLandsOnTheTarget) {
    Transform& t = NewTransform();
    // From 350 to 10 the short way is 20 degrees up, so halfway the angle is 360, not yet wrapped.
    // The last frame writes 10 as asked for, not 370.
    t.setLocalRotationZ(350.0f);
    Tweens::LocalRotateZ(t, 10.0f, 1.0f).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(t.localRotationZ(), 360.0f, 1e-3f);
    Frames(5);
    EXPECT_EQ(t.localRotationZ(), 10.0f);

    Transform& u = NewTransform();
    Tweens::LocalRotateZ(u, 270.0f, 1.0f).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(u.localRotationZ(), -45.0f, 1e-3f);
}

// A full turn ends where it begins, so the shortest way would be no movement at all; this mode
// interpolates the plain numbers and leaves 360 at the end unwrapped.
TEST_F(TweenTest, RotationBeyond360TurnsTheWholeWay) {
    Transform& t = NewTransform();
    Tweens::LocalRotateZ(t, 360.0f, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(t.localRotationZ(), 180.0f, 1e-3f);
    Frames(5);
    EXPECT_EQ(t.localRotationZ(), 360.0f);

    Transform& spin = NewTransform();  // one clockwise turn every 5 s for ever
    Tween endless =
        Tweens::LocalRotateZ(spin, -360.0f, 5.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1);
    // 6 s is one whole loop and 1 s of the next, a fifth of -360, hence -72.
    Frames(60);
    EXPECT_TRUE(endless.IsActive());
    EXPECT_NEAR(spin.localRotationZ(), -72.0f, 1e-2f);
}

// World angle 0 under a parent turned by 30 needs a local angle of -30. The third frame reaches
// 0.3 s, past the 0.25 s duration, and must stop at the target.
TEST_F(TweenTest, WorldRotationUnderARotatedParent) {
    GameObject* parent = MakeObject("Parent");
    parent->transform().setLocalRotationZ(30.0f);
    GameObject* child = GameObject::Create("Child", &parent->transform());
    Tweens::RotateZ(child->transform(), 0.0f, 0.25f);
    Frames(3);
    EXPECT_NEAR(child->transform().rotationZ(), 0.0f, 1e-3f);
    EXPECT_NEAR(child->transform().localRotationZ(), -30.0f, 1e-3f);
}

// ---- Loops ---------------------------------------------------------------------------------------------------

TEST_F(TweenTest, RestartLoopsBeginAgainFromTheStart) {
    Transform& t = NewTransform();
    int completions = 0;
    Tween tween = Tweens::LocalMove(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(2).OnComplete([&] { ++completions; });
    Frames(3);
    EXPECT_NEAR(t.localPosition().x, 0.6f, 1e-4f);
    Frames(4);  // 0.7 s: 0.2 s into the second loop
    EXPECT_NEAR(t.localPosition().x, 0.4f, 1e-4f);
    // Ten frames are 1.0 s, the end of both loops. Restart loops finish on the end value, and
    // OnComplete has run once for the whole tween, not once per loop.
    Frames(3);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(t.localPosition().x, 1.0f);
    EXPECT_EQ(completions, 1);
}

// The way back runs the same curve in reverse. Easing it afresh from the end would give 1 - 0.4 *
// 0.4 = 0.84 at the second check instead of 0.36.
TEST_F(TweenTest, YoyoLoopsPlayEverySecondLoopBackwards) {
    Transform& t = NewTransform();
    Tween tween = Tweens::LocalMove(t, {1, 0, 0}, 0.5f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Frames(4);  // forward at 0.8: in-quad 0.64
    EXPECT_NEAR(t.localPosition().x, 0.64f, 1e-4f);
    Frames(3);  // backward, 0.2 s in: progress 0.6, in-quad 0.36
    EXPECT_NEAR(t.localPosition().x, 0.36f, 1e-4f);
    Frames(3);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(t.localPosition().x, 0.0f);  // an even number of yoyo loops ends at the start
}

TEST_F(TweenTest, EndlessYoyoNeverCompletesUntilKilled) {
    Transform& t = NewTransform();
    bool completed = false;
    Tween tween =
        Tweens::LocalMove(t, {2, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
            completed = true;
        });
    Frames(25);  // 2.5 s: third loop (forward), halfway
    EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-3f);
    Frames(10);  // 3.5 s: fourth loop (backward), halfway
    EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-3f);
    Frames(2);  // 3.7 s
    EXPECT_NEAR(t.localPosition().x, 0.6f, 1e-3f);
    EXPECT_TRUE(tween.IsActive());
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(completed);
}

// ---- Kill and "is tweening" ----------------------------------------------------------------------------------

TEST_F(TweenTest, KillByTargetStopsWhereItIs) {
    Transform& a = NewTransform();
    Transform& b = NewTransform();
    bool completed = false;
    Tweens::LocalMove(a, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    Tweens::Scale(a, 2.0f, 1.0f);
    Tweens::LocalMove(b, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(3);
    EXPECT_TRUE(Tweens::IsTweening(&a));
    // The count covers both tweens of a, the move and the scale, while b's keeps running and ends
    // at its tenth frame. The killed move leaves x at 3, where three frames brought it.
    EXPECT_EQ(Tweens::Kill(&a), 2);
    EXPECT_FALSE(Tweens::IsTweening(&a));
    EXPECT_TRUE(Tweens::IsTweening(&b));
    Frames(10);
    EXPECT_NEAR(a.localPosition().x, 3.0f, 1e-4f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(b.localPosition().x, 10.0f);
    EXPECT_FALSE(Tweens::IsTweening(&b));
}

// The tween is still in its delay when killed, yet x jumps to 10 and OnComplete runs inside the
// call, with no frame between. The 30 frames after it would let a tween left alive complete again.
TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCompletes) {
    Transform& t = NewTransform();
    int completions = 0;
    Tweens::LocalMove(t, {10, 0, 0}, 1.0f).SetDelay(2.0f).OnComplete([&] { ++completions; });
    Frames(1);
    Tweens::Kill(&t, true);
    EXPECT_EQ(t.localPosition().x, 10.0f);
    EXPECT_EQ(completions, 1);
    Frames(30);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillingItselfFromItsOwnUpdate) {
    Transform& t = NewTransform();
    // Declared apart from the assignment because the callback captures it by reference and calls
    // Kill on it; the handle is set before the first frame runs the callback.
    Tween tween;
    tween = Tweens::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        if (t.localPosition().x >= 2.0f - 1e-4f) tween.Kill();
    });
    Frames(10);
    EXPECT_NEAR(t.localPosition().x, 2.0f, 1e-4f);
    EXPECT_FALSE(tween.IsActive());
}

// The second move is made during the second frame's completion and doesn't move in that frame. One
// frame later it is halfway through its 0.2 s, so y is 0.5.
TEST_F(TweenTest, ChainingFromACompletion) {
    Transform& t = NewTransform();
    Tweens::LocalMove(t, {1, 0, 0}, 0.2f).SetEase(Ease::Linear).OnComplete([&] {
        Tweens::LocalMove(t, {1, 1, 0}, 0.2f).SetEase(Ease::Linear);
    });
    Frames(2);
    EXPECT_EQ(t.localPosition(), Vector3(1, 0, 0));
    Frames(1);
    EXPECT_NEAR(t.localPosition().y, 0.5f, 1e-4f);
    Frames(1);
    EXPECT_EQ(t.localPosition(), Vector3(1, 1, 0));
}

TEST_F(TweenTest, DestroyedTargetStopsQuietly) {
    GameObject* go = MakeObject();
    bool completed = false;
    int updates = 0;
    Tween tween = Tweens::LocalMove(go->transform(), {10, 0, 0}, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] {
        completed = true;
    });
    Frames(2);
    Destroy(go);
    Frames(1);  // the object goes at the end of this frame
    // Taken after the frame in which the object goes, since the tween may still update during it.
    // The 20 frames that follow would have been enough to finish the move.
    const int updatesWhileAlive = updates;
    Frames(20);
    EXPECT_EQ(updates, updatesWhileAlive);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// A value tween has only numbers and a callback, so the link is what ties it to an object's life.
// DestroyImmediate needs no frame, so the value read straight after it must stay.
TEST_F(TweenTest, LinkedObjectStopsAGenericTween) {
    GameObject* owner = MakeObject();
    float value = 0.0f;
    Tween tween = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetLink(*owner);
    Frames(2);
    DestroyImmediate(owner);
    const float before = value;
    Frames(5);
    EXPECT_EQ(value, before);
    EXPECT_FALSE(tween.IsActive());
}

// The first tween is over after one frame, which frees its place for a later one. The old handle
// must not reach the newcomer: its Kill leaves the second tween active.
TEST_F(TweenTest, StaleHandleReadsInactiveAfterItsSlotIsReused) {
    Transform& t = NewTransform();
    Tween first = Tweens::Scale(t, 2.0f, 0.1f);
    Frames(3);
    Tween second = Tweens::Scale(t, 3.0f, 1.0f);
    Frames(1);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    first.Kill();
    EXPECT_TRUE(second.IsActive());
}

// ---- Time --------------------------------------------------------------------------------------------------

TEST_F(TweenTest, TimeScaleZeroHoldsGameTimeTweensButNotUnscaledOnes) {
    Transform& scaled = NewTransform();
    Transform& unscaled = NewTransform();
    Tweens::LocalMove(scaled, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    Tween u = Tweens::LocalMove(unscaled, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetUnscaled();
    // With time stopped, five frames still bring the unscaled move its 0.5 s and so its end, while
    // the scaled one stays at 0.
    Time::setTimeScale(0.0f);
    Frames(5);
    EXPECT_EQ(scaled.localPosition().x, 0.0f);
    EXPECT_EQ(unscaled.localPosition().x, 1.0f);
    EXPECT_FALSE(u.IsActive());
    // Each frame now gives 0.05 s, so two frames are 0.1 s of the 0.5 s move: x is 0.2.
    Time::setTimeScale(0.5f);
    Frames(2);
    EXPECT_NEAR(scaled.localPosition().x, 0.2f, 1e-4f);
}

// ---- Routines ------------------------------------------------------------------------------------------------

class TweenWaiter : public Component {
public:
    int resumedAt = -1;
    float xWhenResumed = 0.0f;

    // The handle comes by value, so the routine keeps its own copy while suspended. It resumes
    // when the tween completes or is killed, then notes the frame and the position for the test to
    // read.
    Routine WaitCo(Tween tween) {
        co_await tween.WaitForCompletion();
        resumedAt = Time::frameCount();
        xWhenResumed = transform().localPosition().x;
    }
};

TEST_F(TweenTest, RoutineWaitsForCompletion) {
    GameObject* go = MakeObject();
    auto* waiter = go->AddComponent<TweenWaiter>();
    Tween tween = Tweens::LocalMove(go->transform(), {3, 0, 0}, 0.5f);
    waiter->StartRoutine(waiter->WaitCo(tween));
    Frames(4);
    EXPECT_EQ(waiter->resumedAt, -1);
    Frames(1);
    EXPECT_EQ(waiter->resumedAt, 5);  // the frame the tween completed
    EXPECT_EQ(waiter->xWhenResumed, 3.0f);
}

TEST_F(TweenTest, RoutineWaitEndsWhenTheTweenIsKilled) {
    GameObject* go = MakeObject();
    auto* waiter = go->AddComponent<TweenWaiter>();
    Tween tween = Tweens::LocalMove(go->transform(), {3, 0, 0}, 10.0f);
    waiter->StartRoutine(waiter->WaitCo(tween));
    Frames(2);
    // The kill falls between frames 2 and 3, and the wait ends in frame 3 instead of lasting for
    // the tween's 10 s.
    Tweens::Kill(&go->transform());
    Frames(1);
    EXPECT_EQ(waiter->resumedAt, 3);
}

// ---- Punch ---------------------------------------------------------------------------------------------------

TEST_F(TweenTest, PunchScaleSwingsOutAndSettlesOnTheStartScale) {
    RuntimeOptions options;
    // Steps of 5 ms sample the swing finely enough to catch its peak within 0.01; with 0.1 s
    // frames there would be only five samples of the punch.
    options.manualDelta = 0.005f;
    Runtime::Init(options);
    Transform& t = NewTransform();
    t.setLocalScale({1, 1, 1});
    Tween punch = Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.5f, 10, 1.0f);
    float highest = 1.0f;
    float lowest = 1.0f;
    while (punch.IsActive()) {
        Frames(1);
        highest = std::max(highest, t.localScale().x);
        lowest = std::min(lowest, t.localScale().x);
    }
    EXPECT_NEAR(highest, 1.2f, 0.01f);
    EXPECT_LT(lowest, 0.95f);  // full elasticity swings to the other side
    EXPECT_EQ(t.localScale(), Vector3(1, 1, 1));
    EXPECT_NEAR(Time::time(), 0.5f, 0.006f);

    Transform& stiff = NewTransform();
    Tween noBounce = Tweens::PunchScale(stiff, {0.3f, 0.3f, 0.3f}, 0.25f, 10, 0.0f);
    // Reset for the second punch, which has zero elasticity and so must not dip below the start
    // scale.
    lowest = 1.0f;
    while (noBounce.IsActive()) {
        Frames(1);
        lowest = std::min(lowest, stiff.localScale().x);
    }
    EXPECT_GE(lowest, 1.0f - 1e-6f);
}

// ---- Values and templates ------------------------------------------------------------------------------------

struct FakeSprite {
    // The templates work through getters and setters, so these plain types can stand for engine
    // objects. Here alpha is part of the colour, and a fade has to leave the other channels as
    // they were.
    Color m_color{0.2f, 0.4f, 0.6f, 1.0f};
    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }
};
struct FakeGroup {
    float m_alpha = 0.0f;
    float alpha() const { return m_alpha; }
    void setAlpha(float a) { m_alpha = a; }
};
struct FakeImage {
    float m_fill = 0.0f;
    Color m_color{1, 1, 1, 1};
    float fillAmount() const { return m_fill; }
    void setFillAmount(float f) { m_fill = f; }
    const Color& color() const { return m_color; }
    void setColor(Color c) { m_color = c; }
};
struct FakeRect {
    Vector2 m_anchored{0, 0};
    Vector2 anchoredPosition() const { return m_anchored; }
    void setAnchoredPosition(Vector2 p) { m_anchored = p; }
};

TEST_F(TweenTest, FadesChangeOnlyTheAlpha) {
    FakeSprite sprite;
    FakeGroup group;
    Tweens::Fade(sprite, 0.0f, 0.4f).SetEase(Ease::Linear);
    Tweens::Fade(group, 1.0f, 0.4f).SetEase(Ease::Linear).SetUnscaled();
    Frames(2);
    EXPECT_NEAR(sprite.m_color.a, 0.5f, 1e-4f);
    EXPECT_EQ(sprite.m_color.r, 0.2f);
    EXPECT_EQ(sprite.m_color.b, 0.6f);
    EXPECT_NEAR(group.m_alpha, 0.5f, 1e-4f);
    EXPECT_TRUE(Tweens::IsTweening(&sprite));
    Frames(2);
    EXPECT_EQ(sprite.m_color, Color(0.2f, 0.4f, 0.6f, 0.0f));
    EXPECT_EQ(group.m_alpha, 1.0f);
}

TEST_F(TweenTest, FadeOfASpriteRendererStopsWithItsComponent) {
    GameObject* go = MakeObject("Lamp");
    auto* lamp = go->AddComponent<SpriteRenderer>();
    lamp->setColor(Color(1, 0.5f, 0, 1));
    // The target is the renderer, not its game object, so destroying just the component has to end
    // the fade.
    Tween fade = Tweens::Fade(*lamp, 0.0f, 0.4f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(lamp->color().a, 0.5f, 1e-4f);
    EXPECT_TRUE(Tweens::IsTweening(lamp));
    Destroy(lamp);
    Frames(3);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(lamp));
}

TEST_F(TweenTest, ColourFillAndAnchoredPosition) {
    FakeImage image;
    FakeRect rect;
    rect.m_anchored = {0, -400};
    Tweens::ColorTo(image, Color(0, 0, 0, 0.5f), 0.2f).SetEase(Ease::Linear);
    Tweens::Fill(image, 1.0f, 0.25f).SetEase(Ease::Linear);
    // Delay and duration make 0.85 s: after eight frames the slide is still on its way, and the
    // ninth ends it.
    Tween slide = Tweens::AnchorPos(rect, {0, 0}, 0.35f).SetDelay(0.5f);
    Frames(1);
    // One frame is half of the 0.2 s colour change, so alpha goes from 1 to 0.75, and 0.4 of the
    // 0.25 s fill. Both tweens share one target and run side by side.
    EXPECT_NEAR(image.m_color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(image.m_color.a, 0.75f, 1e-4f);
    EXPECT_NEAR(image.m_fill, 0.4f, 1e-4f);
    Frames(7);
    EXPECT_EQ(image.m_color, Color(0, 0, 0, 0.5f));
    EXPECT_EQ(image.m_fill, 1.0f);
    EXPECT_TRUE(slide.IsActive());
    EXPECT_LT(rect.m_anchored.y, 0.0f);
    Frames(1);
    EXPECT_EQ(rect.m_anchored, Vector2(0, 0));
}

TEST_F(TweenTest, GenericValuesAndNumbers) {
    Vector2 anchorMax{0, 0.5f};
    // The tween works through two callbacks, so the address given last is what IsTweening can find
    // it by.
    Tweens::To([&] { return anchorMax; }, [&](Vector2 v) { anchorMax = v; }, Vector2(1, 0.5f), 0.5f, &anchorMax)
        .SetEase(Ease::Linear);
    std::vector<int> counts;
    Tween counter = Tweens::IntValue(0, 10, 1.0f, [&](int v) { counts.push_back(v); }).SetEase(Ease::Linear);
    float number = -1.0f;
    Tweens::Value(2.0f, 4.0f, 0.4f, [&](float v) { number = v; }).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(anchorMax.x, 0.4f, 1e-4f);
    EXPECT_TRUE(Tweens::IsTweening(&anchorMax));
    EXPECT_NEAR(number, 3.0f, 1e-4f);
    Frames(8);
    EXPECT_EQ(anchorMax, Vector2(1, 0.5f));
    EXPECT_FALSE(counter.IsActive());
    // Ten frames raise the number by one each, so the setter must have had each whole number once,
    // with no repeat or gap from rounding.
    const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(number, 4.0f);
}

}  // namespace
