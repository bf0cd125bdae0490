/*
 * Looks for a session bus address, a bus in the runtime folder and a launcher on the PATH, and
 * marks the bus as absent only when all three checks fail.
 */
#include "engine/platform/SessionBus.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace Engine::SessionBus {
namespace {
/// Whether `name` is an executable in one of the PATH folders.
bool OnPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        // Empty PATH entries, as in "/bin::/usr/bin", are skipped.
        if (!folder.empty() && access((std::string(folder) + "/" + name).c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}
}  // namespace

void SkipWhenAbsent() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    std::error_code error;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error)) return;
    if (OnPath("dbus-launch")) return;
    // This changes the environment of the whole process, so it has to run before SDL first asks
    // for the bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

}  // namespace Engine::SessionBus
