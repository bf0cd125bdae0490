#pragma once
// The connector view of a timbo bubble.
#include <vector>

#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class OnBoardBubble;

/// The connectors a timbo bubble shows towards its neighbour cells, one part per neighbour direction.
class TimboView : public Engine::Component {
public:
    /// When set, the board skips the timbo burst effect.
    static inline bool s_disableAllRenderers = false;

    /// Links the view to its bubble and registers it with the timbo rules.
    void OnCreated(OnBoardBubble* bubble);
    /// Unregisters the view from the timbo rules.
    void OnRemove();

    OnBoardBubble* m_onboardBubble = nullptr;
    /// One connector per neighbour direction, in the hex grid's neighbour order.
    std::vector<Engine::Transform*> m_parts;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
    /// A view destroyed with its scene leaves the timbo rules as well.
    void OnDestroy() override { OnRemove(); }
};

}  // namespace Morvu::BubbleGameNS
