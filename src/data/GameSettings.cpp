/*
 * Turns the player's sound, music and vibration switches into mixer volumes and one vibration
 * flag. The switches live in the player's store, while the resource supplies defaults. The setters
 * write the store and apply the change at once. Creating the instance applies no switch, so
 * RestoreState has to be called to bring the mixer and the flag in line with the store.
 */
#include "data/GameSettings.h"

#include <nlohmann/json.hpp>

#include "data/DataSave2.h"
#include "data/GameResourceHelper.h"
#include "data/ResourceText.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/kernel/Runtime.h"

namespace Morvu {
namespace {
// Kept outside the instance, so the flag can be read and set without creating the settings.
bool g_isVibrationOn = false;
bool g_listening = false;
}  // namespace

// Each group is paired with its volume parameter: the group name serves lookups, the parameter
// name serves the Restore methods.
GameSettings::GameSettings() : m_masterMixer(std::make_shared<Engine::AudioMixer>("MasterMixer")) {
    m_masterMixer->AddGroup(kSfxGroupName, s_volumeOfSfxName);
    m_masterMixer->AddGroup(kMusicGroupName, s_volumeOfMusicName);
}

GameSettings& GameSettings::Instance() {
    if (!s_instance) {
        auto settings = std::make_unique<GameSettings>();
        if (auto text = ResourceText::Load(kResourceName)) {
            try {
                auto json = nlohmann::json::parse(*text);
                // An absent member keeps its default. A member of the wrong type throws and ends
                // the reading, but a value already taken stays, and the settings are still
                // created.
                settings->m_sfx = json.value("m_sfx", settings->m_sfx);
                settings->m_vibrationDefaultOn = json.value("m_vibrationDefaultOn", settings->m_vibrationDefaultOn);
            } catch (const std::exception& e) {
                Engine::Log::Error(std::string("Cannot read the resource ") + kResourceName + ": " + e.what());
            }
        }
        s_instance.reset(std::move(settings));
    }
    return *s_instance.get();
}

// Sound is on for a new player, as a missing key reads as 1; any value other than 0 counts as on.
bool GameSettings::IsSfxCfgOn() const { return GameResourceHelper::GetPlayerDataSave().GetValue<int>(kSfxOnKey, 1) != 0; }

bool GameSettings::IsMusicCfgOn() const {
    return GameResourceHelper::GetPlayerDataSave().GetValue<int>(kMusicOnKey, 1) != 0;
}

bool GameSettings::IsVibrationCfgOn() const {
    // Unlike sound and music, only exactly 1 counts as on: a stored 2 would mean sound on but
    // vibration off. A missing key falls back to the configured default.
    return GameResourceHelper::GetPlayerDataSave().GetValue<int>(kVibrationOnKey, m_vibrationDefaultOn ? 1 : 0) == 1;
}

void GameSettings::MuteSfx(bool mute) {
    // The store must be written first, because RestoreSfxState reads the switch back from it to
    // choose the volume.
    GameResourceHelper::GetPlayerDataSave().SetValue<int>(kSfxOnKey, mute ? 0 : 1);
    RestoreSfxState();
}

void GameSettings::MuteMusic(bool mute) {
    GameResourceHelper::GetPlayerDataSave().SetValue<int>(kMusicOnKey, mute ? 0 : 1);
    RestoreMusicState();
}

void GameSettings::SetVibrationState(bool on) {
    GameResourceHelper::GetPlayerDataSave().SetValue<int>(kVibrationOnKey, on ? 1 : 0);
    set_s_isVibrationOn(on);
}

void GameSettings::RestoreSfxState() {
    m_masterMixer->SetFloat(s_volumeOfSfxName, IsSfxCfgOn() ? kOnDecibels : kOffDecibels);
}

void GameSettings::RestoreMusicState() {
    m_masterMixer->SetFloat(s_volumeOfMusicName, IsMusicCfgOn() ? kOnDecibels : kOffDecibels);
}

void GameSettings::RestoreVibrationState() { set_s_isVibrationOn(IsVibrationCfgOn()); }

void GameSettings::RestoreState() {
    RestoreSfxState();
    RestoreMusicState();
    RestoreVibrationState();
}

bool GameSettings::s_isVibrationOn() { return g_isVibrationOn; }

void GameSettings::set_s_isVibrationOn(bool on) {
    // The shutdown handler is added once, on the first call, however often the flag is set. It
    // switches the flag off at shutdown, since a file-level variable would otherwise keep its
    // value for a later runtime in the same process.
    if (!g_listening) {
        g_listening = true;
        Engine::Runtime::ShutdownEvent().Add([] { g_isVibrationOn = false; });
    }
    g_isVibrationOn = on;
}

std::shared_ptr<Engine::AudioMixerGroup> GameSettings::sfxGroup() const { return m_masterMixer->FindGroup(kSfxGroupName); }

std::shared_ptr<Engine::AudioMixerGroup> GameSettings::musicGroup() const {
    return m_masterMixer->FindGroup(kMusicGroupName);
}

}  // namespace Morvu
