/*
 * Plays music with up to two voices: the current clip in m_voice and, during a hand-over, the
 * previous one in m_fadingOut. ChangePlaylist loads what the list still names and calls StartClip,
 * which moves a sounding voice to the fading slot. Update then shifts the volume from one voice to
 * the other and starts the next clip near the current one's end. A separate fade changes m_volume,
 * which scales both voices. Enabled controllers register in a shared list searched by Find.
 */
#include "engine/audio/PlaylistController.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"

namespace Engine {
namespace {
// The list holds plain pointers, so a controller has to leave it in OnDisable and again in the
// destructor, where erasing an absent entry does nothing.
std::vector<PlaylistController*>& Enabled() {
    static std::vector<PlaylistController*> controllers;
    return controllers;
}
}  // namespace

// Voices, current playlist and fades start afresh, so a copy is silent until ChangePlaylist is
// called on it.
PlaylistController::PlaylistController(const PlaylistController& other)
    : Component(other),
      m_playlists(other.m_playlists),
      m_output(other.m_output),
      m_crossFade(other.m_crossFade),
      m_volume(other.m_volume) {}

PlaylistController::~PlaylistController() {
    Audio::Stop(m_voice);
    Audio::Stop(m_fadingOut);
    std::erase(Enabled(), this);
}

void PlaylistController::OnEnable() { Enabled().push_back(this); }

void PlaylistController::OnDisable() {
    std::erase(Enabled(), this);
    StopPlaylist();
}

PlaylistController* PlaylistController::Find(std::string_view objectName) {
    for (PlaylistController* c : Enabled())
        if (c->gameObject()->name() == objectName) return c;
    Log::Error("No playlist controller named '" + std::string(objectName) + "'");
    return nullptr;
}

void PlaylistController::AddPlaylist(Playlist playlist) {
    for (auto& p : m_playlists)
        if (p.name == playlist.name) {
            p = std::move(playlist);
            return;
        }
    m_playlists.push_back(std::move(playlist));
}

// Looked up by name on each call, because a stored pointer would dangle once AddPlaylist makes the
// vector grow.
const PlaylistController::Playlist* PlaylistController::Current() const {
    for (const auto& p : m_playlists)
        if (p.name == m_current) return &p;
    return nullptr;
}

std::shared_ptr<AudioClip> PlaylistController::currentClip() const {
    const Playlist* p = Current();
    if (!p || !isPlaying() || m_clipIndex >= static_cast<int>(p->clips.size())) return nullptr;
    return p->clips[m_clipIndex];
}

bool PlaylistController::ChangePlaylist(std::string_view name, bool playFirstClip) {
    auto it = std::find_if(m_playlists.begin(), m_playlists.end(), [&](const Playlist& p) { return p.name == name; });
    if (it == m_playlists.end()) {
        Log::Error("No playlist named '" + std::string(name) + "'");
        return false;
    }
    for (const std::string& file : it->files)
        if (auto clip = AudioClip::Load(file)) it->clips.push_back(std::move(clip));
    // Emptied so that switching to this list again does not append the same clips a second time.
    // Files that failed to load are not tried again either.
    it->files.clear();
    m_current = it->name;
    int index = playFirstClip ? 0 : m_clipIndex;
    // A kept index comes from the previous list and is wrapped to fit: place 5 in a list of 3
    // clips becomes 5 % 3 = 2. The empty case avoids a modulo by zero.
    StartClip(it->clips.empty() ? 0 : index % static_cast<int>(it->clips.size()));
    return true;
}

void PlaylistController::StopPlaylist() {
    Audio::Stop(m_voice);
    Audio::Stop(m_fadingOut);
    m_voice = m_fadingOut = 0;
}

void PlaylistController::StartClip(int index) {
    const Playlist* p = Current();
    // There is one fading slot, so a switch in the middle of a cross-fade cuts the older voice
    // short.
    Audio::Stop(m_fadingOut);
    m_fadingOut = 0;
    if (Audio::IsPlaying(m_voice) && m_crossFade > 0.0f) {
        m_fadingOut = m_voice;
        m_crossFadeElapsed = 0.0f;
    } else {
        Audio::Stop(m_voice);
    }
    m_voice = 0;
    m_clipIndex = index;
    if (!p || p->clips.empty() || !isActiveAndEnabled()) return;
    VoiceSettings s;
    // An incoming clip starts silent when another fades out, and Update raises it; otherwise it
    // starts at full playlist volume.
    s.volume = m_fadingOut ? 0.0f : m_volume;
    s.output = m_output;
    m_voice = Audio::Play(p->clips[index], s);
}

void PlaylistController::setPlaylistVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    // Ends a running fade, which would overwrite the new volume in the next Update.
    m_fadeDuration = 0.0f;
    // During a cross-fade the voice is left to Update, which applies the new volume in proportion.
    if (!m_fadingOut) Audio::SetVolume(m_voice, m_volume);
}

void PlaylistController::FadeToVolume(float target, float seconds) {
    m_fadeFrom = m_volume;
    m_fadeTarget = std::clamp(target, 0.0f, 1.0f);
    m_fadeDuration = seconds;
    m_fadeElapsed = 0.0f;
    if (seconds <= 0.0f) setPlaylistVolume(target);
}

void PlaylistController::Update() {
    float dt = Time::unscaledDeltaTime();
    if (m_fadeDuration > 0.0f) {
        m_fadeElapsed += dt;
        float t = std::min(m_fadeElapsed / m_fadeDuration, 1.0f);
        // Fading from 1.0 to 0.2 over 2 seconds, after 0.5 seconds t is 0.25 and the volume is 1.0
        // - 0.8 * 0.25 = 0.8.
        m_volume = m_fadeFrom + (m_fadeTarget - m_fadeFrom) * t;
        if (t >= 1.0f) m_fadeDuration = 0.0f;
    }
    float incoming = 1.0f;
    if (m_fadingOut) {
        m_crossFadeElapsed += dt;
        float t = std::min(m_crossFadeElapsed / m_crossFade, 1.0f);
        Audio::SetVolume(m_fadingOut, m_volume * (1.0f - t));
        incoming = t;
        // The outgoing clip can run out before the fade does; the incoming one then goes straight
        // to full volume.
        if (t >= 1.0f || !Audio::IsPlaying(m_fadingOut)) {
            Audio::Stop(m_fadingOut);
            m_fadingOut = 0;
            incoming = 1.0f;
        }
    }
    Audio::SetVolume(m_voice, m_volume * incoming);

    // The next clip takes over as the current one nears its end, so the cross-fade ends with it.
    const Playlist* p = Current();
    // StopPlaylist leaves m_current set, so the zero voice is what keeps stopped music from moving
    // on.
    if (!p || p->clips.empty() || !m_voice) return;
    auto clip = p->clips[m_clipIndex];
    // With a 30 second clip and a 1 second cross-fade the hand-over begins at 29 seconds. The
    // first test catches a clip that finished between two updates.
    bool ending = !Audio::IsPlaying(m_voice) || Audio::Time(m_voice) >= clip->length() - m_crossFade;
    // Waits until an earlier cross-fade is over. The modulo leads from the last clip back to the
    // first, so a playlist repeats until stopped.
    if (ending && !m_fadingOut) StartClip((m_clipIndex + 1) % static_cast<int>(p->clips.size()));
}

}  // namespace Engine
