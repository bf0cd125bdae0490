#pragma once
// Static access to the Android host's native support object, whose methods are called by name.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Morvu {

class AndroidHostSupport {
public:
    /// One argument or result of a native call: nothing, a boolean, a 32-bit int, a float or a text.
    using NativeValue = std::variant<std::monostate, bool, int32_t, float, std::string>;

    /// An object of the game that implements one of the host's listener interfaces; the host calls its
    /// methods by name.
    class NativeProxy {
    public:
        virtual ~NativeProxy() = default;
        virtual NativeValue Invoke(std::string_view method, const std::vector<NativeValue>& args) = 0;
    };
    /// The host's support object. Its methods are reached by name with their arguments in order.
    class NativeObject {
    public:
        virtual ~NativeObject() = default;
        virtual NativeValue Call(std::string_view method, const std::vector<NativeValue>& args) = 0;
        /// A method whose only argument is a listener; a host without such methods ignores the call.
        virtual NativeValue CallWithListener(std::string_view, std::shared_ptr<NativeProxy>) {
            return {};
        }
    };
    /// Finds the host's support class and calls its static "getInstance".
    class NativeClass {
    public:
        virtual ~NativeClass() = default;
        virtual NativeObject* GetInstance() = 0;
    };

    /// The cached support object: on first use asks the host's class for it; null without a host.
    static NativeObject* Instance();
    static bool HasHost() { return Instance() != nullptr; }
    /// The host announces its support class when the game runs inside it (and tests do).
    static void SetHostClass(std::shared_ptr<NativeClass> hostClass);

    /// The data folder: the host's "getPersistentDataPath", else the engine's data folder.
    static std::string GetPersistentDataPath();
    static int GetMainPageUI();
    static int SetMainPageUI(int value);

    /// Calls a native method of the support object; nothing without a host.
    static NativeValue Call(std::string_view method, const std::vector<NativeValue>& args = {});
    /// Hands a listener to a native method of the support object; nothing without a host.
    static NativeValue CallWithListener(std::string_view method, std::shared_ptr<NativeProxy> listener);

private:
    static inline std::shared_ptr<NativeClass> s_hostClass;
    static inline NativeObject* m_instance = nullptr;
};

}  // namespace Morvu
