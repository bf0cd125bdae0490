#pragma once
// The key-value preference store: typed values kept in memory and written to one JSON file in the
// data folder when flushed. The file is written whole through a temporary file, keeping ".old".
#include <string>
#include <string_view>

namespace Engine {

class Preferences {
public:
    static constexpr std::string_view kFileName = "preferences.json";

    /// The value under `key`, or `defaultValue` when the key is missing or holds another type.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Writes the store when it changed since the last successful write. False when the write failed;
    /// the changes then stay pending for the next flush.
    static bool Save();
    /// True while there are changes not yet written.
    static bool IsDirty();
    /// Drops the loaded values; the next use reads the file again.
    static void Reload();
    /// The store's file in the current data folder.
    static std::string FilePath();
};

}  // namespace Engine
