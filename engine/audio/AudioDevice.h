#pragma once
// Where voices sound: the SDL mixer, or nowhere when the machine has no audio device.
#include <cstdint>

#include "engine/audio/fwd.h"

namespace Engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// False for the silent device.
    virtual bool audible() const = 0;
    /// Starts a clip for the engine voice `owner`; returns the device's voice number, or -1 when it cannot.
    /// A device voice that finished on its own may be reused: stopping and volume changes only reach it while
    /// it still plays for the same owner.
    virtual int Play(AudioClip& clip, bool loop, float volume, uint64_t owner) = 0;
    virtual void Stop(int voice, uint64_t owner) = 0;
    virtual void SetVolume(int voice, uint64_t owner, float volume) = 0;
    /// Frees what the device made for a clip that goes away.
    virtual void Forget(AudioClip& clip) = 0;
};

/// Plays nothing; every voice's timing still runs in the engine, so behaviour matches the audible device.
class SilentAudioDevice : public AudioDevice {
public:
    bool audible() const override { return false; }
    int Play(AudioClip&, bool, float, uint64_t) override { return -1; }
    void Stop(int, uint64_t) override {}
    void SetVolume(int, uint64_t, float) override {}
    void Forget(AudioClip&) override {}
};

}  // namespace Engine
