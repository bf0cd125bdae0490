#pragma once
// Builds panel templates in code, in place of editor-made templates: by panel type for the scenes'
// template lists, and by resource path for templates loaded by name.
#include <functional>
#include <string>
#include <typeindex>

#include "core/UIPanel.h"

namespace Engine {
class Transform;
}

namespace Morvu {

/// A builder makes the template's objects under the given (inactive) parent and returns its panel.
/// ConfirmPanel and NoConnectionPanel (also at "Panels/NoConnectionPanel") are registered from the start.
class PanelFactory {
public:
    using Builder = std::function<UIPanel*(Engine::Transform* parent)>;

    template <typename T>
    static void Register(std::function<T*(Engine::Transform* parent)> builder) {
        RegisterType(typeid(T), [builder](Engine::Transform* parent) -> UIPanel* { return builder(parent); });
    }
    static void RegisterResource(const std::string& path, Builder builder);

    /// A new T template under `parent`; null with an error in the log when no builder is registered.
    template <typename T>
    static T* BuildTemplate(Engine::Transform* parent) {
        return dynamic_cast<T*>(Build(typeid(T), parent));
    }
    /// The template stored at a resource path, built once per run and kept in the scene that survives
    /// scene loads; null with an error in the log when nothing is stored there.
    template <typename T>
    static T* LoadResource(const std::string& path) {
        return dynamic_cast<T*>(Load(path));
    }
    static UIPanel* Load(const std::string& path);

private:
    static void RegisterType(std::type_index type, Builder builder);
    static UIPanel* Build(std::type_index type, Engine::Transform* parent);
};

}  // namespace Morvu
