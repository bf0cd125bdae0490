#pragma once
// One kind of game item (coins, lives, a booster, ...): its count and its time in seconds.
#include <string>
#include <utility>

#include "data/GameItemName.h"
#include "engine/core/Event.h"

namespace Morvu {

class Inventory;

class GameItem {
public:
    GameItem() = default;
    GameItem(GameItemName::Name name, std::string iconName) : itemName(name), icon(std::move(iconName)) {}
    GameItem(const GameItem&) = delete;
    GameItem& operator=(const GameItem&) = delete;

    /// Raises the change event when the count changes; does not mark the inventory dirty.
    void SetValue(int newValue);
    /// Raises the change event when the time changes; does not mark the inventory dirty.
    void SetTime(float newTime);
    void ChangeGameItemValue(int delta);
    void ChangeGameItemTime(float seconds);

    GameItemName::Name itemName = GameItemName::Name::None;
    /// The name of the item's icon picture.
    std::string icon;
    int value = 0;
    float time = 0.0f;
    /// Raised after `value` or `time` changed.
    Engine::Event<GameItem*> m_onItemChangedEvent;
    /// The inventory that owns the item, set when the inventory is built.
    Inventory* m_inventory = nullptr;
};

}  // namespace Morvu
