/*
 * Carries one pointer through press, drag and release, turning input events into handler calls. A
 * press hit-tests the graphics and records in the shared pointer data which objects take the press
 * and the drag. Later moves and the release act on those recorded objects, and the release
 * hit-tests once more to decide on a click. A move or release without a press before it just
 * updates the position and delta.
 */
#include "engine/ui/EventSystem.h"

#include "engine/kernel/GameObject.h"
#include "engine/kernel/Input.h"
#include "engine/ui/CanvasSystem.h"

namespace Engine {
namespace {
struct State {
    PointerEventData data;
    bool held = false;
    std::vector<Graphic*> hits;
};
State g;

template <typename Handler>
Handler* HandlerOn(Component* c) {
    return c->isActiveAndEnabled() && c->IsAlive() ? c->As<Handler>() : nullptr;
}

template <typename Handler>
GameObject* GetEventHandler(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (HandlerOn<Handler>(c.get())) return t->gameObject();
    return nullptr;
}

template <typename Handler, typename Call>
bool Execute(GameObject* object, Call call) {
    if (!object) return false;
    // References are gathered first and checked again before each call, because a handler may
    // destroy or disable components or change the object's list. The result tells whether handlers
    // were found, even if a later one was skipped.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components())
        if (HandlerOn<Handler>(c.get())) targets.emplace_back(c.get());
    for (auto& ref : targets)
        if (Component* c = ref.get())
            if (Handler* h = HandlerOn<Handler>(c)) call(*h);
    return !targets.empty();
}

template <typename Handler, typename Call>
GameObject* ExecuteHierarchy(GameObject* object, Call call) {
    GameObject* target = GetEventHandler<Handler>(object);
    Execute<Handler>(target, call);
    return target;
}

void PointerDown(Vector2 position) {
    PointerEventData& d = g.data;
    d = PointerEventData{};
    d.position = position;
    d.pressPosition = position;
    GameObject* over = EventSystem::RaycastTop(position);
    d.rawPointerPress = over;
    d.eligibleForClick = true;
    GameObject* press =
        ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // Without a down handler, the nearest click handler takes the press, so an object that handles
    // nothing but clicks can still match on release.
    if (!press) press = GetEventHandler<IPointerClickHandler>(over);
    d.pointerPress = press;
    d.pointerDrag = GetEventHandler<IDragHandler>(over);
    g.held = true;
}

void PointerMove(Vector2 position) {
    PointerEventData& d = g.data;
    d.delta = position - d.position;
    d.position = position;
    if (!g.held || !d.pointerDrag) return;
    // The distance is measured from the press point, not from the last move: pressed at (100,
    // 100), a move to (106, 108) is exactly 10 pixels away and starts the drag.
    if (!d.dragging &&
        (!d.useDragThreshold || (position - d.pressPosition).Magnitude() >= EventSystem::kDragThreshold)) {
        Execute<IBeginDragHandler>(d.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        // When the drag belongs to another object, such as a scrolling parent of a button, the
        // pressed object gets its up call now and loses the press, so no click follows. When both
        // are the same object, the press stays and the release may still click.
        if (d.pointerPress.get() != d.pointerDrag.get()) {
            Execute<IPointerUpHandler>(d.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress.reset();
        }
    }
    if (d.dragging) Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void PointerUp(Vector2 position) {
    PointerEventData& d = g.data;
    d.delta = position - d.position;
    d.position = position;
    if (!g.held) return;
    g.held = false;
    GameObject* over = EventSystem::RaycastTop(position);
    GameObject* press = d.pointerPress.get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
    if (press && press == clickHandler && d.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging) Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // The press state is cleared after the up, click and end-drag calls, since their handlers are
    // given this same data.
    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress.reset();
    d.pointerDrag.reset();
    d.rawPointerPress.reset();
}
}  // namespace

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<Graphic*>& hits) {
    hits.clear();
    const auto& items = CanvasSystem::CollectGraphics();
    // The list is in drawing order, so walking it backwards puts the topmost hit first, where
    // RaycastTop looks for it.
    for (size_t i = items.size(); i-- > 0;)
        if (items[i].raycastable && items[i].graphic->Raycast(screenPoint, items[i].context))
            hits.push_back(items[i].graphic);
}

GameObject* EventSystem::RaycastTop(Vector2 screenPoint) {
    RaycastAll(screenPoint, g.hits);
    return g.hits.empty() ? nullptr : g.hits.front()->gameObject();
}

void EventSystem::Process(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::PointerDown: PointerDown(e.position); break;
        case InputEventType::PointerUp: PointerUp(e.position); break;
        case InputEventType::PointerMove: PointerMove(e.position); break;
        default: break;
    }
}

const PointerEventData& EventSystem::pointer() { return g.data; }

void EventSystem::Reset() { g = State{}; }

}  // namespace Engine
