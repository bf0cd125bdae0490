// The level controller's booster entries and its booster controller.
#include <string>
#include <vector>

#include "core/LevelName.h"
#include "data/AudioManager.h"
#include "data/CoinSystem.h"
#include "data/GameItem.h"
#include "data/Inventory.h"
#include "data/Player.h"
#include "engine/core/Log.h"
#include "play/BoosterManager.h"
#include "play/BubbleGame.h"
#include "play/ILevelScene.h"
#include "play/BubbleGame_BoosterController.h"
#include "play/BubbleTurret.h"
#include "play/IBoosterScene.h"

namespace Morvu::BubbleGameNS {

// The level controller's entries.

bool BubbleGame::IsUsingBooster() const { return m_boosterController->IsUsingBooster(); }

// Both outcomes end here, a shot and a cancel. Once this returns, IsUsingBooster is false and
// OnBoosterClick can accept the next booster.
void BubbleGame::EndBooster(bool boosterIsUsed, bool loadedWithEnergy) {
    m_boosterController->ConfirmUseBooster(boosterIsUsed, loadedWithEnergy);
}

// The guards refuse a click while another booster is in use, while the game is busy and while it
// is paused. LoseCo therefore has to lift the pause before it offers a full booster through
// UseRandomFullEnergyBooster.
void BubbleGame::OnBoosterClick(InventoryBooster* booster) {
    if (booster == nullptr || IsUsingBooster() || IsBusy() || m_gameContext->gameIsPaused) return;
    m_boosterController->UseBooster(booster);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBuyItem();
}

// Goes through OnBoosterClick, so the same guards apply and the call does nothing when the manager
// has no full booster.
void BubbleGame::UseRandomFullEnergyBooster() {
    if (m_boosterManager == nullptr) return;
    if (InventoryBooster* booster = m_boosterManager->GetEnergyFullBooster()) OnBoosterClick(booster);
}

void BubbleGame::OnEneryBoosterFull(InventoryBooster* booster) {
    if (booster == nullptr) return;
    // A booster without an item falls back on its own name, so the test below works either way.
    const GameItemName::Name name = booster->m_boosterItem != nullptr ? booster->m_boosterItem->itemName : booster->m_itemName;
    if ((name == GameItemName::Name::Fireball || name == GameItemName::Name::Bomb) && m_boosterScene != nullptr)
        m_boosterScene->ShowBoosterFullHint(name);
    // The energy-full tutorial waits for the booster its level is about.
    if (booster->m_boosterInfo != nullptr && scene().TutorialEnergyBooster() == booster->m_boosterInfo)
        m_isEnergyBoosterFullOnce = true;
}

// The booster controller.

void BubbleGame::BoosterController::Init(BubbleGame* bubbleGame) {
    m_bubbleGame = bubbleGame;
    m_coinItem = nullptr;
    coinItem();
}

// Looks the item up on first need and keeps the pointer. A failed lookup leaves it null, so the
// next call tries again; that covers an Init that ran before the player or the inventory existed.
GameItem* BubbleGame::BoosterController::coinItem() {
    if (m_coinItem == nullptr)
        if (Player* player = Player::Instance(); player != nullptr && player->m_inventory != nullptr)
            m_coinItem = player->m_inventory->GetItem(GameItemName::Name::Coin);
    return m_coinItem;
}

// Drops the booster without charging for it, unlike ConfirmUseBooster with `used` set.
void BubbleGame::BoosterController::ResetState() { m_usingBooster = nullptr; }

bool BubbleGame::BoosterController::IsPaused() const {
    return m_bubbleGame != nullptr && m_bubbleGame->m_gameContext->gameIsPaused;
}

// This is the level's own pause flag, shared with the settings and lose routines, not a separate
// one for boosters.
void BubbleGame::BoosterController::SetPaused(bool paused) {
    if (m_bubbleGame != nullptr) m_bubbleGame->m_gameContext->gameIsPaused = paused;
}

void BubbleGame::BoosterController::UseBooster(InventoryBooster* booster) {
    if (m_bubbleGame == nullptr || booster == nullptr) return;
    // The routine outlives this call and can suspend for a purchase, so it gets a Ref instead of
    // the raw pointer.
    m_bubbleGame->StartRoutine(UseBoosterCo(Engine::Ref<InventoryBooster>(booster)));
}

Engine::Routine BubbleGame::BoosterController::UseBoosterCo(Engine::Ref<InventoryBooster> booster) {
    // Set before the first suspension, so a second click is refused while the buy panel is open.
    // Each path that fails after this must clear it, or boosters stay blocked.
    m_usingBooster = booster;
    InventoryBooster* used = booster.get();
    if (used == nullptr) co_return;
    // Buying is offered only when nothing else can pay: stock 0 with full energy, or stock 0 in
    // unlimited mode, goes straight to the turret.
    if (used->GetStock() <= 0 && !used->IsEnergyFull() && !used->IsUnlimitedMode()) {
        co_await BuyBoosterCo(booster);
        // Fetched again because the purchase suspended the routine. A stock still at 0 means
        // nothing was bought, so the use ends here.
        used = booster.get();
        if (used == nullptr || used->GetStock() <= 0) {
            m_usingBooster = nullptr;
            co_return;
        }
    }
    BubbleTurret* turret = m_bubbleGame->m_turret;
    // When the turret accepts, m_usingBooster stays set until ConfirmUseBooster settles the cost.
    if (turret == nullptr || !turret->UseBooster(*used)) m_usingBooster = nullptr;
}

void BubbleGame::BoosterController::ConfirmUseBooster(bool used, bool loadedWithEnergy) {
    // Read before the field is cleared. A repeated call then finds null and charges nothing.
    InventoryBooster* booster = m_usingBooster.get();
    m_usingBooster = nullptr;
    if (!used || booster == nullptr) return;
    // Settled by how the booster was loaded: energy that filled up while it waited in the turret stays for
    // the next use, and the stock pays for a booster that was loaded from it.
    if (loadedWithEnergy) {
        booster->ConsumeEnergy();
        return;
    }
    // A stock of 3 becomes 2; in unlimited mode it stays 3.
    if (booster->GetStock() > 0 && !booster->IsUnlimitedMode()) booster->m_boosterItem->ChangeGameItemValue(-1);
}

// Returns 0 when no price can be found. BuyBoosterCo buys only at a price above 0, so a missing
// price never hands out free boosters.
int BubbleGame::BoosterController::BuyPrice(const InventoryBooster& booster) const {
    const CoinSystem* coins = CoinSystem::Instance();
    const GameItemName::Name name = booster.m_boosterInfo != nullptr ? booster.m_boosterInfo->boosterName : booster.m_itemName;
    const LevelName level = m_bubbleGame != nullptr ? m_bubbleGame->m_gameContext->levelName : LevelName();
    if (coins == nullptr) {
        Engine::Log::Error("BoosterController: no coin system to price the booster");
        return 0;
    }
    const std::vector<int> prices = coins->GetBoosterBundlePrize(name, level);
    // Index 1 needs at least two prices: from {10, 25, 40} the result is 25, while {10} is logged
    // and gives 0.
    if (prices.size() <= kBuyBundleIndex) {
        Engine::Log::Error("BoosterController: the coin system has no bundle of " + std::to_string(kBuyAmount));
        return 0;
    }
    return prices[kBuyBundleIndex];
}

// Holds the pause while the offer is open and repeats the offer after each shop visit. It reports
// nothing back; UseBoosterCo judges the outcome by the stock.
Engine::Routine BubbleGame::BoosterController::BuyBoosterCo(Engine::Ref<InventoryBooster> booster) {
    if (IsPaused()) co_return;
    InventoryBooster* wanted = booster.get();
    if (wanted == nullptr || wanted->m_boosterInfo == nullptr) co_return;
    SetPaused(true);
    const int price = BuyPrice(*wanted);
    IBoosterScene* scene = m_bubbleGame->m_boosterScene;
    std::unique_ptr<IOpenPanel> panel =
        scene != nullptr ? scene->OpenBuyBoosterPanel(true, *wanted->m_boosterInfo, static_cast<float>(price), kBuyAmount)
                         : nullptr;
    if (panel == nullptr) {
        Engine::Log::Error("BoosterController: the buy booster panel cannot open");
        SetPaused(false);
        co_return;
    }
    co_await Engine::WaitWhile([&panel] { return panel->CompletionCode() == IBoosterScene::None; });
    // The code is read before the panel is closed and released.
    const int code = panel->CompletionCode();
    panel->Close();
    panel.reset();
    // Lifted before the shop: ShopCo and the repeated BuyBoosterCo both return at once when they
    // find the game paused.
    SetPaused(false);

    if (code == IBoosterScene::Close) co_return;
    if (code == IBoosterScene::Buy) {
        GameItem* coins = coinItem();
        InventoryBooster* buyer = booster.get();
        // With a price of 90, 100 coins leave 10 and add kBuyAmount boosters; 80 coins fall
        // through to the shop.
        if (coins != nullptr && buyer != nullptr && buyer->m_boosterItem != nullptr && price > 0 && coins->value >= price) {
            // The bought boosters go on the stock of the booster in use.
            InventoryBooster* target = m_usingBooster.get() != nullptr ? m_usingBooster.get() : buyer;
            coins->ChangeGameItemValue(-price);
            target->m_boosterItem->ChangeGameItemValue(kBuyAmount);
            co_return;
        }
    }
    // Shop, or Buy with too few coins: the shop, then the offer again.
    co_await ShopCo();
    co_await BuyBoosterCo(booster);
}

Engine::Routine BubbleGame::BoosterController::ShopCo() {
    if (IsPaused()) co_return;
    SetPaused(true);
    IBoosterScene* scene = m_bubbleGame->m_boosterScene;
    std::unique_ptr<IOpenPanel> shop = scene != nullptr ? scene->OpenShopPanel() : nullptr;
    if (shop != nullptr) {
        co_await Engine::WaitWhile([&shop] { return shop->CompletionCode() == 0; });
        shop->Close();
        shop.reset();
    }
    // Runs even when no shop opened, so the repeated offer never follows in the same instant.
    co_await Engine::WaitForSeconds(kAfterShopSeconds);
    SetPaused(false);
}

}  // namespace Morvu::BubbleGameNS
