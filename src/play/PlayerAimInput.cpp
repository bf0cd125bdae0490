/*
 * Turns real and simulated presses into one aim record and raises it as an event. The pointer
 * handlers and the inject calls only change the pointer state; CalculateInput then derives
 * direction, drag mode and shot verdict from it. Real presses are tracked while input is off but
 * update the aim only while it is on. A lift must clear the press before CalculateInput and the
 * drag mode after it.
 */
#include "play/PlayerAimInput.h"

#include <cmath>

#include "core/GameUtility.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Morvu::BubbleGameNS {

using Engine::Vector2;

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

Vector2 UnitAt(float degrees) { return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)}; }
}  // namespace

PlayerAimInput::PlayerAimInput()
    : m_inputData(std::make_unique<InputData>()), m_pointerData(std::make_unique<PointerData>()) {}

PlayerAimInput::~PlayerAimInput() = default;

void PlayerAimInput::Awake() {
    if (Engine::Canvas* canvas = GetComponentInChildren<Engine::Canvas>(true)) canvas->gameObject()->SetActive(true);
    m_inputEnable = false;
}

void PlayerAimInput::Start() {
    // The listener captures this, so OnDestroy has to remove it before the object goes.
    m_applicationListener = Engine::Input::s_onApplicationEvent.Add([this](const Engine::InputEvent& e) {
        if (e.type == Engine::InputEventType::FocusLost) OnApplicationFocusLost();
    });
}

void PlayerAimInput::OnDestroy() {
    if (m_applicationListener != 0) Engine::Input::s_onApplicationEvent.Remove(m_applicationListener);
    m_applicationListener = 0;
}

void PlayerAimInput::SetStartPosition(Vector2 position) {
    m_inputData->shootStartPos = position;
    if (m_swapBoundsRectTransform != nullptr) m_swapBounds = GameUtility::GetBoundsInWorld(*m_swapBoundsRectTransform);
}

void PlayerAimInput::EnableInput() {
    if (m_inputEnable) return;
    m_inputEnable = true;
    // Raises no event unless a press is already down.
    CalculateInput(false);
}

void PlayerAimInput::DisableInput() {
    if (!m_inputEnable) return;
    m_inputEnable = false;
    CalculateInput(true);
}

void PlayerAimInput::InjectInput(Vector2 worldPos) {
    m_pointerData->isInject = true;
    m_pointerData->worldPos = worldPos;
    CalculateInput(false);
}

void PlayerAimInput::EndInjectInput() {
    m_pointerData->isInject = false;
    CalculateInput(true);
}

void PlayerAimInput::ReleaseInjectInput() {
    PointerData& pointer = *m_pointerData;
    if (!pointer.isInject) return;
    pointer.isInject = false;
    // With input off the lift only ends the aim, so that no stale aim fires once input comes on.
    CalculateInput(!m_inputEnable);
    // A real press still down keeps the mode it is aiming with.
    if (!pointer.isDown()) pointer.dragMode = DragMode::None;
}

void PlayerAimInput::ResetDir() { m_inputData->dir = {0.0f, 1.0f}; }

Vector2 PlayerAimInput::ToWorld(Vector2 screen) const {
    const Engine::Camera* camera = m_camera != nullptr ? m_camera : Engine::Camera::main();
    if (camera == nullptr) return screen;
    const Engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return {world.x, world.y};
}

void PlayerAimInput::Press(const Engine::PointerEventData& data) {
    PointerData& pointer = *m_pointerData;
    pointer.pointerDown = true;
    pointer.goodForClick = true;
    pointer.pointerId = data.pointerId;
    pointer.worldPos = ToWorld(data.position);
    if (m_inputEnable) CalculateInput(false);
}

void PlayerAimInput::OnPointerDown(Engine::PointerEventData& data) {
    // One press at a time: a second finger is ignored until the first press has ended.
    if (m_pointerData->pointerDown || data.button != 0) return;
    data.useDragThreshold = false;
    Press(data);
}

void PlayerAimInput::OnBeginDrag(Engine::PointerEventData& data) {
    // Acts only when no press has been registered; after an ordinary pointer down the drag just
    // continues that press.
    if (m_pointerData->pointerDown || data.button != 0) return;
    data.useDragThreshold = false;
    Press(data);
}

void PlayerAimInput::OnDrag(Engine::PointerEventData& data) {
    PointerData& pointer = *m_pointerData;
    if (!pointer.isDown() || data.pointerId != pointer.pointerId) return;
    pointer.worldPos = ToWorld(data.position);
    if (m_inputEnable) CalculateInput(false);
}

void PlayerAimInput::Release() {
    PointerData& pointer = *m_pointerData;
    if (!pointer.isDown()) return;
    // Cleared first, so that the update below sees the lift. The drag mode outlives that update:
    // reset earlier, a slingshot pull lifted above the start would be taken for mode Up and could
    // fire.
    pointer.pointerDown = false;
    if (m_inputEnable) CalculateInput(false);
    pointer.dragMode = DragMode::None;
}

void PlayerAimInput::OnPointerUp(Engine::PointerEventData&) { Release(); }

void PlayerAimInput::OnEndDrag(Engine::PointerEventData&) { Release(); }

void PlayerAimInput::OnApplicationFocusLost() {
    if (!m_inputEnable) return;
    CalculateInput(true);
    m_pointerData->dragMode = DragMode::None;
}

void PlayerAimInput::Update() {
    if (!m_inputEnable || !m_inputData->isDown) return;
    // Resends the last record unchanged on frames 2, 5, 8 and so on, so a resting finger still
    // reaches the listeners.
    if (Engine::Time::frameCount() % kRepeatEvery == kRepeatFrame) InputData::s_onAimEvent.Invoke(*m_inputData);
}

void PlayerAimInput::CalculateInput(bool cancel) {
    PointerData& pointer = *m_pointerData;
    InputData& input = *m_inputData;
    const bool down = pointer.isDown() && !cancel;
    // Nothing was down and nothing is, so a repeated cancel raises no second event.
    if (!down && !input.isDown) return;

    const bool wasDown = input.isDown;
    Vector2 p = pointer.worldPos;
    input.isDown = down;
    // The first update of a press has no earlier position, so both are set to the same point and
    // no jump shows.
    input.lastPointerPos = wasDown ? input.currentPointerPos : p;
    input.currentPointerPos = p;
    input.inSwapRegion = false;
    const Vector2 s = input.shootStartPos;
    input.distanceFromStartPos = (p - s).Magnitude();
    input.goodShoot = !cancel;
    pointer.goodForClick = false;

    // The mode is chosen once and kept until the lift. With the start at y 5, a press at 5 or
    // higher is Up and one at 4 or lower is Down; at 4.5 it stays None until the pointer leaves
    // that band.
    if (pointer.dragMode == DragMode::None) {
        if (p.y >= s.y)
            pointer.dragMode = DragMode::Up;
        else if (p.y <= s.y - kDownModeDistance)
            pointer.dragMode = DragMode::Down;
    }
    Vector2 raw{};
    if (pointer.dragMode == DragMode::Up) {
        if (p.y < s.y) {
            input.goodShoot = false;
            // Flattened to the start height, the aim turns horizontal instead of pointing
            // downwards. The record already holds the real pointer position.
            p.y = s.y;
        }
        raw = p - s;
    } else if (pointer.dragMode == DragMode::Down) {
        if (p.y > s.y) {
            input.goodShoot = false;
            p.y = s.y;
        }
        // Reversed like a slingshot: a pull one left and two down aims one right and two up.
        raw = s - p;
    }

    if (m_clampAngle) {
        // Brings the angle into 0 to 360. With a limit of 10, raw (10, 1) lies at about 5.7
        // degrees and becomes 10, and (-10, 1) at about 174.3 becomes 170. A zero raw direction
        // counts as 0 degrees, so with the clamp on it also becomes the limit, without a shot.
        const float angle = std::fmod(std::atan2(raw.y, raw.x) * kRadToDeg + 360.0f, 360.0f);
        if (angle < m_minAngle) {
            raw = UnitAt(m_minAngle);
            input.goodShoot = false;
        } else if (angle > 180.0f - m_minAngle) {
            raw = UnitAt(180.0f - m_minAngle);
            input.goodShoot = false;
        }
    }

    const float length = raw.Magnitude();
    input.dir = length > kMinDirectionLength ? raw * (1.0f / length) : Vector2{};
    if (pointer.dragMode == DragMode::Down) input.goodShoot = false;
    // Without a direction there is nothing to fire along.
    if (input.dir.x == 0.0f && input.dir.y == 0.0f) input.goodShoot = false;

    // Raised for the lift too: isDown is then false while goodShoot still tells a shot from a
    // cancelled aim.
    InputData::s_onAimEvent.Invoke(input);
}

}  // namespace Morvu::BubbleGameNS
