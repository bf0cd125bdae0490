/*
 * Passes analytics calls from the Android host on to the game. Start hands the host a shared
 * listener; a host call then arrives in Invoke by method name, is unpacked into two strings for
 * onLogEvent, and ends in the Firebase callback's Process.
 */
#include "data/AndroidHostCallback.h"

#include "engine/core/Log.h"
#include "engine/kernel/Application.h"
#include "engine/kernel/GameObject.h"

namespace Morvu {
namespace {
// A missing or non-text argument becomes an empty string, so a short argument list is never read
// past its end.
std::string TextArgument(const std::vector<AndroidHostSupport::NativeValue>& args, size_t index) {
    if (index >= args.size()) return {};
    const auto* text = std::get_if<std::string>(&args[index]);
    return text ? *text : std::string();
}
}  // namespace

void AndroidHostCallback::FirebaseCallback::onLogEvent(const std::string& key, const std::string& value) {
    Engine::Log::Info("FirebaseCallback: onLogEvent-> " + key + ":" + value);
    m_platformFirebaseCallback.Process(key, value);
}

AndroidHostSupport::NativeValue AndroidHostCallback::FirebaseCallback::Invoke(
    std::string_view method, const std::vector<AndroidHostSupport::NativeValue>& args) {
    if (method == kMethodName) onLogEvent(TextArgument(args, 0), TextArgument(args, 1));
    return {};
}

void AndroidHostCallback::Start() {
    if (Engine::Application::platform() != Engine::PlatformProfile::Android) {
        gameObject()->SetActive(false);
        return;
    }
    m_callback = std::make_shared<FirebaseCallback>();
    AndroidHostSupport::CallWithListener(kRegisterMethodName, m_callback);
}

}  // namespace Morvu
