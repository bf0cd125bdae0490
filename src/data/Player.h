#pragma once
// The player: builds the inventory when the boot scene starts, grants a new player's starting items,
// writes the inventory at every save and answers the player-level queries.
#include <memory>

#include "core/LevelName.h"
#include "core/Singleton.h"
#include "data/Inventory.h"
#include "engine/core/Event.h"

namespace Morvu {

class Player : public Singleton<Player> {
public:
    static constexpr const char* kInventoryFileName = "inventory.bin";

    /// Raised when the player logs in or out.
    static inline Engine::Event<> s_onPlayerLoginStateChanged;

    void SetupInventory();

    /// The main group's last unlocked level index plus one.
    int GetPlayerLevel() const;
    /// The number of passed main-group levels.
    int GetPlayerLevel_Pass() const;
    /// The number of levels in the main group.
    int GetPlayerMaxLevel() const;
    void OnPlayerLevelUp(const LevelName& levelName);

    void OnLogin();
    void OnLoginOut();
    void AutoLogin() {}
    void LoginWithFacebook() {}

    std::unique_ptr<Inventory> m_inventory;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCollectSaveData();
    void PostStatistic() {}

    Engine::Subscription m_collectSaveData;
};

}  // namespace Morvu
