#include "data/GameItemFly.h"

#include "data/GameItem.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace Morvu {

void GameItemFlyBase::Awake() { m_transform = &transform(); }

void GameItemFlyBase::OnCloned(const Engine::CloneMap& map) {
    m_renderer = map.Remap(m_renderer);
    m_burstParticleSystem = map.Remap(m_burstParticleSystem);
    m_infitySignGameObject = map.Remap(m_infitySignGameObject);
    m_timeLabel = map.Remap(m_timeLabel);
    m_transform = &transform();
}

GameItemName::Name GameItemFly::itemName() const {
    return m_gameItemValue.item ? m_gameItemValue.item->itemName : GameItemName::Name::None;
}

GameItemName::Name GameItemFly2::itemName() const {
    return m_itemData.item ? m_itemData.item->itemName : GameItemName::Name::None;
}

}  // namespace Morvu
