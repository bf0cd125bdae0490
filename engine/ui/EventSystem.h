#pragma once
// Turns pointer events into UI events: hit-tests the canvases and calls the handlers of what was hit.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class Graphic;
struct InputEvent;

/// One pointer (the mouse, or the first touch). A press goes to the down handler of the topmost object
/// hit (or the nearest parent with one); a click needs the release over the object that took the press;
/// moving the pressed pointer by `kDragThreshold` pixels starts a drag on the nearest drag handler.
class EventSystem {
public:
    static constexpr float kDragThreshold = 10.0f;  // screen pixels

    /// Every graphic hit at a screen point (origin at the bottom left), topmost first.
    static void RaycastAll(Vector2 screenPoint, std::vector<Graphic*>& hits);
    /// The object of the topmost graphic hit, or null.
    static GameObject* RaycastTop(Vector2 screenPoint);

    /// Called for each pointer event of the frame's input (the canvas system listens for it).
    static void Process(const InputEvent& e);
    static const PointerEventData& pointer();
    static void Reset();
};

}  // namespace Engine
