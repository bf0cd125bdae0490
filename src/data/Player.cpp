/*
 * Ties the player singleton to inventory storage and level progress. Awake loads the inventory
 * file and, for one not yet set up, applies the default item amounts and saves at once. While the
 * component is enabled, a subscription saves the inventory each time save data is collected. The
 * level queries read the level manager and fall back to 0 for the index or the count when there is
 * none.
 */
#include "data/Player.h"

#include "core/LevelManager.h"
#include "data/GameItem.h"
#include "data/GameResources.h"
#include "data/GameSystemManager.h"
#include "data/MorvuAnalytics.h"
#include "engine/core/Log.h"

namespace Morvu {
namespace {
constexpr int kMainGroup = 0;

int LastUnlockedMainLevelIndex() {
    LevelManager* levels = LevelManager::Instance();
    return levels ? levels->GetLastUnlockedLevelIndex(kMainGroup) : 0;
}
}  // namespace

void Player::Awake() {
    Singleton<Player>::Awake();
    // A second player that is not the registered instance must not load the inventory, or two
    // copies would write to the same file.
    if (Instance() == this) SetupInventory();
}

void Player::OnEnable() {
    m_collectSaveData = Engine::Subscription(GameSystemManager::s_onCollectSaveDataEvent, [this] { OnCollectSaveData(); });
}

void Player::OnDisable() { m_collectSaveData.Reset(); }

void Player::OnCollectSaveData() {
    // A player that skipped the setup in Awake can still receive this event with no inventory.
    if (m_inventory) m_inventory->Save();
}

void Player::SetupInventory() {
    GameResources* resources = GameResources::Instance();
    if (!resources) Engine::Log::Error("The inventory has no game items: the game resources are missing");
    m_inventory = std::make_unique<Inventory>(resources ? resources->m_gameItems : std::vector<GameItem*>{});
    m_inventory->LoadFromFile(kInventoryFileName);
    // An inventory already marked as set up returns here, so the defaults below cannot overwrite
    // the amounts a returning player has.
    if (m_inventory->IsSetup()) return;
    m_inventory->m_isDirty = true;
    m_inventory->MarkIsSetup();
    if (resources)
        for (const auto& entry : resources->m_defaultGameItemValues) m_inventory->SetGameItemValue(entry.name, entry.value);
    m_inventory->Save();
}

int Player::GetPlayerLevel() const { return LastUnlockedMainLevelIndex() + 1; }

int Player::GetPlayerLevel_Pass() const {
    const int index = LastUnlockedMainLevelIndex();
    LevelManager* levels = LevelManager::Instance();
    const LevelItemData* level = levels ? levels->GetMainLevel(index) : nullptr;
    const bool won = level && level->status && level->status->winCount > 0;
    // Levels before the last unlocked one count as passed: with index 4 the result is 4, or 5 once
    // level 4 itself has been won.
    return index + (won ? 1 : 0);
}

int Player::GetPlayerMaxLevel() const {
    LevelManager* levels = LevelManager::Instance();
    return levels ? levels->GetLevelCount(kMainGroup) : 0;
}

void Player::OnPlayerLevelUp(const LevelName& levelName) { MorvuAnalytics::Instance().LevelUP(levelName); }

void Player::OnLogin() {
    PostStatistic();
    s_onPlayerLoginStateChanged.Invoke();
}

void Player::OnLoginOut() { s_onPlayerLoginStateChanged.Invoke(); }

}  // namespace Morvu
