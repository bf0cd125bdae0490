/*
 * Adds a sound effect source to an object, silent until played and routed through the effects
 * mixer group, or returns null without adding anything if its file is absent.
 */
#include "view/SoundSources.h"

#include <filesystem>

#include "data/GameSettings.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Paths.h"
#include "engine/kernel/GameObject.h"

namespace Morvu::BubbleGameNS {

Engine::AudioSource* AddSoundSource(Engine::GameObject& object, const std::string& name) {
    const std::string file = Engine::Paths::Combine(Engine::Paths::streamingAssetsPath(), "Sounds/" + name + ".wav");
    std::error_code ec;
    // With the error code, a failed lookup counts as absent instead of throwing.
    if (!std::filesystem::exists(file, ec)) return nullptr;
    auto* source = object.AddComponent<Engine::AudioSource>();
    source->setPlayOnAwake(false);
    source->setClip(Engine::AudioClip::Load(file));
    source->setOutputAudioMixerGroup(GameSettings::Instance().sfxGroup());
    return source;
}

}  // namespace Morvu::BubbleGameNS
