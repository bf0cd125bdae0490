#pragma once
// The black cover a scene fades in and out around its scene changes; each scene that needs one holds its own.
#include "engine/kernel/Component.h"

namespace Engine {
class Canvas;
class Image;
class Transform;
}  // namespace Engine

namespace Morvu {

class BlackLoading : public Engine::Component {
public:
    static constexpr float kDefaultFadeSeconds = 0.15f;

    /// A hidden cover filling the screen on its own canvas under `parent`, drawn at `sortingOrder`.
    static BlackLoading* Create(Engine::Transform* parent, int sortingOrder);

    /// Shows the cover transparent and fades it to black.
    void StartFadeIn();
    /// Fades the cover out from where it stands and hides it; nothing while it is hidden.
    void StartFadeOut();
    bool IsFading() const { return m_isFading; }

    Engine::Canvas* m_canvas = nullptr;
    float m_fadeInDuration = kDefaultFadeSeconds;
    float m_fadeOutDuration = kDefaultFadeSeconds;
    Engine::Image* m_blackImage = nullptr;
    bool m_isFading = false;

protected:
    void OnDisable() override;
};

}  // namespace Morvu
