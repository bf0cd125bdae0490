/*
 * Combines the button's own flag, the canvas groups above it and the pressed state into one tint,
 * and raises onClick on an accepted click. ApplyTint works the tint out afresh from that state, so
 * handlers just change a field and call it.
 */
#include "engine/ui/Button.h"

#include "engine/kernel/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// The copy starts unpressed and without listeners. Its graphic still refers to the source's until
// OnCloned remaps it.
Button::Button(const Button& other)
    : Component(other), m_interactable(other.m_interactable), m_targetGraphic(other.m_targetGraphic) {}

void Button::setInteractable(bool value) {
    m_interactable = value;
    ApplyTint();
}

void Button::setTargetGraphic(Graphic* graphic) {
    m_targetGraphic = graphic;
    ApplyTint();
}

bool Button::IsInteractable() const { return m_interactable && CanvasGroup::AllowsInteraction(gameObject()); }

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    m_pressed = true;
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
    // Cleared without an interactable check, so a button switched off while held does not stay
    // pressed.
    m_pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::Awake() {
    if (!m_targetGraphic) m_targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Button::OnDisable() {
    m_pressed = false;
    ApplyTint();
}

// Repeated each frame because a canvas group above can change without calling this button.
void Button::LateUpdate() { ApplyTint(); }

void Button::OnCloned(const CloneMap& map) { m_targetGraphic = map.Remap(m_targetGraphic); }

void Button::ApplyTint() {
    Graphic* graphic = m_targetGraphic.get();
    if (!graphic) return;
    // Disabled wins over pressed.
    if (!IsInteractable()) graphic->setStateTint(kDisabledTint);
    else if (m_pressed) graphic->setStateTint(kPressedTint);
    else graphic->setStateTint(Color::White());
}

}  // namespace Engine
