#pragma once
// Sound sources of the shipped sound set on scene objects.
#include <string>

namespace Engine {
class AudioSource;
class GameObject;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

/// The sound of `name` from the sound set as a source on `object`, playing through the effects' mixer group
/// only when asked; null when the set has no such sound.
Engine::AudioSource* AddSoundSource(Engine::GameObject& object, const std::string& name);

}  // namespace Morvu::BubbleGameNS
