#include "play/BubbleMovement.h"

#include "board/PlayerBubbleInfo.h"

namespace Morvu::BubbleGameNS {

void BubbleMovement::StartMove(PlayerBubbleInfo& playerBubble, Engine::Vector2 direction) {
    const float length = direction.Magnitude();
    playerBubble.dir = length < 0.00001f ? Engine::Vector2{} : direction * (1.0f / length);
}

}  // namespace Morvu::BubbleGameNS
