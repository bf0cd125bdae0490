#pragma once
// The help overlay of the pre-level booster bar: what each of the three boosters does.
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Transform;
}  // namespace Engine

namespace Morvu {

/// Shown over the calling panel in place of that panel's backdrop; `m_isShowing` holds from `Show` until
/// the overlay has faded out and the panel's backdrop is back.
class PreWarBoosterIntro : public Engine::Component {
public:
    /// Seconds of the overlay's show and close fades, and of the backdrop's return.
    static constexpr float kFadeSeconds = 0.25f;

    Engine::Ref<Engine::Button> m_closeButton;
    /// The overlay's content, faded in by "Show" and out by "Close".
    Engine::Ref<Engine::CanvasGroup> m_content;
    Engine::Ref<Engine::Image> m_backgroundImage;
    /// The box the skin colours.
    Engine::Ref<Engine::Image> m_box;
    bool m_isCloseClick = false;
    /// The skin in use: 1 for a hard level, else 0.
    int m_skinIndex = 0;

    bool m_isShowing() const { return m_showing; }
    /// Shows the overlay over the panel whose backdrop is `backgroundCanvasGroup`.
    void Show(Engine::CanvasGroup* backgroundCanvasGroup, bool isHard);
    void OnCloseClick() { m_isCloseClick = true; }

    /// The overlay, inactive, filling `parent`.
    static PreWarBoosterIntro* Build(Engine::Transform* parent);

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Routine ShowCo(Engine::Ref<Engine::CanvasGroup> background);
    bool m_showing = false;
};

}  // namespace Morvu
