/*
 * Resolves each named reward entry to a game item and pairs it with the entry's count and minutes.
 */
#include "data/RewardContext.h"

#include <string>

#include "data/GameItem.h"
#include "data/GameResources.h"
#include "data/Inventory.h"
#include "data/Player.h"
#include "engine/core/Log.h"

namespace Morvu {

std::vector<GameItemValue> RewardContext::ToItemValue() const {
    const Player* player = Player::Instance();
    const Inventory* inventory = player != nullptr ? player->m_inventory.get() : nullptr;
    const GameResources* resources = GameResources::Instance();
    std::vector<GameItemValue> values;
    // Skipped entries make the result shorter than the source list, so positions in the two need
    // not match.
    values.reserve(items.size());
    for (const Entry& entry : items) {
        // The resources stand in only when there is no inventory at all. An item that an existing
        // inventory lacks is not looked up there, and its entry is dropped.
        GameItem* item = inventory != nullptr ? inventory->GetItem(entry.item)
                                              : resources != nullptr ? resources->FindItem(entry.item) : nullptr;
        if (item == nullptr) {
            Engine::Log::Error("A reward names item " + std::string(GameItemName::ToString(entry.item)) +
                               ", which the player has not: it is left out");
            continue;
        }
        values.push_back({item, entry.value, entry.time});
    }
    return values;
}

}  // namespace Morvu
