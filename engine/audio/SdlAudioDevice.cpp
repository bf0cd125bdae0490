#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {
// Sample frames per callback: about 23 ms at the mixing rate.
constexpr Uint16 kBufferFrames = 1024;

/// Holds the audio thread off while the channels change.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID id) : m_id(id) { SDL_LockAudioDevice(m_id); }
    ~DeviceLock() { SDL_UnlockAudioDevice(m_id); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID m_id;
};
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("No audio device, sound is off: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    SDL_AudioSpec want{};
    want.freq = AudioClip::kFrequency;
    want.format = AUDIO_S16SYS;
    want.channels = AudioClip::kChannels;
    want.samples = kBufferFrames;
    want.callback = Fill;
    want.userdata = device.get();
    // No changes allowed: SDL converts to whatever the hardware takes, so the clips' samples mix as they are.
    device->m_id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device->m_id == 0) {
        Log::Info(std::string("No audio device, sound is off: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device->m_id, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    SDL_CloseAudioDevice(m_id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Mix(std::span<Channel> channels, Uint8* stream, int bytes) {
    std::memset(stream, 0, static_cast<size_t>(bytes));
    const size_t wanted = static_cast<size_t>(bytes) / sizeof(int16_t);
    for (Channel& c : channels) {
        size_t done = 0;
        while (c.playing && done < wanted) {
            if (c.position >= c.samples.size()) {
                if (!c.loop || c.samples.empty()) {
                    c.playing = false;
                    break;
                }
                c.position = 0;
            }
            const size_t count = std::min(wanted - done, c.samples.size() - c.position);
            SDL_MixAudioFormat(stream + done * sizeof(int16_t), reinterpret_cast<const Uint8*>(c.samples.data() + c.position),
                               AUDIO_S16SYS, static_cast<Uint32>(count * sizeof(int16_t)), c.volume);
            c.position += count;
            done += count;
        }
        // A clip that ends exactly with the buffer has finished too.
        if (c.playing && !c.loop && c.position >= c.samples.size()) c.playing = false;
    }
}

void SDLCALL SdlAudioDevice::Fill(void* device, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlAudioDevice*>(device);
    Mix(self->m_channels, stream, bytes);
}

bool SdlAudioDevice::Owns(int voice, uint64_t owner) const {
    return voice >= 0 && voice < kMixerChannels && m_owners[voice] == owner && m_channels[voice].playing;
}

int SdlAudioDevice::Play(AudioClip& clip, bool loop, float volume, uint64_t owner) {
    if (clip.samples().empty()) return -1;
    DeviceLock lock(m_id);
    // The first channel that is silent; none free, no sound.
    auto free = std::find_if(m_channels.begin(), m_channels.end(), [](const Channel& c) { return !c.playing; });
    if (free == m_channels.end()) return -1;
    const int channel = static_cast<int>(free - m_channels.begin());
    *free = Channel{clip.samples(), 0, loop, true, kMaxVolume};
    m_owners[channel] = owner;
    free->volume = static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * kMaxVolume + 0.5f);
    return channel;
}

void SdlAudioDevice::Stop(int voice, uint64_t owner) {
    DeviceLock lock(m_id);
    if (Owns(voice, owner)) m_channels[voice].playing = false;
}

void SdlAudioDevice::SetVolume(int voice, uint64_t owner, float volume) {
    DeviceLock lock(m_id);
    if (Owns(voice, owner)) m_channels[voice].volume = static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * kMaxVolume + 0.5f);
}

void SdlAudioDevice::Forget(AudioClip& clip) {
    // The channels point into the clip's samples, which go with it.
    const int16_t* data = clip.samples().data();
    DeviceLock lock(m_id);
    for (Channel& c : m_channels)
        if (c.playing && c.samples.data() == data) c.playing = false;
}

}  // namespace Engine
