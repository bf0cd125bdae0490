// The fireball shot's effect: the stage darkens, the fire bursts along the shot, and both go; frames of 1/60 s.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundGroups.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "view/EffectFixture.h"
#include "view/FireballEffect.h"

namespace {

using Morvu::BubbleGameNS::FireballEffect;
using Engine::Vector3;

// Plays one effect, created under the fixture's world and handed to the manager, so that a reset
// through the manager reaches it. The helpers read visibility from the game objects' active flags
// and the darkness from the sprite's alpha.
class FireballEffectTest : public EffectTest::EffectFixture {
protected:
    void SetUp() override {
        EffectFixture::SetUp();
        // The sound group has to exist before a shot, under the name the effect plays; a silent
        // clip is enough for the sounds to be counted.
        Engine::SoundGroups::Add({FireballEffect::kSoundName, {Engine::AudioClip::CreateSilent("fireball", 1.0f)}, 1.0f, nullptr});
        effect = FireballEffect::Create(world);
        manager->m_fireBallEffect = effect;
        // The result is dropped on purpose: the call clears the count, so a test's first
        // NewSounds() after a shot reports that shot alone.
        NewSounds();
    }
    bool DarkShown() const { return effect->m_backgroundRenderer->gameObject()->activeSelf(); }
    float DarkAlpha() const { return effect->m_backgroundRenderer->color().a; }
    bool FireShown() const { return effect->m_effectPS->gameObject()->activeSelf(); }

    FireballEffect* effect = nullptr;
};

TEST_F(FireballEffectTest, TheStageDarkensTheFireBurstsAlongTheShotAndBothGo) {
    EXPECT_FALSE(DarkShown());
    EXPECT_FALSE(FireShown());
    effect->PlayEffect(nullptr, {1.0f, -4.0f, 0.0f}, {1.0f, 1.0f});
    EXPECT_TRUE(effect->m_isEffectRunning());
    EXPECT_EQ(NewSounds(), 1);
    // The start is spread over two frames: the first shows the dark sprite while still fully
    // transparent, the second starts the fire.
    Frames(1);
    ASSERT_TRUE(DarkShown());
    EXPECT_NEAR(DarkAlpha(), 0.0f, 1e-6f);
    EXPECT_FALSE(FireShown());
    Frames(1);
    EXPECT_TRUE(FireShown());
    EXPECT_TRUE(effect->m_effectPS->isPlaying());
    EXPECT_EQ(effect->m_effectPS->transform().position(), (Vector3{1.0f, -4.0f, 0.0f}));
    // Up along (1, 1): turned 45 degrees clockwise.
    EXPECT_NEAR(effect->m_effectPS->transform().localRotationZ(), -45.0f, 1e-4f);
    // Sixteen frames have now run. The fade began on the first and needs 0.25 * 60 = 15 more, so
    // it has just finished.
    Frames(14);
    EXPECT_NEAR(DarkAlpha(), FireballEffect::kDarkAlpha, 1e-4f) << "faded in over 0.25 s";
    // 0.8 s after the fire started the stage brightens over 0.25 s.
    Frames(32);
    // The fire started on frame 2 and 0.8 s are 48 frames, so brightening is due at about frame
    // 50. Frame 48 is still fully dark and frame 51 is not.
    EXPECT_NEAR(DarkAlpha(), FireballEffect::kDarkAlpha, 1e-4f);
    Frames(3);
    EXPECT_LT(DarkAlpha(), FireballEffect::kDarkAlpha);
    const int over = FramesUntil([&] { return !effect->m_isEffectRunning(); });
    ASSERT_GT(over, 0);
    EXPECT_FALSE(FireShown());
    EXPECT_FALSE(effect->m_effectPS->IsAlive());
    // The effect may stop counting as running before the stage is bright again, so the dark sprite
    // gets its own wait.
    FramesUntil([&] { return !DarkShown(); }, 30);
    EXPECT_FALSE(DarkShown());
    EXPECT_FALSE(Engine::Tweens::IsTweening(effect->m_backgroundRenderer));
}

TEST_F(FireballEffectTest, ASecondShotWhileRunningRestartsNothing) {
    effect->PlayEffect(nullptr, {0.0f, -4.0f, 0.0f}, {0.0f, 1.0f});
    NewSounds();
    Frames(20);
    const float alpha = DarkAlpha();
    // Position and direction both differ from the first shot, so a restart would show in the
    // transform as well as in the sound count.
    effect->PlayEffect(nullptr, {3.0f, -4.0f, 0.0f}, {1.0f, 0.0f});
    EXPECT_EQ(NewSounds(), 0);
    Frames(1);
    EXPECT_EQ(effect->m_effectPS->transform().position(), (Vector3{0.0f, -4.0f, 0.0f}));
    EXPECT_NEAR(effect->m_effectPS->transform().localRotationZ(), 0.0f, 1e-4f);
    EXPECT_GE(DarkAlpha(), alpha);
}

TEST_F(FireballEffectTest, AResetHidesEverythingAtOnceAndTheNextShotPlaysInFull) {
    effect->PlayEffect(nullptr, {0.0f, -4.0f, 0.0f}, {0.0f, 1.0f});
    Frames(10);
    ASSERT_TRUE(FireShown());
    manager->ResetState();
    EXPECT_FALSE(effect->m_isEffectRunning());
    EXPECT_FALSE(FireShown());
    EXPECT_FALSE(DarkShown());
    EXPECT_FALSE(effect->m_effectPS->IsAlive());
    // A second of frames gives a leftover fade or a delayed step of the cancelled shot time to
    // bring the dark sprite back.
    Frames(60);
    EXPECT_FALSE(DarkShown());
    NewSounds();
    effect->PlayEffect(nullptr, {0.0f, -4.0f, 0.0f}, {0.0f, 1.0f});
    EXPECT_EQ(NewSounds(), 1);
    Frames(2);
    EXPECT_TRUE(DarkShown());
    EXPECT_TRUE(FireShown());
    // The fire alone lasts 48 frames from frame 2, so more than 40 must remain; a timer left from
    // the cancelled shot would end this one early.
    EXPECT_GT(FramesUntil([&] { return !effect->m_isEffectRunning(); }), 40);
}

}  // namespace
