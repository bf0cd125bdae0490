/*
 * Builds the hidden object that flying reward icons are modelled on, and keeps a clone's
 * references pointing at its own parts. BuildTemplate adds the renderer, sign, label and burst and
 * leaves the object inactive; OnCloned then redirects those references in a clone. The two
 * concrete kinds differ here only in which reward entry supplies the item name.
 */
#include "data/GameItemFly.h"

#include "data/GameItem.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace Morvu {

void GameItemFlyBase::BuildTemplate(std::shared_ptr<Engine::Sprite> timedSign, Engine::Color burstColor) {
    Engine::GameObject* object = gameObject();
    m_renderer = object->AddComponent<Engine::SpriteRenderer>();
    auto* sign = Engine::GameObject::Create("Infinity", &object->transform());
    sign->AddComponent<Engine::SpriteRenderer>()->setSprite(std::move(timedSign));
    sign->transform().setLocalScale({0.3f, 0.3f, 1.0f});
    sign->transform().setLocalPosition({0.35f, 0.35f, 0.0f});
    m_infitySignGameObject = sign;
    Engine::Text* label = Engine::UIBuilder::CreateText("Minutes", &object->transform(),
                                                        Engine::RectPlacement::Centered({}, {200.0f, 60.0f}), "", 40,
                                                        Engine::Color::White());
    // The label is laid out as 200 by 60 units; at scale 0.005 it takes 1.0 by 0.3 in the icon's
    // own space.
    label->transform().setLocalScale({0.005f, 0.005f, 1.0f});
    label->transform().setLocalPosition({0.0f, -0.55f, 0.0f});
    m_timeLabel = label;
    auto* burst = Engine::GameObject::Create("Burst", &object->transform())->AddComponent<Engine::ParticleSystem>();
    burst->main.duration = 0.2f;
    burst->main.loop = false;
    burst->main.playOnAwake = false;
    burst->main.startLifetime = 0.3f;
    burst->main.startSize = 0.15f;
    burst->main.startSpeed = 2.0f;
    burst->main.startColor = burstColor;
    // With a rate of zero the particles come from the one burst of 8 at time 0.
    burst->emission.rateOverTime = 0.0f;
    burst->emission.bursts = {{0.0f, 8}};
    m_burstParticleSystem = burst;
    object->SetActive(false);
}

void GameItemFlyBase::Awake() { m_transform = &transform(); }

// Without the remapping a clone would go on driving the template's renderer, burst, sign and
// label.
void GameItemFlyBase::OnCloned(const Engine::CloneMap& map) {
    m_renderer = map.Remap(m_renderer);
    m_burstParticleSystem = map.Remap(m_burstParticleSystem);
    m_infitySignGameObject = map.Remap(m_infitySignGameObject);
    m_timeLabel = map.Remap(m_timeLabel);
    m_transform = &transform();
}

// An entry without an item gives None instead of dereferencing null.
GameItemName::Name GameItemFly::itemName() const {
    return m_gameItemValue.item ? m_gameItemValue.item->itemName : GameItemName::Name::None;
}

GameItemName::Name GameItemFly2::itemName() const {
    return m_itemData.item ? m_itemData.item->itemName : GameItemName::Name::None;
}

}  // namespace Morvu
