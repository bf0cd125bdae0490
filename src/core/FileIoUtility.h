#pragma once
// Whole-file saving that keeps the previous copy as "<file>.old" and reads it back when the file is gone.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Morvu {

/// Text encodings a file can be written and read in.
enum class TextEncoding { UTF8, Unicode, ASCII };

class FileIoUtility {
public:
    using Bytes = std::vector<uint8_t>;
    /// The suffix of the copy that keeps a file that could not be read ("P.unreadable").
    static constexpr const char* kUnreadableSuffix = ".unreadable";

    static bool SaveFile(const std::string& filePath, const Bytes& bytes, bool moveOldFile = true);
    /// Writes the UTF-8 bytes of `data` (no byte-order mark).
    static bool SaveFile(const std::string& filePath, std::string_view data, bool moveOldFile = true);
    static bool SaveFile(const std::string& filePath, const char* data, bool moveOldFile = true) {
        return SaveFile(filePath, std::string_view(data), moveOldFile);
    }
    /// Writes `data` (UTF-8 text) in the given encoding, always keeping the previous copy.
    static bool SaveFile(const std::string& filePath, std::string_view data, TextEncoding encoding);
    /// Writes the serialized form of a record (anything nlohmann's JSON can hold).
    template <typename T>
    static bool SaveObject(const std::string& filePath, const T& data, bool moveOldFile = true) {
        return SaveFile(filePath, Serialize(nlohmann::ordered_json(data)), moveOldFile);
    }

    /// The file's bytes; when it is missing, its ".old" copy is moved back first. None when unreadable.
    static std::optional<Bytes> ReadFileAsByte(const std::string& filePath, bool fallBackToOld = true);
    static std::optional<std::string> ReadFileAsString(const std::string& filePath, bool fallBackToOld = true);
    /// The file's text in the given encoding, converted to UTF-8.
    static std::optional<std::string> ReadFileAsString(const std::string& filePath, TextEncoding encoding);
    /// A record written by SaveObject; none when the file cannot be read or holds no T.
    /// A file that cannot be decoded falls back to its ".old" copy.
    template <typename T>
    static std::optional<T> ReadFile(const std::string& filePath) {
        auto object = ReadRecord(filePath, RecordForm::Binary);
        if (!object) return std::nullopt;
        if (object->is_null()) {
            Engine::Log::Error("deserialize fail");
            return std::nullopt;
        }
        try {
            return object->template get<T>();
        } catch (const nlohmann::json::exception& e) {
            Engine::Log::Error("deserialize fail " + filePath + ": " + e.what());
            return std::nullopt;
        }
    }
    /// The JSON text of the file, parsed; a file that does not parse falls back to its ".old" copy.
    /// None (with the file named in the log) when neither holds JSON, or when neither exists.
    static std::optional<nlohmann::ordered_json> ReadJsonFile(const std::string& filePath);
    /// Like ReadJsonFile, but JSON that `isRecord` refuses counts as unreadable too; a file that cannot be
    /// read is kept aside as "<file>.unreadable" before its ".old" copy is tried.
    static std::optional<nlohmann::ordered_json> ReadJsonRecord(
        const std::string& filePath, const std::function<bool(const nlohmann::ordered_json&)>& isRecord);
    /// The record in the file (moving a lone ".old" copy back first); none when it cannot be read.
    static std::optional<nlohmann::ordered_json> LoadFromPath(const std::string& filePath);

    /// A self-describing binary form of the record.
    static Bytes Serialize(const nlohmann::ordered_json& data);
    /// The record back from its binary form; none (with an error in the log) when the bytes hold none.
    static std::optional<nlohmann::ordered_json> Deserialize(const Bytes& bytes);

    /// Deletes the file and its ".old" copy. A missing file deletes nothing and counts as success.
    static bool RemoveFile(const std::string& filePath);

    /// Base64 of the UTF-8 bytes of the text.
    static std::string EncodeString(std::string_view contentStr);
    /// The text back from its Base64 form; empty (with an error in the log) when it is not Base64.
    static std::string DecodeString(std::string_view contentStr);

private:
    enum class RecordForm { Binary, JsonText };
    static std::optional<nlohmann::ordered_json> ReadRecord(const std::string& filePath, RecordForm form);
};

}  // namespace Morvu
