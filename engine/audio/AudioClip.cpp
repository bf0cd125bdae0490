#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <unordered_map>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {
std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
        Log::Error("Cannot load audio clip " + path + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, kChannels, kFrequency) < 0) {
        SDL_FreeWAV(buffer);
        Log::Error("Cannot convert audio clip " + path + ": " + SDL_GetError());
        return nullptr;
    }
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("Cannot convert audio clip " + path + ": " + SDL_GetError());
        return nullptr;
    }
    int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    std::vector<int16_t> samples(static_cast<size_t>(bytes) / sizeof(int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find_last_of('.'));
    auto clip = Create(name, std::move(samples));
    cache.emplace(path, clip);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<int16_t> samples) {
    if (samples.size() % kChannels) samples.push_back(0);
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::CreateSilent(std::string name, float seconds) {
    size_t frames = static_cast<size_t>(std::max(seconds, 0.0f) * kFrequency + 0.5f);
    return Create(std::move(name), std::vector<int16_t>(frames * kChannels, 0));
}

void AudioClip::ClearCache() { Cache().clear(); }

float AudioClip::length() const {
    return static_cast<float>(m_samples.size() / kChannels) / static_cast<float>(kFrequency);
}

AudioClip::~AudioClip() { Audio::ForgetClip(*this); }

}  // namespace Engine
