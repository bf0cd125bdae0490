#include "engine/core/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef MORVU_ASSETS_DIR
#define MORVU_ASSETS_DIR "assets"
#endif
#ifndef MORVU_GENERATED_ASSETS_DIR
#define MORVU_GENERATED_ASSETS_DIR MORVU_ASSETS_DIR
#endif

namespace Engine {
namespace {
std::string DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/morvu";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/morvu";
    return "./morvu-data";
}
// Absolute against the working folder of the moment: a relative data folder would otherwise name another
// folder for every path that is combined with it once more (a rooted name is kept, a relative one is not).
std::string Absolute(std::string path) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.string();
}
std::string& DataPath() {
    static std::string path = Absolute(DefaultDataPath());
    return path;
}
std::string& StreamingPath() {
    static std::string path = MORVU_GENERATED_ASSETS_DIR;
    return path;
}
}  // namespace

const std::string& Paths::persistentDataPath() { return DataPath(); }
void Paths::SetPersistentDataPath(std::string path) { DataPath() = path.empty() ? path : Absolute(std::move(path)); }
const std::string& Paths::streamingAssetsPath() { return StreamingPath(); }
void Paths::SetStreamingAssetsPath(std::string path) { StreamingPath() = std::move(path); }
std::string Paths::sourceAssetsPath() { return MORVU_ASSETS_DIR; }

std::string Paths::Combine(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    bool aSlash = a.back() == '/';
    bool bSlash = b.front() == '/';
    if (aSlash && bSlash) return a + b.substr(1);
    if (aSlash || bSlash) return a + b;
    return a + "/" + b;
}

bool Paths::EnsureDirectory(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

}  // namespace Engine
