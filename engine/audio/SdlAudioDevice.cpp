/*
 * Maps engine voices onto SDL mixer channels. Open brings up the audio subsystem, then the device,
 * then the channels, and the destructor takes them down in reverse. Play wraps a clip's samples in
 * a chunk on first use, keeps it in deviceData and records the channel's owner. Stop and SetVolume
 * check that owner first, and Forget releases the chunk.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {
constexpr int kChunkBytes = 1024;
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    const LateLibraries::Mixer* mix = LateLibraries::mixer();
    if (!mix) {
        Log::Info("No audio device, sound is off: the mixer library cannot be opened");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("No audio device, sound is off: ") + SDL_GetError());
        return nullptr;
    }
    if (mix->OpenAudioDevice(AudioClip::kFrequency, AUDIO_S16SYS, AudioClip::kChannels, kChunkBytes, nullptr, 0) != 0) {
        Log::Info(std::string("No audio device, sound is off: ") + SDL_GetError());
        // Balances the SDL_InitSubSystem above, as no object exists yet whose destructor would do
        // it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix->AllocateChannels(kMixerChannels);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(*mix));
}

SdlAudioDevice::~SdlAudioDevice() {
    m_mix.HaltChannel(-1);
    m_mix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Channels are reused. If owner 12's sound on channel 3 ended and owner 15 now plays there, a late
// call from owner 12 fails here and leaves the new sound alone.
bool SdlAudioDevice::Owns(int voice, uint64_t owner) const {
    return voice >= 0 && voice < kMixerChannels && m_owners[voice] == owner && m_mix.Playing(voice);
}

int SdlAudioDevice::Play(AudioClip& clip, bool loop, float volume, uint64_t owner) {
    if (clip.samples().empty()) return -1;
    if (!clip.deviceData) {
        // The device was opened in the clips' own format, so the samples are used as they are.
        auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip.samples().data()));
        // The chunk points at the clip's samples without copying them, so they must stay in place
        // until Forget frees it.
        clip.deviceData = m_mix.QuickLoad_RAW(bytes, static_cast<Uint32>(clip.samples().size() * sizeof(int16_t)));
        if (!clip.deviceData) return -1;
    }
    // The first -1 asks for a free channel. The last argument counts repeats: -1 loops without
    // end, 0 plays once.
    int channel = m_mix.PlayChannel(-1, static_cast<Mix_Chunk*>(clip.deviceData), loop ? -1 : 0);
    if (channel < 0 || channel >= kMixerChannels) return -1;
    m_owners[channel] = owner;
    // Has to follow the owner's entry, since SetVolume ignores a channel the owner does not hold.
    // It also replaces the volume left by the channel's previous sound.
    SetVolume(channel, owner, volume);
    return channel;
}

void SdlAudioDevice::Stop(int voice, uint64_t owner) {
    if (Owns(voice, owner)) m_mix.HaltChannel(voice);
}

void SdlAudioDevice::SetVolume(int voice, uint64_t owner, float volume) {
    // Adding 0.5 rounds to the nearest step of 128: 0.7 gives 89.6 + 0.5, cut to 90.
    if (Owns(voice, owner))
        m_mix.Volume(voice, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

void SdlAudioDevice::Forget(AudioClip& clip) {
    if (!clip.deviceData) return;
    auto* chunk = static_cast<Mix_Chunk*>(clip.deviceData);
    // Channels still playing the chunk are halted before it is freed. The Playing test skips
    // finished channels, which may still report their last chunk.
    for (int c = 0; c < kMixerChannels; ++c)
        if (m_mix.Playing(c) && m_mix.GetChunk(c) == chunk) m_mix.HaltChannel(c);
    m_mix.FreeChunk(chunk);
    clip.deviceData = nullptr;
}

}  // namespace Engine
