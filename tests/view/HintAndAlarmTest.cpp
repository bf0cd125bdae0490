// The booster-full hints, the five-shots hint and the rescue mode's alarm: showing once, hiding on time,
// the alarm's states, layout and sound rule.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "board/Stage.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "view/EffectLibrary.h"
#include "view/HintEffects.h"

namespace {

using namespace EffectTest;
using namespace Morvu::BubbleGameNS;
using State = AlarmEffectController::State;

// Builds the five-shots hint and the alarm under a bare scene object, while the booster hint comes
// from the manager. Tests step whole frames and compare counts with a small tolerance, since
// coroutine-like waits may add a frame or two.
class HintAndAlarmTest : public EffectFixture {
protected:
    void SetUp() override {
        EffectFixture::SetUp();
        Engine::Transform* scene = &Engine::GameObject::Create("Hud")->transform();
        fiveShots = EffectLibrary::CreateFiveBubblesLeftHint(scene);
        alarm = EffectLibrary::CreateAlarm(scene);
        // The alarm's sound, silent and long enough to be seen playing.
        alarm->m_audioSource->setClip(Engine::AudioClip::CreateSilent("alarm", 30.0f));
        Frames(1);
    }
    // Rounds to the nearest frame. A plain cast could lose one when the division lands just below
    // a whole number, for example 20.99 for 0.35 s, which should be 21.
    static int FramesFor(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }
    bool OverlayShown() const { return alarm->m_renderer->gameObject()->activeSelf(); }
    /// Whether the alarm started sounding since the last call.
    bool AlarmSounded() {
        // Reading also stops the source. The clip lasts 30 s, so without the stop a later call
        // would take the old sound for a new one.
        const bool playing = alarm->m_audioSource->isPlaying();
        alarm->m_audioSource->Stop();
        return playing;
    }

    FiveBubblesLeftHint* fiveShots = nullptr;
    AlarmEffectController* alarm = nullptr;
};

TEST_F(HintAndAlarmTest, ABoosterFullHintPlaysOnceAndHidesWhenItsAnimationIsOver) {
    BoosterFullHintEffect* hint = manager->m_comboHintFullEffect;
    auto* sound = hint->GetComponent<Engine::AudioSource>();
    sound->setClip(Engine::AudioClip::CreateSilent("full", 30.0f));
    hint->Show();
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    EXPECT_TRUE(sound->isPlaying());
    // Silences the first showing, so that isPlaying() after the second Show() can be true through
    // a new start alone.
    sound->Stop();
    Frames(10);
    // Showing again while it shows neither restarts it nor sounds.
    const float before = hint->m_animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    hint->Show();
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_GE(hint->m_animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    const int frames = FramesUntil([&] { return !hint->gameObject()->activeSelf(); });
    const float length = hint->m_animator->GetCurrentAnimatorStateInfo(0).length;
    // Ten frames had passed before the wait began, so they are added to get the whole showing,
    // which is the animation's length plus a few frames of waiting.
    EXPECT_NEAR(10 + frames, FramesFor(length) + 2, 2);
    // Once hidden it can show again.
    hint->Show();
    EXPECT_TRUE(sound->isPlaying());
    manager->ResetState();
    EXPECT_FALSE(hint->gameObject()->activeSelf());
}

TEST_F(HintAndAlarmTest, TheFiveShotsHintShowsHoldsExitsAndHides) {
    auto* animator = fiveShots->GetComponent<Engine::Animator>();
    fiveShots->ShowHint();
    EXPECT_TRUE(fiveShots->gameObject()->activeSelf());
    // The entry takes 0.5 s, or 30 frames; three more put the test just inside the hold, where the
    // animator still reports "Show".
    int frames = FramesFor(0.5f) + 3;
    Frames(frames);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Show"));
    fiveShots->ShowHint();  // already showing: nothing restarts
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Show"));
    // Starting three frames into the hold and waiting its full length ends about three frames into
    // "Exit", well before its 0.35 s (21 frames) are over.
    Frames(FramesFor(FiveBubblesLeftHint::kHoldSeconds));
    frames += FramesFor(FiveBubblesLeftHint::kHoldSeconds);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Exit"));
    frames += FramesUntil([&] { return !fiveShots->gameObject()->activeSelf(); });
    // Its entry state, the hold and "Exit", with a frame's wait before each check.
    const int expected = FramesFor(0.5f + FiveBubblesLeftHint::kHoldSeconds + 0.35f);
    // The lower bound shows that the repeated ShowHint() cut nothing short, the upper one that it
    // did not start the hold again.
    EXPECT_GE(frames, expected);
    EXPECT_LE(frames, expected + 5);
    fiveShots->ShowHint();
    Frames(5);
    // Five frames in, the hint is still in its entry, so this hides it without waiting for the
    // hold or "Exit".
    fiveShots->ResetState();
    EXPECT_FALSE(fiveShots->gameObject()->activeSelf());
}

TEST_F(HintAndAlarmTest, TheAlarmCoversTheStageFromItsBottomToJustAboveTheBoard) {
    Stage stage;
    // Bounds take a centre and a full size: the stage spans y from 1 - 6 = -5 to 7, the board from
    // 0 to 6. The widths differ, 6 against 5, to show that the overlay takes the stage's.
    stage.m_worldBounds = Engine::Bounds({0.5f, 1.0f, 0.0f}, {6.0f, 12.0f, 0.0f});
    stage.m_boardWorldBounds = Engine::Bounds({0.5f, 3.0f, 0.0f}, {5.0f, 6.0f, 0.0f});
    alarm->Layout(stage);
    // Bottom -5, top 6 + 0.1.
    EXPECT_FLOAT_EQ(alarm->m_renderer->transform().position().x, 0.5f);
    EXPECT_FLOAT_EQ(alarm->m_renderer->transform().position().y, (-5.0f + 6.1f) / 2.0f);
    EXPECT_FLOAT_EQ(alarm->m_renderer->size().x, 6.0f);
    EXPECT_FLOAT_EQ(alarm->m_renderer->size().y, 11.1f);
}

TEST_F(HintAndAlarmTest, TheAlarmGoesThroughItsStates) {
    EXPECT_EQ(alarm->state(), State::Idle);
    alarm->StopBlink();  // idle: nothing
    EXPECT_EQ(alarm->state(), State::Idle);
    EXPECT_FALSE(OverlayShown());

    alarm->StartBlink();
    EXPECT_EQ(alarm->state(), State::Blink);
    EXPECT_TRUE(alarm->IsBlink());
    EXPECT_TRUE(OverlayShown());
    EXPECT_TRUE(alarm->m_blinkAnimation->enabled());
    EXPECT_TRUE(alarm->m_blinkAnimation->IsPlaying());
    // A second start while blinking must leave the state as it is; callers may repeat the call.
    alarm->StartBlink();
    EXPECT_EQ(alarm->state(), State::Blink);

    alarm->StopBlink();
    EXPECT_EQ(alarm->state(), State::Stopping);
    // The blink animation writes the overlay's alpha, so it has to be off while the fade brings
    // that same alpha down.
    EXPECT_FALSE(alarm->m_blinkAnimation->enabled());
    EXPECT_FALSE(alarm->IsBlink());
    alarm->StopBlink();
    EXPECT_EQ(alarm->state(), State::Stopping);
    const int frames = FramesUntil([&] { return alarm->state() == State::Idle; });
    // One frame passes before the fade begins, then kFadeSeconds of it; two frames either way are
    // allowed.
    EXPECT_NEAR(frames, 1 + FramesFor(AlarmEffectController::kFadeSeconds), 2);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FLOAT_EQ(alarm->m_renderer->color().a, 0.0f);

    // The blink sets the alpha again.
    alarm->StartBlink();
    // The fade left the alpha at 0, so the overlay would be active but invisible if the blink did
    // not write the alpha again.
    Frames(20);
    EXPECT_GT(alarm->m_renderer->color().a, 0.05f);
}

TEST_F(HintAndAlarmTest, TheAlarmSoundsOnlyAfterTenSecondsAndThenAtMostEveryTenSeconds) {
    // The game clock is under ten seconds: no sound.
    alarm->StartBlink();
    Frames(2);
    EXPECT_FALSE(AlarmSounded());
    // Back to Idle, so that the next StartBlink() is a fresh start and not a repeated call that
    // changes nothing.
    alarm->ResetState();
    Frames(FramesFor(10.0f));
    alarm->StartBlink();
    EXPECT_FALSE(AlarmSounded());  // checked from the next frame on
    Frames(1);
    EXPECT_TRUE(AlarmSounded());
    // 594 frames after the last sound are 9.9 s, just too early. The 12 frames that follow make it
    // 10.1 s, and the alarm sounds again.
    Frames(FramesFor(9.9f));
    EXPECT_FALSE(AlarmSounded());
    Frames(FramesFor(0.2f));
    EXPECT_TRUE(AlarmSounded());
}

TEST_F(HintAndAlarmTest, StartingDuringTheFadeBlinksAtOnceAndSoundsOnTheNextFrame) {
    // Moves the game clock past its first ten seconds, during which the alarm stays silent.
    Frames(FramesFor(10.5f));
    alarm->StartBlink();
    Frames(1);
    EXPECT_TRUE(AlarmSounded());
    alarm->StopBlink();
    Frames(5);
    ASSERT_EQ(alarm->state(), State::Stopping);
    alarm->StartBlink();
    EXPECT_EQ(alarm->state(), State::Blink);
    EXPECT_TRUE(OverlayShown());
    Frames(1);
    // Only six frames lie between this sound and the previous one: the ten-second spacing holds
    // within one blink, and a new start is not held back by it.
    EXPECT_TRUE(AlarmSounded());
    // The stopped fade does not hide the overlay later.
    Frames(FramesFor(1.0f));
    EXPECT_EQ(alarm->state(), State::Blink);
    EXPECT_TRUE(OverlayShown());
}

TEST_F(HintAndAlarmTest, AResetDuringTheFadeHidesAtOnce) {
    alarm->StartBlink();
    Frames(3);
    alarm->StopBlink();
    Frames(3);
    alarm->ResetState();
    EXPECT_EQ(alarm->state(), State::Idle);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(alarm->m_blinkAnimation->enabled());
    // Half a second more, in case a fade that was still running touches the overlay after the
    // reset.
    Frames(30);
    EXPECT_FALSE(OverlayShown());
}

}  // namespace
