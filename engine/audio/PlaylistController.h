#pragma once
// Music: named playlists played clip after clip, with cross-fades between clips and fades of the whole volume.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/kernel/Component.h"

namespace Engine {

class PlaylistController : public Component {
public:
    struct Playlist {
        std::string name;
        std::vector<std::shared_ptr<AudioClip>> clips;
        /// WAV files read into `clips` when the playlist first plays, so music that is not played takes no
        /// memory and no start-up time.
        std::vector<std::string> files;
    };

    PlaylistController() = default;
    PlaylistController(const PlaylistController& other);
    ~PlaylistController() override;

    void AddPlaylist(Playlist playlist);
    /// Switches to the named playlist, from its first clip (or carrying on with the current clip's place in the
    /// list when `playFirstClip` is false). False (logged) for an unknown playlist.
    bool ChangePlaylist(std::string_view name, bool playFirstClip = true);
    void StopPlaylist();
    /// Fades the playlist volume to `target` over `seconds` of real time.
    void FadeToVolume(float target, float seconds);
    float playlistVolume() const { return m_volume; }
    void setPlaylistVolume(float volume);
    /// Seconds over which one clip hands over to the next.
    float crossFadeTime() const { return m_crossFade; }
    void setCrossFadeTime(float seconds) { m_crossFade = seconds; }
    const std::shared_ptr<AudioMixerGroup>& output() const { return m_output; }
    void setOutput(std::shared_ptr<AudioMixerGroup> group) { m_output = std::move(group); }

    const std::string& currentPlaylistName() const { return m_current; }
    /// The clip now sounding, or null.
    std::shared_ptr<AudioClip> currentClip() const;
    bool isPlaying() const { return Audio::IsPlaying(m_voice); }

    /// The enabled controller on an object of that name; null, with an error in the log, when there is none.
    static PlaylistController* Find(std::string_view objectName);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    const Playlist* Current() const;
    void StartClip(int index);

    std::vector<Playlist> m_playlists;
    std::shared_ptr<AudioMixerGroup> m_output;
    std::string m_current;
    int m_clipIndex = 0;
    VoiceId m_voice = 0;
    VoiceId m_fadingOut = 0;
    float m_crossFade = 1.0f;
    float m_crossFadeElapsed = 0.0f;
    float m_volume = 1.0f;
    float m_fadeFrom = 1.0f;
    float m_fadeTarget = 1.0f;
    float m_fadeDuration = 0.0f;
    float m_fadeElapsed = 0.0f;
};

}  // namespace Engine
