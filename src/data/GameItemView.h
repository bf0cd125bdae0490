#pragma once
// Holds the view of one reward entry: the item's name, its count label and its icon, filled by panels.
#include "data/GameItemName.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Object.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Morvu {

class GameItemView : public Engine::Component {
public:
    GameItemName::Name m_itemName = GameItemName::Name::None;
    Engine::Ref<Engine::Text> m_countLabel;
    Engine::Ref<Engine::Image> m_icon;

protected:
    void OnCloned(const Engine::CloneMap& map) override {
        m_countLabel = map.Remap(m_countLabel);
        m_icon = map.Remap(m_icon);
    }
};

}  // namespace Morvu
