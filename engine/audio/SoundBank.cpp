/*
 * Reads a JSON table, loads the WAV clips it names and hands them on by two routes: groups are
 * registered in SoundGroups, while playlists are returned for the caller to add to a controller.
 * An unreadable table or a refused folder ends the load before anything is registered. Below that
 * level a bad entry costs only itself, and a group or playlist left without clips is dropped.
 */
#include "engine/audio/SoundBank.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundGroups.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/SafeFile.h"

namespace Engine {
namespace {
// Pops made by the sound tool, one per step of a chain.
constexpr int kPopSteps = 8;

// Keeps the table's order, which becomes the playing order of a playlist. Clips that fail are left
// out, so the result can be shorter than the list, or empty.
std::vector<std::shared_ptr<AudioClip>> Clips(const nlohmann::json& names, const std::string& folder,
                                              const std::string& owner) {
    std::vector<std::shared_ptr<AudioClip>> clips;
    if (!names.is_array()) {
        Log::Error("The sound table lists no clips for '" + owner + "'");
        return clips;
    }
    for (const auto& name : names) {
        // Clip names are bare file names inside the folder: "pop_1" is accepted, "music/pop_1" is
        // logged and skipped.
        if (!name.is_string() || name.get<std::string>().find('/') != std::string::npos) {
            Log::Error("The sound table names a bad clip for '" + owner + "'");
            continue;
        }
        if (auto clip = AudioClip::Load(Paths::Combine(folder, name.get<std::string>() + ".wav"))) clips.push_back(clip);
    }
    return clips;
}
}  // namespace

std::string SoundBank::DefaultPath() { return Paths::Combine(Paths::streamingAssetsPath(), "audio/sounds.json"); }

std::vector<PlaylistController::Playlist> SoundBank::Load(const std::string& path) {
    std::vector<PlaylistController::Playlist> playlists;
    std::string error;
    std::optional<std::string> text = SafeFile::Read(path, &error);
    if (!text) {
        Log::Error("Cannot read the sound table " + path + ": " + error);
        return playlists;
    }
    // The last argument turns parse exceptions off. Malformed text then yields a discarded value,
    // which fails the object test below.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        Log::Error("The sound table " + path + " is not a JSON object");
        return playlists;
    }
    const std::string sub = json.value("folder", std::string("audio"));
    // The test looks for two dots anywhere, so "../other" is refused and so is a plain name such
    // as "a..b". Subfolders like "audio/extra" pass.
    if (sub.find("..") != std::string::npos || (!sub.empty() && sub.front() == '/')) {
        Log::Error("The sound table " + path + " names a folder outside the streaming folder");
        return playlists;
    }
    const std::string folder = Paths::Combine(Paths::streamingAssetsPath(), sub);
    // A table without this section is valid: the section is skipped without a log line.
    if (auto groups = json.find("groups"); groups != json.end() && groups->is_object())
        for (const auto& [name, clips] : groups->items()) {
            SoundGroups::Group group;
            group.name = name;
            group.variations = Clips(clips, folder, name);
            if (!group.variations.empty()) SoundGroups::Add(std::move(group));
        }
    if (auto lists = json.find("playlists"); lists != json.end() && lists->is_object())
        for (const auto& [name, clips] : lists->items()) {
            // The clips are loaded right here and files stays empty, so ChangePlaylist has nothing
            // left to read for these playlists.
            PlaylistController::Playlist playlist{name, Clips(clips, folder, name)};
            if (!playlist.clips.empty()) playlists.push_back(std::move(playlist));
        }
    return playlists;
}

std::string SoundBank::PopVariation(int index) {
    // Index 0 gives "pop_1" and 2 gives "pop_3"; from 7 on it stays at "pop_8", and a negative
    // index gives "pop_1".
    return "pop_" + std::to_string(std::clamp(index, 0, kPopSteps - 1) + 1);
}

}  // namespace Engine
