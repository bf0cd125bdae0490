/*
 * Loads, grows and writes the level statuses of one group as a JSON file. Load turns the file, or
 * its ".old" copy, into a list whose positions are the level indices, and falls back to an empty
 * list when neither is usable. SetMaxLevel must then extend the list before Get can return levels
 * that were not stored, and Save writes the whole list to the path derived from levelName.
 */
#include "core/LevelStatusSave.h"

#include <filesystem>

#include "core/AndroidHostSupport.h"
#include "core/FileIoUtility.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/SafeFile.h"

namespace Morvu {

std::string LevelStatusSave::GetPath(const std::string& groupName) {
    return Engine::Paths::Combine(AndroidHostSupport::GetPersistentDataPath(), kFilePrefix + groupName);
}

namespace {
// An object with the status list (and, when it has one, an integer version). Anything else (null, an array,
// a renamed list) is no status record, and the group's ".old" copy is read instead.
bool IsStatusRecord(const nlohmann::ordered_json& json) {
    if (!json.is_object()) return false;
    auto list = json.find("m_levelStatus");
    auto version = json.find("m_version");
    return list != json.end() && list->is_array() && (version == json.end() || version->is_number_integer());
}
}  // namespace

std::unique_ptr<LevelStatusSave> LevelStatusSave::Load(const std::string& groupName) {
    auto save = std::make_unique<LevelStatusSave>();
    const std::string path = GetPath(groupName);
    std::error_code ec;
    // Checked apart from the read, so that a group with no file yet starts silently and only an
    // existing but unusable one is logged. The error_code overloads report a failed check without
    // throwing.
    const bool hasFile =
        std::filesystem::exists(path, ec) || std::filesystem::exists(Engine::SafeFile::OldPath(path), ec);
    bool hasList = false;
    if (auto json = FileIoUtility::ReadJsonRecord(path, IsStatusRecord)) {
        hasList = true;
        for (const auto& entry : json->at("m_levelStatus")) {
            auto status = std::make_unique<LevelStatus>();
            // A malformed entry still takes its place as a zero status; skipping it would shift
            // the later levels to wrong indices.
            from_json(entry, *status);
            save->m_levelStatus.push_back(std::move(status));
        }
        // A version the int cannot hold counts as no version.
        if (auto it = json->find("m_version"); it != json->end())
            save->m_version = Engine::JsonRead::Integer<int>(*it).value_or(0);
    }
    // A record without a version keeps the default of 1 and is accepted; a version that is 0,
    // negative or too large for an int drops the list just read.
    if (!hasList || save->m_version <= 0) {
        if (hasFile) Engine::Log::Error("No usable level statuses in " + path + "; the group starts from zero");
        save->m_levelStatus.clear();
    }
    save->m_version = kVersion;
    // The name comes from the argument, not from the stored "levelName", so Save writes to the
    // path that was loaded.
    save->levelName = groupName;
    return save;
}

std::string LevelStatusSave::ToJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& status : m_levelStatus) list.push_back(*status);
    nlohmann::ordered_json j;
    j["m_levelStatus"] = std::move(list);
    j["m_version"] = m_version;
    j["levelName"] = levelName;
    return j.dump();
}

bool LevelStatusSave::Save() const { return FileIoUtility::SaveFile(GetPath(levelName), ToJson(), true); }

// Growing the vector moves only the owning pointers, so a pointer from Get stays valid. With 3
// entries, a maxLevel of 5 adds indices 3 and 4, and a maxLevel of 2 changes nothing.
void LevelStatusSave::SetMaxLevel(int maxLevel) {
    while (static_cast<int>(m_levelStatus.size()) < maxLevel) m_levelStatus.push_back(std::make_unique<LevelStatus>());
}

LevelStatus* LevelStatusSave::Get(int levelIndex) const {
    if (levelIndex < 0 || levelIndex >= static_cast<int>(m_levelStatus.size())) return nullptr;
    return m_levelStatus[levelIndex].get();
}

std::unique_ptr<LevelStatusSave> LevelStatusSave::Clone() const {
    auto copy = std::make_unique<LevelStatusSave>();
    copy->levelName = levelName;
    for (const auto& status : m_levelStatus) copy->m_levelStatus.push_back(std::make_unique<LevelStatus>(*status));
    return copy;
}

}  // namespace Morvu
