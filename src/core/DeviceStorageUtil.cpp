/*
 * Works out the game's private data folder and the shared "Config" folder next to it.
 */
#include "core/DeviceStorageUtil.h"

#include <filesystem>

#include "core/AndroidHostSupport.h"
#include "engine/kernel/Application.h"

namespace Morvu {

std::string DeviceStorageUtil::GetPersistentDataPath() { return AndroidHostSupport::GetPersistentDataPath(); }

std::string DeviceStorageUtil::GetPublicDataDirectory() {
    namespace fs = std::filesystem;
    fs::path path = fs::path(GetPersistentDataPath()) / "..";
    if (Engine::Application::platform() == Engine::PlatformProfile::Editor) path /= "Out_PC";
    path /= "Config";
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    // Normalising is purely textual: "/a/data/../Config" becomes "/a/Config". If the absolute path
    // cannot be formed, the path as built is used instead.
    return (ec ? path : full).lexically_normal().string();
}

}  // namespace Morvu
