/*
 * Holds an item's count and time and raises the change event only when a setter receives a
 * different value. The Change methods hand the delta to the owning inventory, or log an error and
 * change nothing without one.
 */
#include "data/GameItem.h"

#include "data/Inventory.h"
#include "engine/core/Log.h"

namespace Morvu {
namespace {
bool HasInventory(const GameItem& item) {
    if (item.m_inventory) return true;
    Engine::Log::Error("Game item " + std::string(GameItemName::ToString(item.itemName)) + " has no inventory");
    return false;
}
}  // namespace

void GameItem::SetValue(int newValue) {
    if (newValue == value) return;
    // Stored before the event, so listeners read the new count.
    value = newValue;
    m_onItemChangedEvent.Invoke(this);
}

void GameItem::SetTime(float newTime) {
    if (newTime == time) return;
    time = newTime;
    m_onItemChangedEvent.Invoke(this);
}

void GameItem::ChangeGameItemValue(int delta) {
    if (HasInventory(*this)) m_inventory->ChangeGameItemValue(this, delta);
}

void GameItem::ChangeGameItemTime(float seconds) {
    if (HasInventory(*this)) m_inventory->ChangeGameItemTime(this, seconds);
}

}  // namespace Morvu
