#include "view/RescuedBirdManager.h"

#include "board/BubbleDef.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "view/BubbleResource.h"

namespace Morvu::BubbleGameNS {

void RescuedBirdManager::RescueBird(const BubbleDef& def, Engine::Vector3 worldPosition) {
    Engine::GameObject* bird = Engine::GameObject::Create("RescuedBird", &transform());
    bird->transform().setPosition(worldPosition);
    auto* renderer = bird->AddComponent<Engine::SpriteRenderer>();
    renderer->setSprite(Engine::Sprite::Square());
    renderer->setSize({0.4f, 0.3f});
    renderer->setSortingOrder(70);
    if (BubbleResource* resource = BubbleResource::Instance()) renderer->setColor(resource->GetColorDesc(def.color).color);
    Engine::Tweens::Move(bird->transform(), worldPosition + Engine::Vector3{0.0f, kFlightHeight, 0.0f}, kFlightDuration)
        .OnComplete([bird] { Engine::Destroy(bird); });
}

}  // namespace Morvu::BubbleGameNS
