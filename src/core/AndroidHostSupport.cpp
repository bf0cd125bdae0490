/*
 * Forwards calls by name to one cached host object and gives an empty value when there is none.
 * SetHostClass() supplies the class the object is fetched from; the typed helpers read the
 * expected type from the answer and fall back when it holds another.
 */
#include "core/AndroidHostSupport.h"

#include "engine/core/Paths.h"

namespace Morvu {

AndroidHostSupport::NativeObject* AndroidHostSupport::Instance() {
    // A null answer is not remembered, so the class is asked again on the next use.
    if (!m_instance && s_hostClass) m_instance = s_hostClass->GetInstance();
    return m_instance;
}

void AndroidHostSupport::SetHostClass(std::shared_ptr<NativeClass> hostClass) {
    s_hostClass = std::move(hostClass);
    // The cached object came from the previous class, so the next use fetches a new one.
    m_instance = nullptr;
}

AndroidHostSupport::NativeValue AndroidHostSupport::Call(std::string_view method, const std::vector<NativeValue>& args) {
    NativeObject* host = Instance();
    if (!host) return {};
    return host->Call(method, args);
}

AndroidHostSupport::NativeValue AndroidHostSupport::CallWithListener(std::string_view method,
                                                                     std::shared_ptr<NativeProxy> listener) {
    NativeObject* host = Instance();
    if (!host) return {};
    return host->CallWithListener(method, std::move(listener));
}

std::string AndroidHostSupport::GetPersistentDataPath() {
    if (!HasHost()) return Engine::Paths::persistentDataPath();
    NativeValue v = Call("getPersistentDataPath");
    if (const auto* path = std::get_if<std::string>(&v)) return *path;
    return Engine::Paths::persistentDataPath();
}

int AndroidHostSupport::GetMainPageUI() {
    NativeValue v = Call("getMainPageUI");
    if (const auto* i = std::get_if<int32_t>(&v)) return *i;
    return 0;
}

int AndroidHostSupport::SetMainPageUI(int value) {
    NativeValue v = Call("setMainPageUI", {static_cast<int32_t>(value)});
    if (const auto* i = std::get_if<int32_t>(&v)) return *i;
    return 0;
}

}  // namespace Morvu
