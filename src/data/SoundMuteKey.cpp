/*
 * Joins the two sound settings into one switch on the M key and saves the result at once.
 */
#include "data/SoundMuteKey.h"

#include "data/DataSave2.h"
#include "data/GameResourceHelper.h"
#include "data/GameSettings.h"
#include "engine/core/Log.h"
#include "engine/kernel/Input.h"

namespace Morvu {

bool SoundMuteKey::Toggle() {
    GameSettings& settings = GameSettings::Instance();
    // If either plays, both go silent: music on with effects off gives mute = true, and Toggle
    // returns false.
    bool mute = settings.IsSfxCfgOn() || settings.IsMusicCfgOn();
    settings.MuteSfx(mute);
    settings.MuteMusic(mute);
    GameResourceHelper::GetPlayerDataSave().Save();
    Engine::Log::Info(mute ? "Sound off" : "Sound on");
    return !mute;
}

void SoundMuteKey::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::M)) Toggle();
}

}  // namespace Morvu
