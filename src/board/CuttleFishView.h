#pragma once
// The cuttlefish sitting on a bubble.
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

/// The picture of a cuttlefish on a board bubble; pooled by the view factory.
class CuttleFishView : public Engine::Component {
public:
    Engine::Transform* m_transform = nullptr;

protected:
    void OnCloned(const Engine::CloneMap& map) override { m_transform = map.Remap(m_transform); }
};

}  // namespace Morvu::BubbleGameNS
