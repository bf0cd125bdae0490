#pragma once
// Named sound groups: each a set of clip variations played by name, one picked at random.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"

namespace Engine {

class SoundGroups {
public:
    struct Group {
        std::string name;
        std::vector<std::shared_ptr<AudioClip>> variations;
        float volume = 1.0f;
        std::shared_ptr<AudioMixerGroup> output;
    };

    /// Adds (or replaces) a group.
    static void Add(Group group);
    static void Remove(std::string_view name);
    static void Clear();
    static bool Has(std::string_view name);

    /// Plays the group once: the named variation, or any when `variation` is empty. False (logged) when the
    /// group or the variation is unknown.
    static bool Play(std::string_view name, float volume = 1.0f, float pitch = 1.0f, float delay = 0.0f,
                     std::string_view variation = {});
    /// Whether a voice of the group still plays.
    static bool IsPlaying(std::string_view name);
    static void Stop(std::string_view name);
};

}  // namespace Engine
