/*
 * Pins down how a tween timeline places, plays, repeats and kills its nested items. Each test
 * fills a sequence before the first frame, because the timeline takes no more items once it plays,
 * then steps 0.1 s frames and compares transforms, callbacks and activity with the planned times.
 * Where a value is read midway the ease is linear, so progress is simply elapsed time over
 * duration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MotionFixture.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

class SequenceTest : public MotionTest {
protected:
    // New objects start at position zero and scale one, which the expected values below count
    // from.
    Transform& NewTransform() { return MakeObject()->transform(); }
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksKeepTheirPlaces) {
    Transform& a = NewTransform();
    Transform& b = NewTransform();
    std::vector<std::string> log;
    // Stamps each note with the frame number, so the log checks both the order and the timing of
    // callbacks.
    auto note = [&](const char* what) { log.push_back(std::string(what) + "@" + std::to_string(Time::frameCount())); };

    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMove(a, {1, 0, 0}, 0.5f).SetEase(Ease::Linear));  // 0.0 - 0.5
    s.Append(Tweens::LocalMove(a, {3, 0, 0}, 0.5f).SetEase(Ease::Linear));  // 0.5 - 1.0, from where the first ended
    s.Join(Tweens::Scale(b, 2.0f, 0.5f).SetEase(Ease::Linear));             // with the second
    // Insert takes an absolute time, so this runs from 0.2 to 0.4 s and does not move the place
    // where the next append goes.
    s.Insert(0.2f, Tweens::LocalMove(b, {0, 1, 0}, 0.2f).SetEase(Ease::Linear));
    s.AppendInterval(0.2f);
    s.AppendCallback([&] { note("end callback"); });
    s.InsertCallback(0.3f, [&] { note("early callback"); });
    s.OnComplete([&] { note("complete"); });

    Frames(3);  // 0.3 s
    // Move a is 0.3 / 0.5 = 0.6 done, the inserted move is 0.1 / 0.2 = 0.5 done, and the joined
    // scale has not begun.
    EXPECT_NEAR(a.localPosition().x, 0.6f, 1e-4f);
    EXPECT_NEAR(b.localPosition().y, 0.5f, 1e-4f);
    EXPECT_EQ(b.localScale().x, 1.0f);
    Frames(4);  // 0.7 s
    // 0.2 s into the second leg, which runs from 1 to 3: 1 + 2 * 0.4 = 1.8. The scale, at the same
    // 0.4, gives 1 + 0.4 = 1.4.
    EXPECT_NEAR(a.localPosition().x, 1.8f, 1e-4f);
    EXPECT_NEAR(b.localScale().x, 1.4f, 1e-4f);
    EXPECT_EQ(b.localPosition().y, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(&a));
    Frames(3);  // 1.0 s: the tweens are done, the interval runs
    EXPECT_EQ(a.localPosition().x, 3.0f);
    EXPECT_EQ(b.localScale().x, 2.0f);
    EXPECT_TRUE(s.IsActive());
    Frames(2);  // 1.2 s
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(&a));
    // The end callback sits at 1.2 s, the very end of the timeline, and still runs before the
    // completion callback of the same frame.
    const std::vector<std::string> expected = {"early callback@3", "end callback@12", "complete@12"};
    EXPECT_EQ(log, expected);
    EXPECT_FLOAT_EQ(s.Duration(), 1.2f);
}

TEST_F(SequenceTest, RestartLoopsRewindTheNestedTweens) {
    Transform& t = NewTransform();
    int completions = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMove(t, {1, 0, 0}, 0.3f).SetEase(Ease::Linear));
    s.Append(Tweens::LocalMove(t, {1, 1, 0}, 0.3f).SetEase(Ease::Linear));
    s.SetLoops(2).OnComplete([&] { ++completions; });
    Frames(5);
    // 0.5 s is 0.2 s into the second leg of 0.3 s, hence two thirds.
    EXPECT_NEAR(t.localPosition().y, 2.0f / 3.0f, 1e-4f);
    Frames(2);  // 0.7 s: 0.1 s into the second loop, back on the first leg
    EXPECT_NEAR(t.localPosition().x, 1.0f / 3.0f, 1e-4f);
    // Restarting must also undo the second leg: y is back at 0 while the first leg is a third
    // done.
    EXPECT_EQ(t.localPosition().y, 0.0f);
    Frames(5);
    EXPECT_EQ(t.localPosition(), Vector3(1, 1, 0));
    // Completion is reported once after both loops, not once per loop.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
    Transform& t = NewTransform();
    int calls = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMove(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear));
    // 0.25 s falls between two frames, so rounding cannot decide whether it was crossed. The
    // playhead passes it on frame 3 going forward and on frame 8 going back.
    s.InsertCallback(0.25f, [&] { ++calls; });
    s.SetLoops(2, LoopType::Yoyo);
    Frames(5);
    EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-4f);
    EXPECT_EQ(calls, 1);
    Frames(2);
    // 0.2 s into the way back: 1 - 0.2 / 0.5 = 0.6.
    EXPECT_NEAR(t.localPosition().x, 0.6f, 1e-4f);
    Frames(3);
    EXPECT_EQ(t.localPosition().x, 0.0f);
    EXPECT_EQ(calls, 2);  // crossed once each way
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, DelaysAndLoopsOfNestedTweensTakeTheirRoomOnTheTimeline) {
    Transform& t = NewTransform();
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMove(t, {1, 0, 0}, 0.2f).SetEase(Ease::Linear).SetDelay(0.1f).SetLoops(2, LoopType::Yoyo));
    s.Append(Tweens::Scale(t, 0.0f, 0.1f));
    // The delay counts once and both loops count in full: 0.1 + 2 * 0.2 = 0.5 s, plus 0.1 s for
    // the scale.
    EXPECT_FLOAT_EQ(s.Duration(), 0.6f);
    Frames(2);
    // The first 0.1 s went to the delay, so the move is 0.1 s into its 0.2 s.
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-4f);
    Frames(2);
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-4f);  // on its way back
    Frames(2);
    EXPECT_EQ(t.localPosition().x, 0.0f);
    EXPECT_EQ(t.localScale().x, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillByTargetReachesIntoSequences) {
    Transform& a = NewTransform();
    Transform& b = NewTransform();
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMove(a, {1, 0, 0}, 0.5f).SetEase(Ease::Linear));
    s.Join(Tweens::LocalMove(b, {1, 0, 0}, 0.5f).SetEase(Ease::Linear));
    Frames(2);
    EXPECT_TRUE(Tweens::IsTweening(&a));
    // Kills the nested tween by its target and leaves the sequence running: a freezes at 0.2 / 0.5
    // = 0.4 while b travels on to its end.
    Tweens::Kill(&a);
    EXPECT_FALSE(Tweens::IsTweening(&a));
    Frames(5);
    EXPECT_NEAR(a.localPosition().x, 0.4f, 1e-4f);
    EXPECT_EQ(b.localPosition().x, 1.0f);
}

TEST_F(SequenceTest, KillingTheSequenceWithCompleteFinishesEverything) {
    Transform& t = NewTransform();
    int callbacks = 0;
    bool completed = false;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMove(t, {1, 0, 0}, 0.5f));
    s.AppendCallback([&] { ++callbacks; });
    s.Append(Tweens::Scale(t, 3.0f, 0.5f));
    s.OnComplete([&] { completed = true; });
    Frames(2);
    // Killing with completion takes the timeline to its end at once: items not yet started reach
    // their end values, the callback between them runs, and the completion callback fires, all
    // without another frame.
    s.Kill(true);
    EXPECT_EQ(t.localPosition().x, 1.0f);
    EXPECT_EQ(t.localScale().x, 3.0f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(Tweens::IsTweening(&t));
}

TEST_F(SequenceTest, ItemsCannotBeAddedOnceItPlays) {
    LogCapture capture;
    Transform& t = NewTransform();
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMove(t, {1, 0, 0}, 0.2f));
    Frames(1);
    Tween late = Tweens::Scale(t, 2.0f, 0.2f);
    // The sequence has already played one frame, so the append is refused. The late tween is left
    // outside it, and the duration stays 0.2 s.
    s.Append(late);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Sequence: items can only be added before the sequence starts playing"));
    Frames(1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FLOAT_EQ(s.Duration(), 0.2f);
    Frames(1);
    EXPECT_FALSE(late.IsActive());  // it played on its own instead
    EXPECT_EQ(t.localScale().x, 2.0f);
}

TEST_F(SequenceTest, EndlessNestedLoopsAreRefused) {
    LogCapture capture;
    Transform& t = NewTransform();
    Sequence s = Tweens::NewSequence();
    // An endless item would leave the sequence without a finite length. The loop count is refused
    // but the tween is kept for a single pass of 0.2 s.
    s.Append(Tweens::LocalMove(t, {1, 0, 0}, 0.2f).SetLoops(-1));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Sequence: a nested tween cannot loop for ever; it plays once"));
    Frames(3);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(t.localPosition().x, 1.0f);
}

TEST_F(SequenceTest, DestroyedTargetInsideASequenceIsSkipped) {
    GameObject* doomed = MakeObject();
    Transform& other = NewTransform();
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMove(doomed->transform(), {1, 0, 0}, 0.3f));
    s.Join(Tweens::LocalMove(other, {1, 0, 0}, 0.3f));
    Frames(1);
    // The target disappears while its nested tween is a third done. The sequence must go on
    // without touching it, so that the joined tween and the sequence itself can finish.
    DestroyImmediate(doomed);
    Frames(3);
    EXPECT_EQ(other.localPosition().x, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

}  // namespace
