/*
 * Keeps process-wide settings in file-local variables behind static accessors, so callers share
 * one set of values. Setters store what they are given unchecked, and nothing here acts on it: a
 * caller has to read it back. On shutdown the listener below resets just the loading priority; the
 * other values stay as last set.
 */
#include "engine/kernel/Application.h"

#include "engine/kernel/Runtime.h"

namespace Engine {
namespace {
PlatformProfile g_platform = PlatformProfile::Desktop;
std::string g_version = "1.0.0";
const std::string g_product = "Morvu";
int g_targetFrameRate = 60;
ThreadPriority g_loadingPriority = ThreadPriority::BelowNormal;
bool g_quit = false;
// A routine stopped by the shutdown in the middle of a load leaves its raised priority behind; the next
// run starts from the default again.
const ListenerId kResetOnShutdown = Runtime::ShutdownEvent().Add([] { g_loadingPriority = ThreadPriority::BelowNormal; });
}  // namespace

PlatformProfile Application::platform() { return g_platform; }
void Application::setPlatform(PlatformProfile profile) { g_platform = profile; }
bool Application::isMobilePlatform() {
    return g_platform == PlatformProfile::Android || g_platform == PlatformProfile::IPhone;
}
// The reference is to the shared string itself, so one held across setVersion shows the new text.
const std::string& Application::version() { return g_version; }
void Application::setVersion(std::string version) { g_version = std::move(version); }
const std::string& Application::productName() { return g_product; }
ThreadPriority Application::backgroundLoadingPriority() { return g_loadingPriority; }
void Application::setBackgroundLoadingPriority(ThreadPriority priority) { g_loadingPriority = priority; }
const char* Application::PriorityName(ThreadPriority priority) {
    switch (priority) {
        case ThreadPriority::Low: return "Low";
        case ThreadPriority::BelowNormal: return "BelowNormal";
        case ThreadPriority::Normal: return "Normal";
        case ThreadPriority::High: return "High";
    }
    // Reached only by a value outside the four enumerators, such as one cast from an integer.
    return "Normal";
}
int Application::targetFrameRate() { return g_targetFrameRate; }
void Application::setTargetFrameRate(int fps) { g_targetFrameRate = fps; }
// Ends nothing by itself: it raises a flag that stays up until ClearQuitRequest, however often it
// is called.
void Application::Quit() { g_quit = true; }
bool Application::isQuitRequested() { return g_quit; }
void Application::ClearQuitRequest() { g_quit = false; }

}  // namespace Engine
