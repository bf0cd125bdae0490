#pragma once
// The boot scene's sound front: music playlists, named sound effects, the shared button click and the pool
// of one-off sources. A sound without a file is a logged miss; nothing else changes.
#include <memory>
#include <string>

#include "core/Singleton.h"

namespace Engine {
class AudioSource;
class PlaylistController;
class Transform;
}  // namespace Engine

namespace Morvu {

class AudioSourcePlayer;

/// The one member of the sound names the game data refers to.
enum class AudioName : int { Button_1 = 0 };

class AudioManager : public Singleton<AudioManager> {
public:
    static inline const std::string kPlaylistControllerName = "PlaylistController";
    /// Sound files: "<streaming folder>/Sounds/<sound name>.wav", one sound group each; music:
    /// "<streaming folder>/Music/<playlist name>/*.wav", clips in file-name order.
    static constexpr const char* kSoundFolder = "Sounds";
    static constexpr const char* kMusicFolder = "Music";
    static constexpr float kPlaylistFadeSeconds = 0.2f;

    Engine::Ref<Engine::AudioSource> m_buttonAudioSource;
    Engine::Ref<AudioSourcePlayer> m_audioSourcePlayer;
    Engine::Ref<Engine::PlaylistController> m_playlistController;

    void PlayButton();
    void FadePlayListVolumeTo(float targetVolume);
    void PlayMusicLevel();
    void PlayMusicBubbleGame();
    void PlayMusicMiniGame();
    /// Plays the sound group once at full volume, default pitch, no delay, any variation.
    void PlaySound(const std::string& soundName);

    void PlayShoot() { PlaySound("bubble_shoot"); }
    void PlayBubbleCollide() { PlaySound("bubble_collide"); }
    void PlayWin() { PlaySound("win"); }
    void PlayLose() { PlaySound("lose"); }
    void PlayOpenSound() { PlaySound("UIOpen"); }
    void PlayCloseSound() { PlaySound("UIClose"); }
    void PlayClickSound() { PlaySound("UIClick"); }
    void PlayCollectItem() { PlaySound("CollectItem"); }
    void PlayBuyItem() { PlaySound("BuyItem"); }

    /// The boot scene's audio objects: the manager with its button source and source pool, and the
    /// playlist controller "PlaylistController" with "Level", "BubbleGame" and "MiniGame"; the sound groups
    /// and clips are read from the streaming folder and routed through the settings' mixer.
    static AudioManager* Create(Engine::Transform* parent = nullptr);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Morvu
