#pragma once
// The table of named sounds and music playlists, read from JSON and put into the sound groups.
#include <string>
#include <vector>

#include "engine/audio/PlaylistController.h"

namespace Engine {

/// {"folder": F (beside the table by default, "audio"), "groups": {"<group>": ["<clip>", ...]}, "playlists": {"<playlist>": ["<clip>", ...]}}: clips are
/// WAV files "<clip>.wav" in folder F of the streaming folder. A group's clips are its variations (named after
/// the clip, so "pop" with variation "pop_3" plays the third pop).
class SoundBank {
public:
    /// The shipped table ("audio/sounds.json" in the streaming folder).
    static std::string DefaultPath();
    /// Adds every group to SoundGroups and returns the playlists. A missing table, file or clip is logged and
    /// left out; the rest still loads.
    static std::vector<PlaylistController::Playlist> Load(const std::string& path);
    /// The variation of "pop" for the `index`-th bubble of a chain (from 0): the pitch rises with the index up
    /// to the highest pop.
    static std::string PopVariation(int index);
};

}  // namespace Engine
