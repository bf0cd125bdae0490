/*
 * Moves a key-value store between memory and its JSON file. The dictionary is the working copy,
 * while m_data is only its list form for the file, rebuilt before each write and unpacked after
 * each read. Load passes the file's text through FromText, and Save sends ToText's result back
 * when something is dirty.
 */
#include "data/DataSave2.h"

#include <filesystem>
#include <stdexcept>

#include "core/DeviceStorageUtil.h"
#include "data/RecordFile.h"
#include "data/RecordJson.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Paths.h"

namespace Morvu {

std::string DataSave2::GetSavedPath(const std::string& fileName) {
    if (std::filesystem::path(fileName).is_absolute()) return fileName;
    return Engine::Paths::Combine(DeviceStorageUtil::GetPersistentDataPath(), fileName);
}

std::unique_ptr<DataSave2> DataSave2::Create(const std::string& fileName) {
    auto store = std::make_unique<DataSave2>();
    store->m_saveFilePath = GetSavedPath(fileName);
    // Nothing is written here. Load also builds its stores this way and FromText leaves the flag
    // alone, so a freshly loaded store is written by its next Save too.
    store->m_isDirty = true;
    return store;
}

std::unique_ptr<DataSave2> DataSave2::Load(const std::string& fileName, bool createIfNotFound) {
    const std::string path = GetSavedPath(fileName);
    std::unique_ptr<DataSave2> store;
    RecordFile::Read(path, [&](const std::string& text) {
        store = Create(fileName);
        store->FromText(text);
    });
    if (!store && createIfNotFound) store = Create(fileName);
    return store;
}

bool DataSave2::Save() {
    // A clean store or one without a path counts as saved.
    if (!m_isDirty || m_saveFilePath.empty()) return true;
    if (!RecordFile::Write(m_saveFilePath, ToText())) return false;
    m_isDirty = false;
    return true;
}

void DataSave2::RestoreFromData() {
    // Merges into the dictionary: for a repeated key the last entry wins but keeps the first one's
    // position.
    for (const DataToStore& entry : m_data) m_dictionary[entry.key] = entry;
}

void DataSave2::OnBeforeSerialize() {
    m_data.clear();
    m_data.reserve(m_dictionary.size());
    for (const auto& [key, entry] : m_dictionary) m_data.push_back(entry);
}

void DataSave2::OnAfterDeserialize() {
    m_dictionary.clear();
    RestoreFromData();
}

std::string DataSave2::ToText() {
    OnBeforeSerialize();
    return RecordJson::ToText(*this);
}

void DataSave2::FromText(const std::string& text) {
    const auto json = RecordJson::ParseText(text);
    // Valid JSON of another shape (`null`, a renamed "m_data") is no key-value save: reading it as an empty
    // store would let the next save rotate the good ".old" copy away.
    const auto entries = json.is_object() ? json.find("m_data") : json.end();
    if (!json.is_object() || entries == json.end() || !entries->is_array())
        throw std::runtime_error("the text is no key-value save: " + Engine::JsonRead::Excerpt(json));
    // Parsing goes into a separate store, so an exception leaves this one unchanged.
    DataSave2 read;
    RecordJson::Read(json, read);
    m_data.clear();
    // Null array slots are dropped, as they carry no key. The two lists are matched by index,
    // which needs one read element per slot.
    for (size_t i = 0; i < entries->size(); ++i)
        if (!(*entries)[i].is_null()) m_data.push_back(std::move(read.m_data[i]));
    m_version = read.m_version;
    OnAfterDeserialize();
}

}  // namespace Morvu
