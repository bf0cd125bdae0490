#pragma once
// The table of item icons, one sprite per item name.
#include <memory>
#include <vector>

#include "data/GameItemName.h"
#include "engine/kernel/Component.h"

namespace Engine {
class Sprite;
}

namespace Morvu {

class GameItemIconManager : public Engine::Component {
public:
    struct ItemPair {
        GameItemName::Name itemName = GameItemName::Name::None;
        std::shared_ptr<Engine::Sprite> icon;
    };

    /// The icon of the first pair with that name, or none.
    std::shared_ptr<Engine::Sprite> GetIcon(GameItemName::Name itemName) const {
        for (const ItemPair& pair : m_itemData)
            if (pair.itemName == itemName) return pair.icon;
        return nullptr;
    }

    std::vector<ItemPair> m_itemData;
};

}  // namespace Morvu
