#pragma once
// The shared frame of the generic popups built in code: a panel canvas, a dimmed backdrop and a box.
#include <string>

#include "engine/core/Math.h"

namespace Engine {
class Canvas;
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace Engine

namespace Morvu {

class UIPanel;

struct PopupTemplate {
    static constexpr Engine::Color kBackdropColor{0.0f, 0.0f, 0.0f, 0.6f};
    static constexpr Engine::Color kBoxColor{0.96f, 0.93f, 0.86f, 1.0f};
    static constexpr Engine::Color kTextColor{0.22f, 0.16f, 0.12f, 1.0f};
    static constexpr Engine::Color kButtonTextColor{1.0f, 1.0f, 1.0f, 1.0f};

    Engine::GameObject* root = nullptr;
    Engine::Canvas* canvas = nullptr;
    Engine::CanvasGroup* background = nullptr;
    Engine::Transform* box = nullptr;

    /// An inactive panel object under `parent` with its canvas on the "UI" layer, a full-screen backdrop
    /// and a box of `boxSize` (canvas units) in the middle.
    static PopupTemplate Create(const std::string& name, Engine::Transform* parent, Engine::Vector2 boxSize);
    /// Links the panel (added to `root`) to the canvas and the backdrop.
    void Attach(UIPanel* panel) const;
};

}  // namespace Morvu
