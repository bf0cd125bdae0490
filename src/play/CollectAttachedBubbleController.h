#pragma once
// The collectable items attached to board bubbles.
#include <vector>

#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class AttachedBubbleView;
class OnBoardBubble;

/// Attaches collectable items to bubbles, counts those collected and removes those of destroyed bubbles.
class CollectAttachedBubbleController : public Engine::Component {
public:
    /// Collects the item of a popped or triggered bubble: counted at once; the item's flight comes with the
    /// level screen, until then its view goes at once.
    void CollectAttachedBubble(OnBoardBubble& bubble);
    /// Takes the item off a bubble whose view is destroyed, without counting it.
    void RemoveAttachedBubble(OnBoardBubble& bubble);
    /// A new level: no template, nothing collected.
    void ResetState();

    std::vector<Engine::Component*> m_attachedBubbleViewList;
    AttachedBubbleView* m_attachableBubbleViewTemplate = nullptr;
    int m_collectItemCount = 0;
    int m_maxNumberInScene = 0;
};

}  // namespace Morvu::BubbleGameNS
