#pragma once
// The data folder (private, writable) and the streaming folder (read-only shipped assets).
#include <string>

namespace Engine {

class Paths {
public:
    /// $XDG_DATA_HOME/morvu, else ~/.local/share/morvu, unless set; always an absolute path.
    static const std::string& persistentDataPath();
    /// A relative path is made absolute against the current working folder.
    static void SetPersistentDataPath(std::string path);
    /// The assets folder the build lays out (with the packed level archive).
    static const std::string& streamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);
    /// The assets as they stand in the source tree.
    static std::string sourceAssetsPath();
    /// Joins with one '/' between the parts.
    static std::string Combine(const std::string& a, const std::string& b);
    /// Creates the folder and its parents; true when it exists afterwards.
    static bool EnsureDirectory(const std::string& path);
};

}  // namespace Engine
