#pragma once
// One flying coin of a swarm: its sprite, its animator and the coins it carries.
#include "engine/kernel/Component.h"
#include "engine/kernel/Object.h"

namespace Engine {
class Animator;
class SpriteRenderer;
}  // namespace Engine

namespace Morvu {

class CoinFlyer : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> m_animation;
    Engine::Ref<Engine::SpriteRenderer> m_renderer;
    bool m_isReachCheckpoint = false;
    /// Coins this flyer carries.
    int m_coinValue = 0;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu
