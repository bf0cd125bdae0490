/*
 * Keeps one main voice per source in m_voice and starts one-shots as extra voices whose ids are
 * dropped. Settings() copies the fields whenever a voice starts; afterwards only volume and mute
 * changes are passed on to the main voice. Enabling may start the clip, while disabling or
 * destroying the source stops the main voice.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"

namespace Engine {

// m_voice stays 0 in the copy; sharing the id would let the copy's destructor stop the original's
// sound.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      m_clip(other.m_clip),
      m_output(other.m_output),
      m_volume(other.m_volume),
      m_pitch(other.m_pitch),
      m_loop(other.m_loop),
      m_mute(other.m_mute),
      m_playOnAwake(other.m_playOnAwake) {}

AudioSource::~AudioSource() { Audio::Stop(m_voice); }

VoiceSettings AudioSource::Settings() const {
    VoiceSettings s;
    s.volume = m_mute ? 0.0f : m_volume;
    s.pitch = m_pitch;
    s.loop = m_loop;
    s.output = m_output;
    return s;
}

void AudioSource::setVolume(float volume) {
    m_volume = volume;
    Audio::SetVolume(m_voice, m_mute ? 0.0f : volume);
}

void AudioSource::setMute(bool mute) {
    m_mute = mute;
    Audio::SetVolume(m_voice, mute ? 0.0f : m_volume);
}

void AudioSource::Play() { PlayDelayed(0.0f); }

void AudioSource::PlayDelayed(float seconds) {
    Audio::Stop(m_voice);
    m_voice = 0;
    // The old voice is stopped before this test, so a call without a clip or on an inactive object
    // still silences the source.
    if (!m_clip || !isActiveAndEnabled()) return;
    VoiceSettings s = Settings();
    s.delay = seconds;
    m_voice = Audio::Play(m_clip, s);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    VoiceSettings s = Settings();
    s.volume *= volumeScale;
    s.loop = false;
    Audio::Play(std::move(clip), s);
}

void AudioSource::Stop() {
    Audio::Stop(m_voice);
    m_voice = 0;
}

void AudioSource::OnEnable() {
    if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Engine
