#pragma once
// Booster use within a level: loading a booster into the turret, paying for it with energy or stock,
// and buying three with coins when the stock is empty.
#include "engine/kernel/Object.h"
#include "engine/kernel/Routine.h"
#include "play/BoosterManager.h"
#include "play/BubbleGame.h"

namespace Morvu {
class GameItem;
}

namespace Morvu::BubbleGameNS {

/// Owned by the level controller; its routines run on the controller. A booster is in use from its click
/// until the turret fires or cancels it, or until the use ends for lack of stock or a refusing turret.
class BubbleGame::BoosterController {
public:
    /// A bought bundle holds this many boosters; its price is the bundle price of that many.
    static constexpr int kBuyAmount = 3;
    /// Which of the coin system's bundle prices is the price of kBuyAmount.
    static constexpr size_t kBuyBundleIndex = 1;
    /// Seconds the level stays paused after the shop has closed.
    static constexpr float kAfterShopSeconds = 0.1f;

    void Init(BubbleGame* bubbleGame);
    bool IsUsingBooster() const { return m_usingBooster.get() != nullptr; }
    /// Starts the use routine on the level controller.
    void UseBooster(InventoryBooster* booster);
    /// The turret fired (`used`) or cancelled the booster. The cost follows what the turret recorded when
    /// it loaded the booster: its energy when it was loaded full, else one item of stock (none in
    /// unlimited mode); a cancel costs nothing.
    void ConfirmUseBooster(bool used, bool loadedWithEnergy);
    void ResetState();

    /// The coins item (from the player's inventory when unset).
    GameItem* coinItem();
    /// The coin price of kBuyAmount of the booster in the current level.
    int BuyPrice(const InventoryBooster& booster) const;

    Engine::Ref<InventoryBooster> m_usingBooster;
    BubbleGame* m_bubbleGame = nullptr;
    GameItem* m_coinItem = nullptr;

private:
    Engine::Routine UseBoosterCo(Engine::Ref<InventoryBooster> booster);
    Engine::Routine BuyBoosterCo(Engine::Ref<InventoryBooster> booster);
    Engine::Routine ShopCo();
    bool IsPaused() const;
    void SetPaused(bool paused);
};

}  // namespace Morvu::BubbleGameNS
