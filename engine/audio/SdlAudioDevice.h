#pragma once
// The SDL mixer as the audio device: one mixer channel per playing voice.
#include <array>
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/platform/LateLibraries.h"

namespace Engine {

class SdlAudioDevice : public AudioDevice {
public:
    /// Opens the mixer; null (with a line in the log) when no device can be opened.
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    bool audible() const override { return true; }
    int Play(AudioClip& clip, bool loop, float volume, uint64_t owner) override;
    void Stop(int voice, uint64_t owner) override;
    void SetVolume(int voice, uint64_t owner, float volume) override;
    void Forget(AudioClip& clip) override;

    static constexpr int kMixerChannels = 64;

private:
    explicit SdlAudioDevice(const LateLibraries::Mixer& mix) : m_mix(mix) {}
    bool Owns(int voice, uint64_t owner) const;
    const LateLibraries::Mixer& m_mix;
    std::array<uint64_t, kMixerChannels> m_owners{};
};

}  // namespace Engine
