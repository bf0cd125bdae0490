#pragma once
// Access to the player's key-value store ("DataSave.dat") and the default store shipped with the game.
#include <memory>

#include "data/PerRuntime.h"

namespace Morvu {

class DataSave2;

class GameResourceHelper {
public:
    static constexpr const char* kPlayerFileName = "DataSave.dat";
    static constexpr const char* kDefaultSaveResource = "DefaultDataSave";

    /// The resource "DefaultDataSave"; an empty store when it is missing or unreadable.
    static DataSave2& GetDefaultSave();
    /// The player's store, loaded on first use; a new player's file is seeded from the default store.
    static DataSave2& GetPlayerDataSave();

    static inline PerRuntime<DataSave2> s_playerDataSave;

private:
    static inline PerRuntime<DataSave2> s_defaultSave;
};

}  // namespace Morvu
