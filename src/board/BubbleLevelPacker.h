#pragma once
// Builds the level archive's content from the per-level JSON sources, checking every level on the way.
//
// A source folder holds "archive.json" and one folder of level files per group:
//   {"groups": [{"name": "Main", "folder": "main"}, {"name": "DuviRevad", "folder": "rescue", "rescueMode": true}],
//    "rescueTriggers": [{"afterLevel": 9, "levelIndex": 0}]}
// The level files of a group are taken in file-name order. Each is a level definition in its JSON form,
// optionally with "levelType"; the levels of the rescue-mode group also carry "timeInSeconds" and
// "infinityAmmo".
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Morvu::BubbleGameNS {

class BubbleLevelPacker {
public:
    static constexpr const char* kManifestName = "archive.json";
    /// The root component that carries the rescue mode's settings.
    static constexpr const char* kRescueSettingsName = "SaveAliceLevelDef";
    static constexpr const char* kMainGroupName = "Main";

    /// One thing wrong with one file.
    struct Problem {
        std::string file;
        std::string reason;
    };

    /// The reasons one level source (a definition with its archive members) is unusable.
    static std::vector<std::string> ValidateLevel(const nlohmann::ordered_json& source);
    /// The reasons the level file at `path` is unusable (unreadable, not JSON, or an unusable level).
    static std::vector<std::string> ValidateFile(const std::string& path);

    /// The archive's root components built from `sourceDir`; none when any problem was found.
    static std::optional<nlohmann::ordered_json> Build(const std::string& sourceDir, const std::string& packDate,
                                                       std::vector<Problem>& problems);
    /// Builds and writes the archive; false (with the problems) when nothing was written.
    static bool Pack(const std::string& sourceDir, const std::string& outputPath, const std::string& packDate,
                     std::vector<Problem>& problems);
};

}  // namespace Morvu::BubbleGameNS
