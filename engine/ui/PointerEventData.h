#pragma once
// One pointer's state as the UI event system hands it to the handlers, and the handler interfaces.
#include "engine/core/Math.h"
#include "engine/kernel/Object.h"

namespace Engine {

class GameObject;

struct PointerEventData {
    /// Screen pixels, origin at the bottom left.
    Vector2 position{};
    Vector2 delta{};
    Vector2 pressPosition{};
    /// The topmost object under the pointer when it went down.
    Ref<GameObject> rawPointerPress;
    /// The object that took the press (its down or click handler).
    Ref<GameObject> pointerPress;
    /// The object that takes the drag.
    Ref<GameObject> pointerDrag;
    bool eligibleForClick = false;
    bool dragging = false;
    /// A down handler may clear it: the drag then starts with the first move.
    bool useDragThreshold = true;
    /// 0: the mouse's left button or the first touch, the only pointer the event system reports.
    int pointerId = 0;
    /// 0: the left (primary) button.
    int button = 0;
};

// Components implement these; the event system calls every enabled handler on the object that takes the
// event: the topmost object hit, or the nearest parent with a handler of that kind.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
/// Down and up on the same object, with no drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace Engine
