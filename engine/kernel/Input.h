#pragma once
// Pointer and key input for one frame, from SDL events or injected by tests.
#include <deque>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Engine {

enum class KeyCode { None, Escape, Return, Space, Backspace, Left, Right, Up, Down, F1, M };

enum class InputEventType {
    PointerDown, PointerUp, PointerMove,
    KeyDown, KeyUp,
    Scroll,
    Pause, Resume, FocusLost, FocusGained, Quit
};

struct InputEvent {
    InputEventType type;
    Vector2 position{};  // screen pixels, origin at the bottom left
    KeyCode key = KeyCode::None;
    /// Scroll: wheel steps, positive away from the user (up).
    Vector2 scrollDelta{};
};

class Input {
public:
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    /// Screen pixels, origin at the bottom left.
    static Vector2 mousePosition();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// Some key is held.
    static bool anyKey();
    /// Wheel steps of this frame, positive up.
    static Vector2 mouseScrollDelta();
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool enabled);

    /// Queues an event; it takes effect in the next frame's input phase.
    static void Inject(const InputEvent& e);
    static void InjectPointerDown(Vector2 screen) { Inject({InputEventType::PointerDown, screen}); }
    static void InjectPointerUp(Vector2 screen) { Inject({InputEventType::PointerUp, screen}); }
    static void InjectPointerMove(Vector2 screen) { Inject({InputEventType::PointerMove, screen}); }
    static void InjectScroll(Vector2 screen, float steps) { Inject({InputEventType::Scroll, screen, KeyCode::None, {0.0f, steps}}); }
    static void InjectKey(KeyCode key) {
        Inject({InputEventType::KeyDown, {}, key});
        Inject({InputEventType::KeyUp, {}, key});
    }

    /// Raised for each pointer event as the frame's input is processed (UI hit-testing listens here).
    static Event<const InputEvent&> s_onPointerEvent;
    /// Raised for each application event (pause, focus, quit).
    static Event<const InputEvent&> s_onApplicationEvent;

    // Frame loop.
    static void BeginFrame();
    static void Process(const InputEvent& e);
    static std::deque<InputEvent>& Queue();
    static void Reset();
};

}  // namespace Engine
