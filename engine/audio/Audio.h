#pragma once
// The engine's audio: playing voices, timed by the engine's clock and heard through the audio device.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/fwd.h"

namespace Engine {

using VoiceId = uint64_t;

struct VoiceSettings {
    float volume = 1.0f;
    /// Playback speed; a voice at pitch 2 ends in half the clip's length.
    float pitch = 1.0f;
    bool loop = false;
    /// Seconds of real time before the voice starts sounding.
    float delay = 0.0f;
    std::shared_ptr<AudioMixerGroup> output;
};

class Audio {
public:
    /// Starts a voice; 0 when there is no clip.
    static VoiceId Play(std::shared_ptr<AudioClip> clip, const VoiceSettings& settings);
    static void Stop(VoiceId voice);
    /// True from Play (its delay included) until it ends or is stopped.
    static bool IsPlaying(VoiceId voice);
    /// Seconds into the clip.
    static float Time(VoiceId voice);
    static void SetVolume(VoiceId voice, float volume);
    static void StopAll();
    static int playingCount();

    /// The listener's volume over everything.
    static float masterVolume();
    static void setMasterVolume(float volume);
    /// True while sound goes nowhere (no audio device); voices still keep their timing.
    static bool IsSilent();
    /// Closes the device; the next voice opens it again (picking the silent one when none can be opened).
    static void CloseDevice();

    /// Moves every voice on by `dt` seconds of real time; the frame loop calls it.
    static void Advance(float dt);
    static void ForgetClip(AudioClip& clip);
};

}  // namespace Engine
