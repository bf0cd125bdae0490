#pragma once
// A sound in memory: 16-bit stereo samples at the engine's mixing rate.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
public:
    /// Samples per second of every clip (and of the device).
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;

    /// A WAV file, converted and cached by path. Null, with an error in the log, when it cannot be read. A file
    /// already in the mixing format is mapped rather than read: its pages come in as they are played.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    /// A clip from interleaved stereo samples at kFrequency.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<int16_t> samples);
    /// A quiet clip of a given length, for content without sound files.
    static std::shared_ptr<AudioClip> CreateSilent(std::string name, float seconds);
    static void ClearCache();

    const std::string& name() const { return m_name; }
    /// Length in seconds.
    float length() const;
    std::span<const int16_t> samples() const { return m_mapped != nullptr ? m_mapped->samples : std::span<const int16_t>(m_samples); }

    /// What the audio device made of the clip (kept for the clip's life).
    void* deviceData = nullptr;
    ~AudioClip();

private:
    /// A file's pages mapped read-only, and its samples within them.
    struct Mapping {
        void* base = nullptr;
        size_t length = 0;
        std::span<const int16_t> samples;
        ~Mapping();
    };
    AudioClip(std::string name, std::vector<int16_t> samples) : m_name(std::move(name)), m_samples(std::move(samples)) {}
    AudioClip(std::string name, std::unique_ptr<Mapping> mapped) : m_name(std::move(name)), m_mapped(std::move(mapped)) {}
    static std::unique_ptr<Mapping> MapPcm(const std::string& path);
    std::string m_name;
    std::vector<int16_t> m_samples;
    std::unique_ptr<Mapping> m_mapped;
};

}  // namespace Engine
