#pragma once
// The loading overlay of the boot scene: a full-screen layer with its own canvas (and camera, when one is
// given) that covers the screen while something loads.
#include "core/Singleton.h"

namespace Engine {
class Canvas;
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace Engine

namespace Morvu {

class UILoading : public Singleton<UILoading> {
public:
    enum class State : int { Close = 0, Open = 1 };

    /// Seconds of the fade from `kShowStartAlpha` to opaque when the overlay shows.
    static constexpr float kShowFadeSeconds = 0.1f;
    static constexpr float kShowStartAlpha = 0.2f;
    /// Drawn above every panel and the purchase and video loading views.
    static constexpr int kSortingOrder = 1000;

    /// The overlay with its canvas under `parent`; hidden until shown.
    static UILoading* Create(Engine::Transform* parent);

    /// Shows the overlay with a short fade; nothing while it is open.
    void Show();
    /// Hides the overlay at once; nothing while it is closed. `instant` makes no difference.
    void Hide(bool instant);
    /// The overlay's canvas is on.
    bool IsShow() const;

    Engine::Canvas* m_canvas = nullptr;
    Engine::CanvasGroup* m_canvasGroup = nullptr;
    Engine::GameObject* m_camera = nullptr;
    State m_state = State::Close;

protected:
    void Awake() override;
};

}  // namespace Morvu
