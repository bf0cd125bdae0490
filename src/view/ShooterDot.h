#pragma once
// One dot of the dotted aim trail.
#include "engine/kernel/Component.h"

namespace Engine {
class SpriteRenderer;
}

namespace Morvu::BubbleGameNS {

/// A dot that flows along the aim trail; `distance` is how far along the line it stands.
class ShooterDot : public Engine::Component {
public:
    Engine::SpriteRenderer* m_spriteRenderer = nullptr;
    float distance = 0.0f;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
