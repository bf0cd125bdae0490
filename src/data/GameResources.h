#pragma once
// The resource "GameResources": every game item, the booster items, a new player's starting counts
// and the purchase products.
#include <memory>
#include <string>
#include <vector>

#include "data/GameItem.h"
#include "data/GameItemName.h"
#include "data/IapProductCollection.h"
#include "data/PerRuntime.h"

namespace Morvu {

class GameResources {
public:
    static constexpr const char* kResourceName = "GameResources";

    struct DefaultGameItemValue {
        GameItemName::Name name = GameItemName::Name::None;
        int value = 0;
    };

    /// The loaded resource; null when it is missing or unreadable, and then not tried again.
    static GameResources* Instance();
    /// Reads the resource; null (with an error in the log) when it is missing or unreadable.
    static std::unique_ptr<GameResources> Load();
    /// Builds the resource from its JSON text; throws when the text is unreadable.
    static std::unique_ptr<GameResources> FromText(const std::string& text);

    /// The first item of that name, or null.
    GameItem* FindItem(GameItemName::Name name) const;

    IapProductCollection m_iapProductCollection;
    std::vector<GameItem*> m_gameItems;
    std::vector<GameItem*> m_boosterGameItems;
    std::vector<DefaultGameItemValue> m_defaultGameItemValues;

private:
    std::vector<std::unique_ptr<GameItem>> m_itemAssets;

    static inline PerRuntime<GameResources> s_instance;
    static inline PerRuntime<bool> s_hasInstance;
};

}  // namespace Morvu
