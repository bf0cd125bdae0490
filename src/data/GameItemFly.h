#pragma once
// The flying icons of the reward collection effects: one copy of an item's icon on its way from the
// effect to the counter of its kind, with the infinity sign and the minutes for timed items.
#include <memory>

#include "data/GameItemCollectParam.h"
#include "data/GameItemName.h"
#include "data/GameItemValue.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Object.h"

namespace Engine {
class GameObject;
class ParticleSystem;
class Sprite;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu {

/// What both kinds of flying icon hold; the kinds differ in the reward entry they carry.
class GameItemFlyBase : public Engine::Component {
public:
    /// The name of the item this icon stands for.
    virtual GameItemName::Name itemName() const = 0;

    Engine::Ref<Engine::SpriteRenderer> m_renderer;
    Engine::Transform* m_transform = nullptr;
    Engine::Ref<Engine::ParticleSystem> m_burstParticleSystem;
    Engine::Ref<Engine::GameObject> m_infitySignGameObject;
    Engine::Ref<Engine::Text> m_timeLabel;
    /// Position of this icon among the icons of its reward entry, from 0.
    int m_index = 0;
    /// Has arrived.
    bool m_isDrop = false;
    /// Final scale.
    float m_scale = 1.0f;

    /// Makes this icon's object a hidden fly template: the icon, the sign of a timed item (`timedSign`) with
    /// its minutes below, and a short burst of `burstColor` for the arrival.
    void BuildTemplate(std::shared_ptr<Engine::Sprite> timedSign, Engine::Color burstColor);

protected:
    void Awake() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

class GameItemFly : public GameItemFlyBase {
public:
    GameItemName::Name itemName() const override;
    GameItemValue m_gameItemValue;
};

class GameItemFly2 : public GameItemFlyBase {
public:
    GameItemName::Name itemName() const override;
    GameItemCollectParam::ItemData m_itemData;
};

}  // namespace Morvu
