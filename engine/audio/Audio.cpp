/*
 * Keeps the list of playing voices and their timing, while an AudioDevice makes the sound. Play
 * adds a voice and starts it on the device unless it has a delay; Advance, hooked into the frame's
 * update phase, then counts delays down, moves clip times and removes voices that have ended.
 * Timing comes from the frame clock and not from the device, so voices end the same way when it is
 * silent.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Time.h"
#include "engine/kernel/Runtime.h"

namespace Engine {
namespace {
struct Voice {
    VoiceId id;
    std::shared_ptr<AudioClip> clip;
    VoiceSettings settings;
    float time = 0.0f;
    // Given by the device in StartSounding; it means nothing while `sounding` is false.
    int deviceVoice = -1;
    bool sounding = false;
};

struct State {
    std::unique_ptr<AudioDevice> device;
    std::vector<Voice> voices;
    // Raised before use, so the first voice is 1 and 0 can stand for no voice.
    VoiceId nextId = 0;
    float master = 1.0f;
    bool hooked = false;
    bool listening = false;
};
State g;

AudioDevice& Device() {
    // Opened on first use, with the silent device as fallback, so callers always get one.
    if (!g.device) {
        std::unique_ptr<AudioDevice> sdl = SdlAudioDevice::Open();
        g.device = sdl ? std::move(sdl) : std::make_unique<SilentAudioDevice>();
    }
    return *g.device;
}

float Loudness(const Voice& v) {
    float group = v.settings.output ? v.settings.output->gain() : 1.0f;
    // Only the voice's own volume is clamped here. Volume 0.5, group gain 0.8 and master 0.5 give
    // 0.2.
    return std::clamp(v.settings.volume, 0.0f, 1.0f) * group * g.master;
}

void EnsureHooked() {
    // The shutdown listener is added once and stays, whereas the frame hook's flag is cleared at
    // shutdown so that the next Play adds the hook again.
    if (!g.listening) {
        g.listening = true;
        Runtime::ShutdownEvent().Add([] {
            Audio::StopAll();
            g.master = 1.0f;
            g.hooked = false;
        });
    }
    if (!g.hooked) {
        g.hooked = true;
        Runtime::AddHook(FramePhase::Update, [] { Audio::Advance(Time::unscaledDeltaTime()); });
    }
}

Voice* Find(VoiceId id) {
    for (auto& v : g.voices)
        if (v.id == id) return &v;
    return nullptr;
}

void StartSounding(Voice& v) {
    v.sounding = true;
    v.deviceVoice = Device().Play(*v.clip, v.settings.loop, Loudness(v), v.id);
}
}  // namespace

VoiceId Audio::Play(std::shared_ptr<AudioClip> clip, const VoiceSettings& settings) {
    if (!clip) return 0;
    EnsureHooked();
    Voice v;
    v.id = ++g.nextId;
    v.clip = std::move(clip);
    v.settings = settings;
    v.settings.pitch = settings.pitch > 0.0f ? settings.pitch : 1.0f;
    g.voices.push_back(std::move(v));
    // `v` has been moved from, so the stored voice is used from here on.
    Voice& added = g.voices.back();
    if (added.settings.delay <= 0.0f) StartSounding(added);
    return added.id;
}

void Audio::Stop(VoiceId voice) {
    for (size_t i = 0; i < g.voices.size(); ++i)
        if (g.voices[i].id == voice) {
            // A voice still waiting for its delay has no device voice to stop.
            if (g.voices[i].sounding) Device().Stop(g.voices[i].deviceVoice, voice);
            g.voices.erase(g.voices.begin() + static_cast<long>(i));
            return;
        }
}

bool Audio::IsPlaying(VoiceId voice) { return voice != 0 && Find(voice) != nullptr; }

float Audio::Time(VoiceId voice) {
    Voice* v = Find(voice);
    return v ? v->time : 0.0f;
}

void Audio::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) {
        v->settings.volume = volume;
        // A waiting voice only stores the volume; StartSounding applies it later.
        if (v->sounding) Device().SetVolume(v->deviceVoice, v->id, Loudness(*v));
    }
}

void Audio::StopAll() {
    for (auto& v : g.voices)
        if (v.sounding && g.device) g.device->Stop(v.deviceVoice, v.id);
    g.voices.clear();
}

int Audio::playingCount() { return static_cast<int>(g.voices.size()); }

float Audio::masterVolume() { return g.master; }
// Sounding voices take up the new value at the next Advance.
void Audio::setMasterVolume(float volume) { g.master = std::clamp(volume, 0.0f, 1.0f); }

bool Audio::IsSilent() { return !Device().audible(); }

void Audio::CloseDevice() {
    StopAll();
    g.device.reset();
}

void Audio::Advance(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    // The index moves on only for voices that stay, since erasing brings the next voice to the
    // same index.
    for (size_t i = 0; i < g.voices.size();) {
        Voice& v = g.voices[i];
        if (!v.sounding) {
            v.settings.delay -= dt;
            if (v.settings.delay > 0.0f) {
                ++i;
                continue;
            }
            // The part of the step after the delay ran out counts as played: delay 0.1, step 0.25
            // and pitch 2 give 0.15 s late and a clip time of 0.3.
            float late = -v.settings.delay;
            StartSounding(v);
            v.time = late * v.settings.pitch;
        } else {
            v.time += dt * v.settings.pitch;
        }
        float length = v.clip->length();
        if (v.time >= length) {
            // A looping clip of length 2 at time 2.5 goes on at 0.5. A clip without length ends
            // even when looping, as fmod by zero has no result.
            if (v.settings.loop && length > 0.0f) {
                v.time = std::fmod(v.time, length);
            } else {
                Device().Stop(v.deviceVoice, v.id);
                g.voices.erase(g.voices.begin() + static_cast<long>(i));
                continue;
            }
        }
        // Sent on every step so that changes to a group's gain or the master volume reach voices
        // already sounding.
        Device().SetVolume(v.deviceVoice, v.id, Loudness(v));
        ++i;
    }
}

void Audio::ForgetClip(AudioClip& clip) {
    if (g.device) g.device->Forget(clip);
}

}  // namespace Engine
