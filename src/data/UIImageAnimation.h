#pragma once
// A flip-book on a UI image: the next sprite each time the interval of game time has passed.
#include <memory>
#include <vector>

#include "engine/kernel/Component.h"
#include "engine/kernel/Object.h"

namespace Engine {
class Image;
class Sprite;
}  // namespace Engine

namespace Morvu {

class UIImageAnimation : public Engine::Component {
public:
    /// Game time of the last frame change.
    float m_time = 0.0f;
    /// Seconds between frames.
    float m_interval = 0.1f;
    Engine::Ref<Engine::Image> m_image;
    std::vector<std::shared_ptr<Engine::Sprite>> m_sprites;
    /// Frame counter; the sprite shown is the one at the counter modulo the number of sprites.
    int m_spriteIndex = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void ShowSprite();
};

}  // namespace Morvu
