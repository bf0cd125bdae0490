/*
 * Pairs stored playback settings with the id of the one voice the source controls. Setters that
 * only store a value take effect at the next Play, whereas setVolume and setMute also reach the
 * sounding voice. Playback state is asked from Audio through the id rather than tracked here.
 */
#pragma once
// Plays clips for one object; stops when the object is deactivated.
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/kernel/Component.h"

namespace Engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
    void setClip(std::shared_ptr<AudioClip> clip) { m_clip = std::move(clip); }
    float volume() const { return m_volume; }
    void setVolume(float volume);
    float pitch() const { return m_pitch; }
    // A voice already playing is not told; it keeps the pitch it was started with.
    void setPitch(float pitch) { m_pitch = pitch; }
    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    bool mute() const { return m_mute; }
    void setMute(bool mute);
    bool playOnAwake() const { return m_playOnAwake; }
    // Read only in OnEnable, so a change while the source is enabled starts or stops nothing.
    void setPlayOnAwake(bool play) { m_playOnAwake = play; }
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return m_output; }
    void setOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { m_output = std::move(group); }

    /// Plays the clip from its start (a clip already playing starts over).
    void Play();
    // The current sound stops at once, not when the delay has passed.
    void PlayDelayed(float seconds);
    /// Plays another clip once beside whatever the source plays.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Sounds from PlayOneShot carry on, as their ids are not kept.
    void Stop();
    bool isPlaying() const { return Audio::IsPlaying(m_voice); }
    float time() const { return Audio::Time(m_voice); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    VoiceSettings Settings() const;

    std::shared_ptr<AudioClip> m_clip;
    std::shared_ptr<AudioMixerGroup> m_output;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    bool m_mute = false;
    bool m_playOnAwake = true;
    // 0 when nothing was started or after Stop. A clip that ends by itself leaves its id here, so
    // a nonzero value does not mean that something is sounding.
    VoiceId m_voice = 0;
};

}  // namespace Engine
