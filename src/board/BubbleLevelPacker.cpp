/*
 * Turns a folder of level sources into one archive. Build reads the manifest, walks its groups in
 * order, validates each level file and converts the good ones to records, then checks the rescue
 * triggers against the levels collected. Problems are gathered rather than stopping the work at
 * the first, but a single one makes Build return none, so Pack writes only a faultless set. The
 * content's digest becomes the archive's guid once the rest is in place.
 */
#include "board/BubbleLevelPacker.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "board/BubbleLevelDefAsset.h"
#include "board/BubbleLevelValidator.h"
#include "core/LevelArchive.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Paths.h"
#include "engine/core/Sha256.h"
#include "engine/platform/SafeFile.h"

namespace Morvu::BubbleGameNS {
namespace {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

std::optional<Json> ReadJsonFile(const std::string& path, std::string& error) {
    // Both failures give none, and the error text tells an unreadable file from one that does not
    // parse.
    auto text = Engine::SafeFile::Read(path, &error);
    if (!text) return std::nullopt;
    std::string why;
    auto json = Engine::JsonRead::Parse<Json>(*text, &why);
    if (!json) error = "not valid JSON: " + why;
    return json;
}

/// A member of a manifest entry that must have one JSON type; `what` names the type in the message.
/// Absent gives `fallback`; present with another type is a problem, and gives none.
template <typename T>
std::optional<T> Member(const Json& entry, const char* key, T fallback, bool (Json::*isType)() const noexcept,
                        const char* what, const std::string& where, std::vector<std::string>& faults) {
    auto it = entry.find(key);
    if (it == entry.end()) return fallback;
    if (!((*it).*isType)()) {
        faults.push_back(where + ": \"" + key + "\" is not " + what + ": " + Engine::JsonRead::Excerpt(*it));
        return std::nullopt;
    }
    return it->get<T>();
}

std::vector<std::string> LevelFiles(const std::string& folder) {
    std::vector<std::string> files;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception, and Build reports it as holding no level files.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path().string());
    // Directory iteration has no fixed order, and the order here decides the level indices. The
    // comparison is by text, so "10.json" comes before "2.json" unless names are padded with
    // zeros.
    std::sort(files.begin(), files.end());
    return files;
}

/// A GUID-shaped text from the digest of the archive's content, so that it changes with the levels.
std::string ContentGuid(const Json& content) {
    const std::string hex = Engine::Sha256::HexOf(content.dump());
    // The pieces of 8, 4, 4, 4 and 12 digits use the first 32 of the digest's 64 hex digits.
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

// False covers both an absent member and one that is not an int, and `out` then keeps its value,
// so callers can set a default beforehand.
bool IntMember(const Json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    auto value = Engine::JsonRead::Integer<int>(*it);
    if (!value) return false;
    out = *value;
    return true;
}
}  // namespace

std::vector<std::string> BubbleLevelPacker::ValidateLevel(const Json& source) {
    if (!source.is_object()) return {"the level is not a JSON object"};
    std::vector<std::string> reasons;
    BubbleLevelValidator::Options options;
    // This is read before the validator runs because it changes the options the level is judged
    // by.
    if (auto it = source.find("infinityAmmo"); it != source.end()) {
        if (it->is_boolean()) options.infiniteShots = it->get<bool>();
        else reasons.push_back("\"infinityAmmo\" is not true or false");
    }
    if (auto it = source.find("timeInSeconds"); it != source.end()) {
        // The type test comes first because get would throw on a text or an object. The accepted
        // range is 1 to 86400 seconds, which also fits the int that Build later reads.
        if (!it->is_number_integer() || it->get<int64_t>() <= 0 || it->get<int64_t>() > 24 * 3600)
            reasons.push_back("\"timeInSeconds\" is not a number of seconds above 0");
    }
    if (auto it = source.find("levelType"); it != source.end()) {
        // Build casts this number straight to GameLevelType, so values outside the enum have to be
        // stopped here.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() >= static_cast<int>(GameLevelType::Count))
            reasons.push_back("\"levelType\" is not a level type (0 to 3)");
    }
    for (std::string& reason : BubbleLevelValidator::Validate(source, options)) reasons.push_back(std::move(reason));
    return reasons;
}

std::vector<std::string> BubbleLevelPacker::ValidateFile(const std::string& path) {
    std::string error;
    auto json = ReadJsonFile(path, error);
    if (!json) return {error};
    return ValidateLevel(*json);
}

std::optional<Json> BubbleLevelPacker::Build(const std::string& sourceDir, const std::string& packDate,
                                             std::vector<Problem>& problems) {
    // The caller's list may already hold problems from earlier work, so success is judged by
    // whether it has grown, not by whether it is empty.
    const size_t problemsBefore = problems.size();
    const std::string manifestPath = Engine::Paths::Combine(sourceDir, kManifestName);
    auto problem = [&problems](const std::string& file, const std::string& reason) { problems.push_back({file, reason}); };
    std::string error;
    auto manifest = ReadJsonFile(manifestPath, error);
    if (!manifest) {
        problem(manifestPath, error);
        return std::nullopt;
    }
    auto groupsIt = manifest->find("groups");
    if (groupsIt == manifest->end() || !groupsIt->is_array() || groupsIt->empty()) {
        problem(manifestPath, "\"groups\" lists no level group");
        return std::nullopt;
    }

    Json containers = Json::array();
    Json rescueLevels = Json::array();
    std::string rescueGroup;
    int mainLevelCount = 0;
    std::set<std::string> names;
    for (size_t index = 0; index < groupsIt->size(); ++index) {
        const Json& group = (*groupsIt)[index];
        const std::string where = "group " + std::to_string(index);
        if (!group.is_object()) {
            problem(manifestPath, where + " is not an object: " + Engine::JsonRead::Excerpt(group));
            continue;
        }
        std::vector<std::string> faults;
        const auto name = Member<std::string>(group, "name", "", &Json::is_string, "a text", where, faults);
        const auto folder = Member<std::string>(group, "folder", "", &Json::is_string, "a text", where, faults);
        const auto rescueMode = Member<bool>(group, "rescueMode", false, &Json::is_boolean, "true or false", where, faults);
        for (const std::string& fault : faults) problem(manifestPath, fault);
        // Member gives none for a faulty value, so the group must be dropped here, before the
        // three optionals are dereferenced below.
        if (!faults.empty()) continue;
        if (!LevelArchive::IsUsableGroupName(*name)) {
            problem(manifestPath, "the group name " + Engine::JsonRead::Excerpt(Json(*name)) +
                                      " is not letters, digits, '_' and '-'");
            continue;
        }
        // A repeated name is recorded without skipping the group, so its level files are still
        // checked in the same run.
        if (!names.insert(*name).second) problem(manifestPath, "two groups are named \"" + *name + "\"");
        if (containers.empty() && *name != kMainGroupName)
            problem(manifestPath, std::string("the first group must be \"") + kMainGroupName + "\"");
        if (*rescueMode && !rescueGroup.empty()) problem(manifestPath, "more than one rescue-mode group");
        if (*rescueMode) rescueGroup = *name;
        // Two dots anywhere in the folder text are refused, which keeps the path from climbing out
        // of the source folder. A name such as "a..b" is refused as well.
        if (folder->empty() || folder->find("..") != std::string::npos) {
            problem(manifestPath, "group \"" + *name + "\" has no usable folder");
            continue;
        }
        const std::string folderPath = Engine::Paths::Combine(sourceDir, *folder);
        const std::vector<std::string> files = LevelFiles(folderPath);
        if (files.empty()) problem(folderPath, "the folder holds no level files");

        Json levels = Json::array();
        for (const std::string& file : files) {
            auto source = ReadJsonFile(file, error);
            if (!source) {
                problem(file, error);
                continue;
            }
            std::vector<std::string> reasons = ValidateLevel(*source);
            if (*rescueMode && (!source->is_object() || !source->contains("timeInSeconds")))
                reasons.push_back("a rescue-mode level needs \"timeInSeconds\"");
            if (!*rescueMode && source->is_object() && (source->contains("timeInSeconds") || source->contains("infinityAmmo")))
                reasons.push_back("only rescue-mode levels carry \"timeInSeconds\" and \"infinityAmmo\"");
            for (const std::string& reason : reasons) problem(file, reason);
            // Only a level without any reason goes on; the conversions below depend on the types
            // and ranges checked above.
            if (!reasons.empty()) continue;

            BubbleLevelDefAsset asset;
            asset.levelDef->ReadJson(*source);
            int levelType = 0;
            // Without a "levelType" the asset keeps the type it was constructed with.
            if (IntMember(*source, "levelType", levelType)) asset.levelType = static_cast<GameLevelType>(levelType);
            asset.OnBeforeSerialize();
            levels.push_back(asset.ToRecord());
            if (*rescueMode) {
                // Each rescue level adds one entry here and one to `levels`, so the same index
                // finds the settings and the definition. The at call cannot miss, because a rescue
                // level without "timeInSeconds" was turned away above.
                rescueLevels.push_back({{"timeInSeconds", source->at("timeInSeconds").get<int>()},
                                        {"infinityAmmo", source->value("infinityAmmo", false)}});
            }
        }
        // An empty container list marks the main group, so this must come before the push below.
        // It must also come before `levels` is moved from.
        if (containers.empty()) mainLevelCount = static_cast<int>(levels.size());
        containers.push_back({{"m_levelName", *name}, {"m_levels", std::move(levels)}});
    }

    // Triggers are checked after all groups because they need the final number of rescue and main
    // levels. Levels that were turned away are not counted.
    Json triggers = Json::array();
    if (auto it = manifest->find("rescueTriggers"); it != manifest->end()) {
        // An empty trigger list is accepted even without a rescue-mode group.
        if (!it->is_array()) problem(manifestPath, "\"rescueTriggers\" is not a list");
        else if (rescueGroup.empty() && !it->empty()) problem(manifestPath, "rescue triggers without a rescue-mode group");
        else {
            for (const Json& trigger : *it) {
                int afterLevel = 0;
                int levelIndex = 0;
                if (!trigger.is_object() || !IntMember(trigger, "afterLevel", afterLevel) ||
                    !IntMember(trigger, "levelIndex", levelIndex)) {
                    problem(manifestPath, "a rescue trigger needs \"afterLevel\" and \"levelIndex\": " +
                                              Engine::JsonRead::Excerpt(trigger));
                    continue;
                }
                // Both indices count from 0: with 10 main levels, "afterLevel" may be 0 to 9. The
                // two checks are independent, so one trigger can raise two problems.
                if (levelIndex < 0 || levelIndex >= static_cast<int>(rescueLevels.size()))
                    problem(manifestPath, "rescue trigger " + Engine::JsonRead::Excerpt(trigger) + " names a rescue level that does not exist");
                if (afterLevel < 0 || afterLevel >= mainLevelCount)
                    problem(manifestPath, "rescue trigger " + Engine::JsonRead::Excerpt(trigger) + " follows a main level that does not exist");
                triggers.push_back({{"afterLevel", afterLevel}, {"levelIndex", levelIndex}});
            }
        }
    }
    // From here on the content is complete, with no level, group or trigger left out.
    if (problems.size() > problemsBefore) return std::nullopt;

    Json root = Json::object();
    Json info = Json::object();
    // The ordered JSON keeps members in insertion order, so this placeholder holds the first
    // position for the guid that is filled in later.
    info["guid"] = "";
    info["levels"] = std::move(containers);
    info["packDate"] = packDate;
    if (!rescueGroup.empty()) {
        root[kRescueSettingsName] = {{"levelDefs", std::move(rescueLevels)},
                                     {"triggerDefs", std::move(triggers)},
                                     {"m_levelName", rescueGroup}};
    }
    // The digest covers the levels and the rescue settings but not the pack date, so packing
    // unchanged sources on another day gives the same guid. The levels are copied, not moved,
    // because `info` still needs them.
    Json content = {{"levels", info["levels"]}, {"root", root}};
    info["guid"] = ContentGuid(content);
    // The bundle info joins the root only after hashing; otherwise the pack date and the empty
    // guid would be part of the digest.
    root[std::string(LevelArchiveRoot::kBundleInfoName)] = std::move(info);
    return root;
}

bool BubbleLevelPacker::Pack(const std::string& sourceDir, const std::string& outputPath, const std::string& packDate,
                             std::vector<Problem>& problems) {
    auto root = Build(sourceDir, packDate, problems);
    if (!root) return false;
    std::error_code ec;
    // The error code keeps a failure from throwing. It is not examined, so reporting is left to
    // the write that follows.
    fs::create_directories(fs::path(outputPath).parent_path(), ec);
    std::string error;
    if (!LevelArchive::Write(outputPath, *root, error)) {
        problems.push_back({outputPath, error});
        return false;
    }
    return true;
}

}  // namespace Morvu::BubbleGameNS
