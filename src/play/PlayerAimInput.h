#pragma once
// The player's pointer on the aiming area, turned into the shared aim record.
#include <memory>

#include "engine/core/Bounds.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {
class Camera;
class RectTransform;
struct InputEvent;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

/// The aim as every listener reads it; one per aim input, shared by reference.
class InputData {
public:
    /// The aim is active: a real or simulated press is down and not cancelled.
    bool isDown = false;
    /// Unit aim direction, or (0, 0) when there is none.
    Engine::Vector2 dir{};
    float angle = 0.0f;
    /// World position the aim is measured from (the turret's front slot).
    Engine::Vector2 shootStartPos{};
    Engine::Vector2 currentPointerPos{};
    Engine::Vector2 lastPointerPos{};
    bool inSwapRegion = false;
    /// Releasing now would fire a shot.
    bool goodShoot = false;
    float distanceFromStartPos = 0.0f;

    /// Raised on every aim update.
    static inline Engine::Event<InputData&> s_onAimEvent;
    static inline Engine::Event<InputData&> s_onSwapEvent;
};

/// Turns the pointer (the left mouse button or the first touch) on the aiming area into aim updates. Dragging
/// above the start height aims from the start towards the pointer (mode Up); a press at least a unit below it
/// pulls like a slingshot (mode Down), which never fires: dragging down is the cancel zone. The angle clamp
/// keeps the aim at least `m_minAngle` degrees off the horizontal and marks a clamped aim as no shot; a zero
/// direction is never a shot. Tests and tutorials press with InjectInput.
class PlayerAimInput : public Engine::Component,
                       public Engine::IPointerDownHandler,
                       public Engine::IPointerUpHandler,
                       public Engine::IDragHandler,
                       public Engine::IEndDragHandler,
                       public Engine::IBeginDragHandler {
public:
    enum class DragMode { None = 0, Up = 1, Down = 2 };

    /// The pointer's state.
    struct PointerData {
        Engine::Vector2 worldPos{};
        /// A simulated press is active.
        bool isInject = false;
        /// A real press is active.
        bool pointerDown = false;
        DragMode dragMode = DragMode::None;
        bool goodForClick = false;
        int pointerId = 0;
        bool isDown() const { return isInject || pointerDown; }
    };

    /// Below this many world units under the start height a press takes the slingshot mode.
    static constexpr float kDownModeDistance = 1.0f;
    /// Shorter raw directions are no direction.
    static constexpr float kMinDirectionLength = 0.00001f;
    /// The aim event repeats on frames whose count modulo this is kRepeatFrame while the aim rests.
    static constexpr int kRepeatEvery = 3;
    static constexpr int kRepeatFrame = 2;

    PlayerAimInput();
    ~PlayerAimInput() override;

    virtual void SetStartPosition(Engine::Vector2 position);
    /// Turns updates on and runs one (a press already down aims at once).
    virtual void EnableInput();
    /// Turns updates off and ends an aim in progress without a shot.
    void DisableInput();
    /// A simulated press at a world position; updates whether input is enabled or not.
    void InjectInput(Engine::Vector2 worldPos);
    /// Lifts the simulated press; the aim ends without a shot.
    void EndInjectInput();
    /// Lifts the simulated press as a finger lifts: with input enabled and a good aim the shot fires; with
    /// input off the aim ends without a shot.
    void ReleaseInjectInput();
    /// Aims straight up.
    void ResetDir();

    InputData& inputData() { return *m_inputData; }
    const PointerData& pointerData() const { return *m_pointerData; }
    bool inputEnable() const { return m_inputEnable; }

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;
    /// The application lost its focus.
    void OnApplicationFocusLost();

    /// Clamp limit in degrees.
    float m_minAngle = 10.0f;
    /// On by default: an aim closer to the horizontal than the limit never fires.
    bool m_clampAngle = true;
    /// Converts screen points to world units; the main camera when unset.
    Engine::Camera* m_camera = nullptr;
    Engine::RectTransform* m_swapBoundsRectTransform = nullptr;
    Engine::Bounds m_swapBounds;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Press(const Engine::PointerEventData& data);
    void Release();
    Engine::Vector2 ToWorld(Engine::Vector2 screen) const;
    void CalculateInput(bool cancel);

    std::unique_ptr<InputData> m_inputData;
    std::unique_ptr<PointerData> m_pointerData;
    bool m_inputEnable = false;
    Engine::ListenerId m_applicationListener = 0;
};

}  // namespace Morvu::BubbleGameNS
