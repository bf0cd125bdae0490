/*
 * Keeps the marked events in memory and in a JSON file. Load reads the list and rebuilds the set
 * from it, MarkEvent adds a new name to both, and Save writes only after something new was marked.
 * List and set must hold the same names, or lookups would disagree with the file.
 */
#include "data/AdjustSave.h"

#include <exception>
#include <filesystem>

#include "core/DeviceStorageUtil.h"
#include "core/FileIoUtility.h"
#include "data/RecordJson.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace Morvu {

void AdjustSave::DataSave::OnAfterDeserialize() {
    eventSet.clear();
    std::vector<std::string> unique;
    for (auto& eventName : eventList)
        if (eventSet.insert(eventName).second) unique.push_back(std::move(eventName));
    eventList = std::move(unique);
}

std::string AdjustSave::GetSavedPath(const std::string& fileName) {
    return Engine::Paths::Combine(DeviceStorageUtil::GetPersistentDataPath(), fileName);
}

std::unique_ptr<AdjustSave> AdjustSave::Load(const std::string& fileName) {
    auto save = std::make_unique<AdjustSave>();
    save->m_saveFilePath = GetSavedPath(fileName);
    auto json = FileIoUtility::ReadJsonFile(save->m_saveFilePath);
    if (json) {
        try {
            RecordJson::Read(*json, save->m_data);
            save->m_data.OnAfterDeserialize();
        } catch (const std::exception& e) {
            Engine::Log::Error("Cannot read " + save->m_saveFilePath + ": " + e.what());
            // The read may have filled part of the record before it threw, so the marks start
            // again from empty.
            save->m_data = DataSave();
        }
    }
    return save;
}

void AdjustSave::MarkEvent(const std::string& eventName) {
    if (!m_data.eventSet.insert(eventName).second) return;
    m_data.eventList.push_back(eventName);
    m_dirty = true;
}

void AdjustSave::Save() {
    if (!m_dirty || m_saveFilePath.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(m_saveFilePath, ec))
        Engine::Paths::EnsureDirectory(std::filesystem::path(m_saveFilePath).parent_path().string());
    if (FileIoUtility::SaveFile(m_saveFilePath, RecordJson::ToText(m_data), true)) m_dirty = false;
}

}  // namespace Morvu
