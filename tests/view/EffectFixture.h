/*
 * Runs effect tests on a clock that moves one sixtieth of a second a frame, so waits can be
 * counted in frames. SetUp starts the runtime before it makes any object, hook or sound, and
 * TearDown removes the hook before shutting the runtime down. The particle pools are driven by a
 * static event, which the hook raises in the update phase. Effects land under the world root or
 * the board's effect container, and sounds are measured by counting the playing voices and then
 * stopping them.
 */
#pragma once
// A scene with the game's effect manager and its parts, a world root and a board container, silent sound
// groups under every name the effects play, and the scene's per-frame event raised each frame.
#include <gtest/gtest.h>

#include <string>

#include "data/AudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/PlaylistController.h"
#include "engine/audio/SoundGroups.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "view/EffectManager.h"
#include "view/RecycleParticlePool.h"

namespace EffectTest {

class EffectFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        Engine::RuntimeOptions options;
        options.manualDelta = kFrame;
        Engine::Runtime::Init(options);
        // The clips are silent but last 5 seconds, 300 frames, so a voice is still playing when a
        // test counts it soon after a play.
        for (const char* name : {"pop_1", "pop_2", "pop_3", "pop_4", "pop_5", "pop_6", "pop_7", "pop_8", "bubble_collide",
                                 "laser", "lightning", "bomb", "star", "land"})
            Engine::SoundGroups::Add({name, {Engine::AudioClip::CreateSilent(name, 5.0f)}, 1.0f, nullptr});
        Engine::GameObject::Create(Morvu::AudioManager::kPlaylistControllerName)->AddComponent<Engine::PlaylistController>();
        Engine::GameObject::Create("Audio")->AddComponent<Morvu::AudioManager>();
        world = &Engine::GameObject::Create("World")->transform();
        boardRoot = &Engine::GameObject::Create("Board")->transform();
        // A child of the board, so effects placed in it follow when a test moves boardRoot.
        boardEffects = &Engine::GameObject::Create("Effects", boardRoot)->transform();
        manager = Engine::GameObject::Create("EffectManager")->AddComponent<Morvu::BubbleGameNS::EffectManager>();
        manager->m_worldTransform = world;
        manager->m_boardTransform = boardEffects;
        m_hook = Engine::Runtime::AddHook(Engine::FramePhase::Update,
                                          [] { Morvu::BubbleGameNS::RecycleParticlePool::s_updateEvent.Invoke(); });
        Engine::Runtime::Frame();
        // Drops whatever began to sound during set-up, so a test's first NewSounds() counts its
        // own voices.
        Engine::Audio::StopAll();
    }
    void TearDown() override {
        Engine::Runtime::RemoveHook(Engine::FramePhase::Update, m_hook);
        Engine::Runtime::Shutdown();
        // The groups are cleared apart from the runtime, so the next SetUp adds its names to an
        // empty set.
        Engine::SoundGroups::Clear();
    }

    /// Voices that started since the last call.
    int NewSounds() {
        const int count = Engine::Audio::playingCount();
        // Stopping the voices is what lets the next call start from zero. It also ends the sounds
        // IsPlaying() asks about, so that question has to come first.
        Engine::Audio::StopAll();
        return count;
    }
    static bool IsPlaying(const std::string& sound) { return Engine::SoundGroups::IsPlaying(sound); }
    static void Frames(int count) { Engine::Runtime::RunFrames(count); }
    /// Frames until `done` holds; how many it took, or -1 after `maxFrames`.
    template <typename Done>
    static int FramesUntil(Done done, int maxFrames = 600) {
        // A frame runs before the first check, so the result is at least 1 even if the condition
        // already held. The default limit of 600 frames is 10 seconds.
        for (int i = 1; i <= maxFrames; ++i) {
            Engine::Runtime::Frame();
            if (done()) return i;
        }
        return -1;
    }

    Engine::Transform* world = nullptr;
    Engine::Transform* boardRoot = nullptr;
    Engine::Transform* boardEffects = nullptr;
    Morvu::BubbleGameNS::EffectManager* manager = nullptr;

private:
    Engine::ListenerId m_hook = 0;
};

}  // namespace EffectTest
