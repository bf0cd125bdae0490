/*
 * Loads clips as 16-bit samples in the mixing rate and channels, and caches them by path. Load
 * first tries MapPcm, which uses the samples straight from the mapped file when they already have
 * that form, and otherwise lets SDL read and convert them into memory the clip owns. A destroyed
 * clip tells Audio to forget it.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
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

// Puts little-endian bytes together whatever the machine's order and alignment: 44 AC 00 00 in hex
// is 44100. The top byte is made unsigned first because shifting it as an int could reach the sign
// bit.
uint32_t ReadU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

std::string ClipName(const std::string& path) {
    // "sounds/hit.wav" gives "hit". Without a slash npos + 1 wraps to 0 and the whole path is
    // kept; without a dot the whole name is.
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find_last_of('.'));
}
}  // namespace

AudioClip::Mapping::~Mapping() {
    // The clip's samples point into this memory, so the mapping has to live as long as they are
    // used.
    if (base != nullptr) munmap(base, length);
}

// A RIFF file of 16-bit PCM in the mixing rate and channels, with its sample data whole and aligned; null for
// anything else, which the converting load reads instead.
std::unique_ptr<AudioClip::Mapping> AudioClip::MapPcm(const std::string& path) {
    // Mapped samples are used as they lie in the file, which only works where the machine's byte
    // order is the file's.
    if constexpr (std::endian::native != std::endian::little) return nullptr;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    void* base = MAP_FAILED;
    // More than 12 bytes are required so that the RIFF and WAVE tags can be compared without
    // reading past the end.
    const size_t length = fstat(fd, &info) == 0 && info.st_size > 12 ? static_cast<size_t>(info.st_size) : 0;
    if (length > 0) base = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    if (base == MAP_FAILED) return nullptr;
    // Owns the mapping from here, so each early return below also unmaps it.
    auto mapping = std::make_unique<Mapping>();
    mapping->base = base;
    mapping->length = length;
    const auto* bytes = static_cast<const uint8_t*>(base);
    if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return nullptr;
    bool format = false;
    for (size_t at = 12; at + 8 <= length;) {
        const uint32_t size = ReadU32(bytes + at + 4);
        const size_t body = at + 8;
        // Compared by subtraction, which cannot wrap because the loop condition keeps `body`
        // within `length`.
        if (size > length - body) return nullptr;
        if (std::memcmp(bytes + at, "fmt ", 4) == 0) {
            if (size < 16) return nullptr;
            format = ReadU16(bytes + body) == 1 && ReadU16(bytes + body + 2) == kChannels &&
                     ReadU32(bytes + body + 4) == static_cast<uint32_t>(kFrequency) && ReadU16(bytes + body + 14) == 16;
            if (!format) return nullptr;
        } else if (std::memcmp(bytes + at, "data", 4) == 0) {
            // The format chunk must have come first. Mappings start on a page boundary, so an
            // aligned offset in the file is an aligned address, and the size must hold whole
            // frames.
            if (!format || body % alignof(int16_t) != 0 || size % (kChannels * sizeof(int16_t)) != 0) return nullptr;
            mapping->samples = {reinterpret_cast<const int16_t*>(bytes + body), size / sizeof(int16_t)};
            return mapping;
        }
        // Chunks are padded to an even size: a body at 20 with 5 bytes puts the next chunk at 26.
        at = body + size + (size & 1u);
    }
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    if (std::unique_ptr<Mapping> mapped = MapPcm(path)) {
        auto clip = std::shared_ptr<AudioClip>(new AudioClip(ClipName(path), std::move(mapped)));
        cache.emplace(path, clip);
        return clip;
    }
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // Failures are not cached, so a later Load of the same path tries again.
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
    // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult times
    // the input.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("Cannot convert audio clip " + path + ": " + SDL_GetError());
        return nullptr;
    }
    // The converted length can differ from the input's; without a conversion the input bytes are
    // already in the right form.
    int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    std::vector<int16_t> samples(static_cast<size_t>(bytes) / sizeof(int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
    auto clip = Create(ClipName(path), std::move(samples));
    cache.emplace(path, clip);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<int16_t> samples) {
    if (samples.size() % kChannels) samples.push_back(0);
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::CreateSilent(std::string name, float seconds) {
    // Rounds to the nearest frame, and negative seconds give an empty clip.
    size_t frames = static_cast<size_t>(std::max(seconds, 0.0f) * kFrequency + 0.5f);
    return Create(std::move(name), std::vector<int16_t>(frames * kChannels, 0));
}

// Clips still held elsewhere live on, but the next Load of their path makes a new one.
void AudioClip::ClearCache() { Cache().clear(); }

float AudioClip::length() const {
    // Samples divided by channels are frames, and frames divided by the rate are seconds.
    return static_cast<float>(samples().size() / kChannels) / static_cast<float>(kFrequency);
}

// Runs before the members are destroyed, so the samples still exist while the device lets go of
// them.
AudioClip::~AudioClip() { Audio::ForgetClip(*this); }

}  // namespace Engine
