#pragma once
// A sound in memory: 16-bit stereo samples at the engine's mixing rate.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
public:
    /// Samples per second of every clip (and of the device).
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;

    /// A WAV file, converted and cached by path. Null, with an error in the log, when it cannot be read.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    /// A clip from interleaved stereo samples at kFrequency.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<int16_t> samples);
    /// A quiet clip of a given length, for content without sound files.
    static std::shared_ptr<AudioClip> CreateSilent(std::string name, float seconds);
    static void ClearCache();

    const std::string& name() const { return m_name; }
    /// Length in seconds.
    float length() const;
    const std::vector<int16_t>& samples() const { return m_samples; }

    /// What the audio device made of the clip (kept for the clip's life).
    void* deviceData = nullptr;
    ~AudioClip();

private:
    AudioClip(std::string name, std::vector<int16_t> samples) : m_name(std::move(name)), m_samples(std::move(samples)) {}
    std::string m_name;
    std::vector<int16_t> m_samples;
};

}  // namespace Engine
