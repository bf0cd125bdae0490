#pragma once
// A small typed key-value store kept in one JSON file (the player's "DataSave.dat", per-day files, ...).
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/ordered_map.hpp>

namespace Morvu {

class DataSave2 {
public:
    /// One entry: every slot is written, whichever one holds the value.
    struct DataToStore {
        std::string key;
        int i = 0;
        float f = 0.0f;
        std::string s;
        int64_t l = 0;

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("key", self.key);
            v("i", self.i);
            v("f", self.f);
            v("s", self.s);
            v("l", self.l);
        }
    };

    DataSave2() = default;

    /// The stored slot for the value's type: int, bool (i > 0), float, string, 64-bit int; others give the default.
    template <typename T>
    T GetValue(const std::string& key, T defaultValue) const;
    std::string GetValue(const std::string& key, const char* defaultValue) const {
        return GetValue<std::string>(key, defaultValue ? defaultValue : "");
    }
    /// Stores into the slot for the value's type (a bool as 1 or 0); always marks the store dirty.
    template <typename T>
    void SetValue(const std::string& key, const T& value);
    void SetValue(const std::string& key, const char* value) { SetValue<std::string>(key, value ? value : ""); }

    bool HasKey(const std::string& key) const { return m_dictionary.find(key) != m_dictionary.end(); }

    /// Writes the file when dirty. A failed write is logged and leaves the store dirty for the next save.
    bool Save();

    /// The data folder combined with `fileName`; a rooted name comes back unchanged.
    static std::string GetSavedPath(const std::string& fileName);
    /// A new empty store for `fileName`, dirty so that its first save writes the file.
    static std::unique_ptr<DataSave2> Create(const std::string& fileName);
    /// Reads the store, falling back to the ".old" copy; null when there is nothing and `createIfNotFound` is false.
    static std::unique_ptr<DataSave2> Load(const std::string& fileName, bool createIfNotFound);

    void RestoreFromData();
    void OnBeforeSerialize();
    void OnAfterDeserialize();

    /// The JSON text of the store, with the entries in their first-write order.
    std::string ToText();
    /// Replaces the serialized fields from JSON text; throws when the text is unreadable.
    void FromText(const std::string& text);

    std::vector<DataToStore> m_data;
    nlohmann::ordered_map<std::string, DataToStore> m_dictionary;
    /// Set by every write; cleared by a successful save.
    bool m_isDirty = false;
    std::string m_saveFilePath;
    int m_version = 0;

    template <typename Self, typename Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("m_data", self.m_data);
        v("m_version", self.m_version);
    }
};

template <typename T>
T DataSave2::GetValue(const std::string& key, T defaultValue) const {
    auto it = m_dictionary.find(key);
    if (it == m_dictionary.end()) return defaultValue;
    const DataToStore& entry = it->second;
    if constexpr (std::is_same_v<T, bool>) return entry.i > 0;
    else if constexpr (std::is_same_v<T, int>) return entry.i;
    else if constexpr (std::is_same_v<T, float>) return entry.f;
    else if constexpr (std::is_same_v<T, std::string>) return entry.s;
    else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, long long>) return static_cast<T>(entry.l);
    else return defaultValue;
}

template <typename T>
void DataSave2::SetValue(const std::string& key, const T& value) {
    DataToStore& entry = m_dictionary[key];
    entry.key = key;
    if constexpr (std::is_same_v<T, bool>) entry.i = value ? 1 : 0;
    else if constexpr (std::is_same_v<T, int>) entry.i = value;
    else if constexpr (std::is_same_v<T, float>) entry.f = value;
    else if constexpr (std::is_same_v<T, std::string>) entry.s = value;
    else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, long long>) entry.l = static_cast<int64_t>(value);
    m_isDirty = true;
}

}  // namespace Morvu
