#pragma once
// SDL's audio output as the audio device: a small mixer of our own, one channel per playing voice.
#include <SDL_audio.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/audio/AudioDevice.h"

namespace Engine {

class SdlAudioDevice : public AudioDevice {
public:
    /// Opens the default output; null (with a line in the log) when no device can be opened.
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    bool audible() const override { return true; }
    int Play(AudioClip& clip, bool loop, float volume, uint64_t owner) override;
    void Stop(int voice, uint64_t owner) override;
    void SetVolume(int voice, uint64_t owner, float volume) override;
    void Forget(AudioClip& clip) override;

    static constexpr int kMixerChannels = 64;
    /// Channel volumes run from 0 to this (SDL's mixing scale).
    static constexpr int kMaxVolume = SDL_MIX_MAXVOLUME;

    /// One channel's sound: the clip's samples (interleaved, the device's format), where it is, how loud.
    struct Channel {
        std::span<const int16_t> samples;
        size_t position = 0;
        bool loop = false;
        bool playing = false;
        int volume = kMaxVolume;
    };
    /// Mixes `bytes` of output from the channels into `stream` (cleared first), the way SDL adds sounds:
    /// each sample scaled by its channel's volume, the sum clipped. Channels that reach their end stop,
    /// looping ones start again. What the audio thread runs; public so the mixing can be checked.
    static void Mix(std::span<Channel> channels, Uint8* stream, int bytes);

private:
    SdlAudioDevice() = default;
    static void SDLCALL Fill(void* device, Uint8* stream, int bytes);
    /// Call with the device locked.
    bool Owns(int voice, uint64_t owner) const;

    SDL_AudioDeviceID m_id = 0;
    // Shared with the audio thread: changed only while the device is locked.
    std::array<Channel, kMixerChannels> m_channels{};
    std::array<uint64_t, kMixerChannels> m_owners{};
};

}  // namespace Engine
