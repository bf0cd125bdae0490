/*
 * Hands a save file's text to the caller's parser and falls back to the older copy when that
 * parser throws. Both attempts go through one helper, which turns an exception into a log entry, a
 * kept copy of the text and a false result. Writing prepares the folder first and reports failure
 * through the return value.
 */
#include "data/RecordFile.h"

#include <filesystem>
#include <system_error>

#include "core/FileIoUtility.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/SafeFile.h"

namespace Morvu {
namespace {
bool TryParse(const std::string& path, const std::string& text,
              const std::function<void(const std::string&)>& parse) {
    try {
        parse(text);
        return true;
    } catch (const std::exception& e) {
        const std::string keptPath = path + RecordFile::kUnreadableSuffix;
        FileIoUtility::SaveFile(keptPath, text, false);
        Engine::Log::Error("Cannot read " + path + ": " + e.what() + "; its text is kept in " + keptPath);
        return false;
    }
}
}  // namespace

bool RecordFile::Read(const std::string& path, const std::function<void(const std::string& text)>& parse) {
    auto text = FileIoUtility::ReadFileAsString(path, true);
    if (!text) return false;
    // After a throw the parser may run again on the older text, so it must cope with a target that
    // its first run left half filled.
    if (TryParse(path, *text, parse)) return true;
    const std::string oldPath = Engine::SafeFile::OldPath(path);
    std::error_code ec;
    // With the error_code overload a failed lookup counts as no older copy instead of throwing.
    if (!std::filesystem::exists(oldPath, ec)) return false;
    auto oldText = FileIoUtility::ReadFileAsString(oldPath, false);
    return oldText && TryParse(oldPath, *oldText, parse);
}

bool RecordFile::Write(const std::string& path, const std::string& text) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        const auto folder = std::filesystem::path(path).parent_path();
        // A bare file name has an empty parent path, and then there is no folder to create.
        if (!folder.empty()) Engine::Paths::EnsureDirectory(folder.string());
    }
    if (FileIoUtility::SaveFile(path, text, true)) return true;
    Engine::Log::Error("Cannot save " + path + "; it is written again at the next save");
    return false;
}

}  // namespace Morvu
