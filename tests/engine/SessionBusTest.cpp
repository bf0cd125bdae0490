#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/SessionBus.h"
#include "support/TempFolder.h"

namespace {

/// Environment variables set (or unset) for a scope, and put back as they were.
class ScopedEnvironment {
public:
    ~ScopedEnvironment() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }
    void Set(const std::string& name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name.c_str());
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

struct BusCase {
    const char* what;
    std::optional<std::string> address;
    bool busSocket;
    bool launcherOnPath;
    std::optional<std::string> expected;
};

}  // namespace

// Only where no bus could be reached is libdbus told there is none; an address, a bus in the runtime folder
// or a way to start one are left to it.
TEST(SessionBusTest, TheBusIsSkippedOnlyWhereNoneCouldBeFound) {
    const std::vector<BusCase> cases{
        {"nothing to find", std::nullopt, false, false, "disabled:"},
        {"an address given", "unix:path=/run/user/1000/bus", false, false, "unix:path=/run/user/1000/bus"},
        {"a bus in the runtime folder", std::nullopt, true, false, std::nullopt},
        {"dbus-launch could start one", std::nullopt, false, true, std::nullopt},
    };
    for (const BusCase& c : cases) {
        TestSupport::TempFolder runtime;
        TestSupport::TempFolder bin;
        if (c.busSocket) std::ofstream(runtime.File("bus")) << "";
        if (c.launcherOnPath) {
            std::ofstream(bin.File("dbus-launch")) << "#!/bin/sh\n";
            chmod(bin.File("dbus-launch").c_str(), 0755);
        }
        ScopedEnvironment environment;
        environment.Set("DBUS_SESSION_BUS_ADDRESS", c.address);
        environment.Set("XDG_RUNTIME_DIR", runtime.path());
        environment.Set("PATH", "/nonexistent:" + bin.path());
        Engine::SessionBus::SkipWhenAbsent();
        const char* now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        EXPECT_EQ(now ? std::optional<std::string>(now) : std::nullopt, c.expected) << c.what;
    }
}
