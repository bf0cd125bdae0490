#pragma once
// Boot-scene component that registers the game's analytics listener with the Android host, which then
// forwards ad revenue, ad impressions, events and user properties through it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/AndroidHostSupport.h"
#include "data/PlatformFirebaseCallback.h"
#include "engine/kernel/Component.h"

namespace Morvu {

class AndroidHostCallback : public Engine::Component {
public:
    /// The listener the host calls: its one method is "onLogEvent(String key, String value)".
    class FirebaseCallback : public AndroidHostSupport::NativeProxy {
    public:
        static constexpr std::string_view kMethodName = "onLogEvent";

        void onLogEvent(const std::string& key, const std::string& value);
        AndroidHostSupport::NativeValue Invoke(std::string_view method,
                                               const std::vector<AndroidHostSupport::NativeValue>& args) override;

        PlatformFirebaseCallback m_platformFirebaseCallback;
    };

    static constexpr std::string_view kRegisterMethodName = "setFirebaseCallback";

    std::shared_ptr<FirebaseCallback> m_callback;

protected:
    /// In the editor and on every platform but Android the component switches its object off.
    void Start() override;
};

}  // namespace Morvu
