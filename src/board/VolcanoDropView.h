#pragma once
// The picture of a volcano's falling drop.
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

/// The drop a volcano lets fall onto the bubbles below it; the volcano rules move its transform.
class VolcanoDropView : public Engine::Component {
public:
    Engine::Transform* m_transform = nullptr;

protected:
    void Awake() override { m_transform = &transform(); }
    void OnCloned(const Engine::CloneMap& map) override { m_transform = map.Remap(m_transform); }
};

}  // namespace Morvu::BubbleGameNS
