/*
 * Shows or hides the held collider's game object, doing nothing when none is held.
 */
#include "board/BubbleColliderHolder.h"

#include "engine/kernel/GameObject.h"

namespace Morvu::BubbleGameNS {

void BubbleColliderHolder::SetActive(bool active) {
    if (bubbleCollider != nullptr) bubbleCollider->gameObject()->SetActive(active);
}

}  // namespace Morvu::BubbleGameNS
