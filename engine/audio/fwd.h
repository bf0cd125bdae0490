#pragma once
// Forward declarations of the audio types.

namespace Engine {
class Audio;
class AudioClip;
class AudioDevice;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
class PlaylistController;
class SoundGroups;
}  // namespace Engine
