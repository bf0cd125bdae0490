/*
 * Plays sounds by group name, choosing a named variation or a random one. All groups live in one
 * static state, each with the ids of the voices it started, so that Stop and IsPlaying can act on
 * a whole group. Finished voices are dropped from these lists on the next Play or IsPlaying. The
 * first Add also registers a shutdown handler that empties the groups.
 */
#include "engine/audio/SoundGroups.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/kernel/Runtime.h"

namespace Engine {
namespace {
// The ids may include voices that have already ended; Prune has to run before the list says
// anything about what is sounding.
struct Live {
    SoundGroups::Group group;
    std::vector<VoiceId> voices;
};
struct State {
    std::vector<Live> groups;
    RandomSource random{7};
    bool listening = false;
};
State& S() {
    static State s;
    return s;
}

// The pointer leads into the groups vector and holds only until a group is added or removed.
Live* Find(std::string_view name) {
    for (auto& g : S().groups)
        if (g.group.name == name) return &g;
    return nullptr;
}

void Prune(Live& live) {
    std::erase_if(live.voices, [](VoiceId v) { return !Audio::IsPlaying(v); });
}
}  // namespace

void SoundGroups::Add(Group group) {
    // The flag keeps later calls from registering the handler again.
    if (!S().listening) {
        S().listening = true;
        // Groups are set up by the scenes that own them, so every run starts without any.
        Runtime::ShutdownEvent().Add([] { S().groups.clear(); });
    }
    if (Live* existing = Find(group.name)) {
        // Only the definition is replaced. The voice ids stay, so Stop still reaches sounds
        // started from the old variations.
        existing->group = std::move(group);
        return;
    }
    S().groups.push_back({std::move(group), {}});
}

void SoundGroups::Remove(std::string_view name) {
    // Must come before the erase, which discards the voice ids and with them the means to stop
    // those sounds.
    Stop(name);
    std::erase_if(S().groups, [&](const Live& g) { return g.group.name == name; });
}

void SoundGroups::Clear() {
    for (auto& g : S().groups)
        for (VoiceId v : g.voices) Audio::Stop(v);
    S().groups.clear();
}

bool SoundGroups::Has(std::string_view name) { return Find(name) != nullptr; }

bool SoundGroups::Play(std::string_view name, float volume, float pitch, float delay, std::string_view variation) {
    Live* live = Find(name);
    if (!live) {
        Log::Error("Sound group '" + std::string(name) + "' not found");
        return false;
    }
    const auto& clips = live->group.variations;
    std::shared_ptr<AudioClip> clip;
    if (!variation.empty()) {
        // Null entries are passed over here, but a random pick can land on one.
        auto it = std::find_if(clips.begin(), clips.end(), [&](const auto& c) { return c && c->name() == variation; });
        if (it == clips.end()) {
            Log::Error("Sound group '" + std::string(name) + "' has no variation '" + std::string(variation) + "'");
            return false;
        }
        clip = *it;
    } else if (!clips.empty()) {
        clip = clips[static_cast<size_t>(S().random.Range(0, static_cast<int>(clips.size())))];
    }
    // Reached with a group that has no variations or a null pick; unlike the failures above, this
    // one is not logged.
    if (!clip) return false;
    // Without this, a group that is played often but never queried would collect finished ids
    // without limit.
    Prune(*live);
    VoiceSettings s;
    // The two volumes multiply: 0.8 asked for in a group at 0.5 plays at 0.4.
    s.volume = volume * live->group.volume;
    s.pitch = pitch;
    s.delay = delay;
    s.output = live->group.output;
    live->voices.push_back(Audio::Play(clip, s));
    return true;
}

bool SoundGroups::IsPlaying(std::string_view name) {
    Live* live = Find(name);
    if (!live) return false;
    Prune(*live);
    return !live->voices.empty();
}

void SoundGroups::Stop(std::string_view name) {
    if (Live* live = Find(name)) {
        for (VoiceId v : live->voices) Audio::Stop(v);
        live->voices.clear();
    }
}

}  // namespace Engine
