#pragma once
// A clickable UI element: raises its click event when pressed and released over it while interactable.
#include "engine/core/Event.h"
#include "engine/kernel/Component.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class Graphic;

/// Tints its target graphic (by default the graphic on its own object) while pressed or not interactable.
/// Listeners are not copied when the button's object is instantiated.
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    static constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    static constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    Button() = default;
    Button(const Button& other);

    Event<> onClick;

    bool interactable() const { return m_interactable; }
    void setInteractable(bool value);
    /// Its own flag and every canvas group above.
    bool IsInteractable() const;
    Graphic* targetGraphic() const { return m_targetGraphic.get(); }
    void setTargetGraphic(Graphic* graphic);

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;

private:
    void ApplyTint();

    bool m_interactable = true;
    bool m_pressed = false;
    Ref<Graphic> m_targetGraphic;
};

}  // namespace Engine
