#pragma once
// The player's three switches (sound effects, music, vibration), kept in the player's key-value store and
// applied to the master mixer's exposed volumes; the resource "GameSettings" holds the mixer and defaults.
#include <memory>
#include <string>

#include "data/PerRuntime.h"

namespace Engine {
class AudioMixer;
class AudioMixerGroup;
}  // namespace Engine

namespace Morvu {

class GameSettings {
public:
    static constexpr const char* kResourceName = "GameSettings";
    static inline const std::string s_volumeOfSfxName = "SfxVolume";
    static inline const std::string s_volumeOfMusicName = "MusicVolume";
    static constexpr const char* kSfxOnKey = "SfxOn";
    static constexpr const char* kMusicOnKey = "MusicOn";
    static constexpr const char* kVibrationOnKey = "VibrationOn";
    static constexpr float kOnDecibels = 0.0f;
    static constexpr float kOffDecibels = -80.0f;
    /// The mixer's groups: sound effects and music, each under its exposed volume.
    static constexpr const char* kSfxGroupName = "Sfx";
    static constexpr const char* kMusicGroupName = "Music";

    /// The loaded resource; its defaults when the resource is missing or unreadable (logged).
    static GameSettings& Instance();

    bool IsSfxCfgOn() const;
    bool IsMusicCfgOn() const;
    /// On only when the stored value is exactly 1.
    bool IsVibrationCfgOn() const;
    void MuteSfx(bool mute);
    void MuteMusic(bool mute);
    void SetVibrationState(bool on);
    void RestoreSfxState();
    void RestoreMusicState();
    void RestoreVibrationState();
    /// Sound effects, music, vibration, in this order.
    void RestoreState();

    /// The vibration switch in effect.
    static bool s_isVibrationOn();
    static void set_s_isVibrationOn(bool on);
    /// Not read by the game.
    static inline bool s_fakedVideoReward = false;

    std::shared_ptr<Engine::AudioMixer> m_masterMixer;
    /// Not read by the game.
    std::string m_sfx;
    bool m_vibrationDefaultOn = true;

    std::shared_ptr<Engine::AudioMixerGroup> sfxGroup() const;
    std::shared_ptr<Engine::AudioMixerGroup> musicGroup() const;

    GameSettings();

private:
    static inline PerRuntime<GameSettings> s_instance;
};

}  // namespace Morvu
