#pragma once
// Shorthands for building UI trees in code, in place of editor-made layouts.
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace Engine {

class Transform;
class RectTransform;
class Canvas;
class Image;
class Button;

/// Where a rectangle sits in its parent.
struct RectPlacement {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};

    /// A fixed size around a point relative to the parent's centre.
    static RectPlacement Centered(Vector2 position, Vector2 size);
    /// The whole parent.
    static RectPlacement Fill();
};

class UIBuilder {
public:
    static RectTransform* CreateRect(const std::string& name, Transform* parent, const RectPlacement& placement);
    /// A canvas on a new object (a root canvas when nothing above has one).
    static Canvas* CreateCanvas(const std::string& name, Transform* parent, const std::string& sortingLayer,
                                int sortingOrder);
    static Image* CreateImage(const std::string& name, Transform* parent, const RectPlacement& placement,
                              Color color);
    static Text* CreateText(const std::string& name, Transform* parent, const RectPlacement& placement,
                            const std::string& text, int fontSize, Color color,
                            TextAnchor alignment = TextAnchor::MiddleCenter);
    /// A coloured button with a centred label filling it (no label when `label` is empty).
    static Button* CreateButton(const std::string& name, Transform* parent, const RectPlacement& placement,
                                Color color, const std::string& label, int fontSize, Color labelColor);
};

}  // namespace Engine
