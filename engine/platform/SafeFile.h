#pragma once
// Whole-file reads and writes. A write goes to a temporary file first and is renamed into place,
// so a write cut off half-way never leaves a half-written file under the real name.
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class SafeFile {
public:
    /// The suffix of the previous copy that a write can keep ("P.old").
    static constexpr std::string_view kOldSuffix = ".old";
    static constexpr std::string_view kTempSuffix = ".tmp";

    /// Writes `bytes` to "path.tmp", flushes it to the disk, then, when `keepOld` and the file exists,
    /// renames the file to "path.old" (replacing an older copy), renames the temporary file to `path` and
    /// flushes the folder, so that a power loss leaves either the old or the new content under `path`.
    /// False on failure, with the reason in `error`; unless only the folder flush failed, the file under
    /// `path` is then unchanged.
    static bool Write(const std::string& path, std::string_view bytes, bool keepOld, std::string* error = nullptr);
    /// The whole content, or none when the file cannot be read.
    static std::optional<std::string> Read(const std::string& path, std::string* error = nullptr);
    static std::string OldPath(const std::string& path) { return path + std::string(kOldSuffix); }
};

}  // namespace Engine
