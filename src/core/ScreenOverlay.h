#pragma once
// A full-screen layer built in code: a canvas above the panels, a dimmed backdrop that takes every click,
// and a line of text in the middle. The loading views and the desktop ad network's video use it.
#include <string>

#include "engine/core/Math.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu {

struct ScreenOverlay {
    static constexpr Engine::Color kBackdropColor{0.0f, 0.0f, 0.0f, 0.7f};
    static constexpr Engine::Color kOpaqueBackdropColor{0.05f, 0.05f, 0.08f, 1.0f};
    static constexpr Engine::Color kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr int kFontSize = 56;

    Engine::GameObject* root = nullptr;
    Engine::CanvasGroup* group = nullptr;
    Engine::Text* text = nullptr;

    /// An active overlay under `parent` (a scene root when null) on the "UI" layer at `sortingOrder`.
    static ScreenOverlay Create(const std::string& name, Engine::Transform* parent, int sortingOrder,
                                const std::string& text, Engine::Color backdrop = kBackdropColor);
};

}  // namespace Morvu
