#pragma once
// The wings of one winged bubble.
#include <memory>

#include "board/BubbleSystem.h"
#include "engine/core/LinkedList.h"
#include "engine/core/Math.h"
#include "view/BubbleSpriteRendererHolder.h"

namespace Engine {
class SortingGroup;
}

namespace Morvu::BubbleGameNS {

class OnBoardBubble;

/// The wing overlay of a bubble with the Wing tag and its flight state; the bubble owns it.
class BubbleWing {
public:
    /// Shows the closed, idle frame.
    void SetIdleFrame();

    Engine::LinkedListNode<BubbleWing*> m_node{this};
    std::unique_ptr<BubbleSpriteRendererHolder> m_renderHolder;
    OnBoardBubble* bubble = nullptr;
    BubbleSystem::BubbleWingController* m_wingController = nullptr;
    Engine::SortingGroup* m_sortingGroup = nullptr;
    int m_wingIndex = 0;
    float m_lastTime = 0.0f;
    bool m_isFlying = false;
    bool m_isStopRequest = false;
    bool m_isWander = false;
    float m_wanderTime = 0.0f;
    Engine::Vector2 m_wanderStartPos;
    Engine::Vector2 m_lastNoisePosition;
    bool m_hasTarget = false;
    float m_idleTimeBeforeFindGotoTarget = 0.0f;
    int m_completeRound = 0;
};

}  // namespace Morvu::BubbleGameNS
