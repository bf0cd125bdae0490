/*
 * Builds UI panels from registered builder functions, looked up either by C++ type or by resource
 * path. Build runs the builder on each call and puts the panel under the caller's parent, while
 * Load keeps the panel it built for a path, under a shared inactive holder, and returns it again
 * on later calls. Both work on one static State, which also receives the built-in panels on first
 * use.
 */
#include "core/PanelFactory.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "core/ConfirmPanel.h"
#include "core/NoConnectionPanel.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"

namespace Morvu {
namespace {
struct State {
    bool coreRegistered = false;
    bool shutdownHooked = false;
    std::map<std::type_index, PanelFactory::Builder> types;
    std::map<std::string, PanelFactory::Builder> resources;
    std::map<std::string, Engine::Ref<UIPanel>> loaded;
    Engine::Ref<Engine::GameObject> holder;
};
State g;

std::string TypeName(std::type_index type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so std::free must release it. If demangling
    // fails, the raw type name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// Each public method calls this first, so the built-in panels are registered whichever one is used
// first.
void EnsureCore() {
    if (g.coreRegistered) return;
    g.coreRegistered = true;
    g.types.emplace(typeid(ConfirmPanel), [](Engine::Transform* p) -> UIPanel* { return ConfirmPanel::BuildTemplate(p); });
    g.types.emplace(typeid(NoConnectionPanel),
                    [](Engine::Transform* p) -> UIPanel* { return NoConnectionPanel::BuildTemplate(p); });
    g.resources.emplace("Panels/NoConnectionPanel",
                        [](Engine::Transform* p) -> UIPanel* { return NoConnectionPanel::BuildTemplate(p); });
}

Engine::Transform* ResourceHolder() {
    if (!g.shutdownHooked) {
        // The flag keeps this to one handler even when the holder is made again. As g is static,
        // its references would otherwise be held past the shutdown event.
        g.shutdownHooked = true;
        Engine::Runtime::ShutdownEvent().Add([] {
            g.loaded.clear();
            g.holder.reset();
        });
    }
    // Also true once the shutdown handler has reset the reference, so a later Load makes a new
    // holder.
    if (!g.holder) {
        Engine::GameObject* holder = Engine::GameObject::Create("Resources");
        holder->SetActive(false);
        Engine::DontDestroyOnLoad(holder);
        g.holder = holder;
    }
    return &g.holder->transform();
}
}  // namespace

void PanelFactory::RegisterType(std::type_index type, Builder builder) {
    EnsureCore();
    // Assignment replaces an earlier builder for the same type, including a built-in one; emplace
    // would keep the old.
    g.types[type] = std::move(builder);
}

void PanelFactory::RegisterResource(const std::string& path, Builder builder) {
    EnsureCore();
    g.resources[path] = std::move(builder);
    // Drops the cached panel, so that the next Load of this path runs the new builder instead of
    // returning the old result.
    g.loaded.erase(path);
}

UIPanel* PanelFactory::Build(std::type_index type, Engine::Transform* parent) {
    EnsureCore();
    auto it = g.types.find(type);
    if (it == g.types.end()) {
        Engine::Log::Error("No panel template is registered for " + TypeName(type));
        return nullptr;
    }
    return it->second(parent);
}

UIPanel* PanelFactory::Load(const std::string& path) {
    EnsureCore();
    auto cached = g.loaded.find(path);
    // An entry whose reference has become empty does not count as cached, and the panel is built
    // again below.
    if (cached != g.loaded.end() && cached->second) return cached->second.get();
    auto it = g.resources.find(path);
    if (it == g.resources.end()) {
        Engine::Log::Error("Resource not found: " + path);
        return nullptr;
    }
    UIPanel* panel = it->second(ResourceHolder());
    // A null result is not cached, so the next Load of the path runs the builder again.
    if (panel) g.loaded[path] = panel;
    return panel;
}

}  // namespace Morvu
