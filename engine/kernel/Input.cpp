/*
 * Keeps one shared input state that queries read and events change. Injected events wait in a
 * queue until a caller takes them out and passes each to Process, which updates the state and
 * notifies listeners. BeginFrame has to run before a frame's events are processed: it ends the
 * previous frame's presses, releases and scrolling, while held states and the pointer position
 * carry over.
 */
#include "engine/kernel/Input.h"

#include <array>

namespace Engine {

Event<const InputEvent&> Input::s_onPointerEvent;
Event<const InputEvent&> Input::s_onApplicationEvent;

namespace {
// Sizes the key arrays by the last enumerator, here 10 + 1 = 11, so M must stay last in KeyCode or
// later keys would index past the end.
constexpr int kKeyCount = static_cast<int>(KeyCode::M) + 1;
struct State {
    bool down = false, held = false, up = false;
    Vector2 position{};
    Vector2 scroll{};
    std::array<bool, kKeyCount> keyDown{}, keyHeld{}, keyUp{};
    bool multiTouch = true;
    std::deque<InputEvent> queue;
};
State g;
int Index(KeyCode k) { return static_cast<int>(k); }
}  // namespace

// Only button 0 is tracked; other buttons read as false.
bool Input::GetMouseButtonDown(int button) { return button == 0 && g.down; }
bool Input::GetMouseButton(int button) { return button == 0 && g.held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && g.up; }
Vector2 Input::mousePosition() { return g.position; }
bool Input::GetKeyDown(KeyCode key) { return g.keyDown[Index(key)]; }
bool Input::GetKey(KeyCode key) { return g.keyHeld[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return g.keyUp[Index(key)]; }
bool Input::anyKey() {
    for (bool held : g.keyHeld)
        if (held) return true;
    return false;
}
Vector2 Input::mouseScrollDelta() { return g.scroll; }
bool Input::multiTouchEnabled() { return g.multiTouch; }
void Input::setMultiTouchEnabled(bool enabled) { g.multiTouch = enabled; }

void Input::Inject(const InputEvent& e) { g.queue.push_back(e); }
std::deque<InputEvent>& Input::Queue() { return g.queue; }

void Input::BeginFrame() {
    g.down = g.up = false;
    g.scroll = {};
    g.keyDown.fill(false);
    g.keyUp.fill(false);
}

// State changes before listeners run, so a handler for a release already sees the button as not
// held. A press and release in one frame leave both edges set but held false.
void Input::Process(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::PointerDown:
            g.down = g.held = true;
            g.position = e.position;
            s_onPointerEvent.Invoke(e);
            break;
        case InputEventType::PointerUp:
            g.up = true;
            g.held = false;
            g.position = e.position;
            s_onPointerEvent.Invoke(e);
            break;
        case InputEventType::PointerMove:
            g.position = e.position;
            s_onPointerEvent.Invoke(e);
            break;
        case InputEventType::Scroll:
            // Adds up within a frame: steps of 1 and 2 read as 3.
            g.scroll += e.scrollDelta;
            g.position = e.position;
            s_onPointerEvent.Invoke(e);
            break;
        case InputEventType::KeyDown:
            g.keyDown[Index(e.key)] = true;
            g.keyHeld[Index(e.key)] = true;
            break;
        case InputEventType::KeyUp:
            g.keyUp[Index(e.key)] = true;
            g.keyHeld[Index(e.key)] = false;
            break;
        default:
            s_onApplicationEvent.Invoke(e);
            break;
    }
}

// Also drops queued events and turns multi-touch back on; event listeners stay, being outside
// State.
void Input::Reset() { g = State{}; }

}  // namespace Engine
