// The booster bar and booster use in a level: locks, stock and energy, the combo chain over rounds, the
// drop-collect charge, using a booster from stock or energy, buying three when short, the shop when the
// coins are short, cancelling, and each booster's special shot fired by the turret and resolved by the
// board. The buy panel and the shop answer from a script; frames are 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/BoosterInfo.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleView.h"
#include "board/OnBoardBubble.h"
#include "board/ShootBubbleQueue.h"
#include "data/CoinSystem.h"
#include "data/GameItem.h"
#include "data/Inventory.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "play/BoosterManager.h"
#include "play/BubbleGame.h"
#include "play/BubbleGame_BoosterController.h"
#include "play/BubbleTurret.h"
#include "play/IBoosterScene.h"
#include "support/ShotFixture.h"

namespace {

using namespace Morvu;
using namespace Morvu::BubbleGameNS;
using Name = GameItemName::Name;
using Type = BubbleKind::Type;
using Engine::Vector2Int;

/// Answers the buy panel from a script and writes down what the level asked of the scene.
class ScriptedBoosterScene : public IBoosterScene {
public:
    // Stands in for an opened panel: the answer is fixed when the panel is made, so it is ready as
    // soon as the level asks for it. Close leaves an entry in the scene's call list, which lets a
    // test check that one panel was closed before the next one opened. The panel keeps a reference
    // to the scene and a bare pointer to a string literal, so it must not outlive the scene.
    class Panel : public IOpenPanel {
    public:
        Panel(ScriptedBoosterScene& scene, int code, const char* what) : m_scene(scene), m_code(code), m_what(what) {}
        int CompletionCode() const override { return m_code; }
        void Close() override { m_scene.calls.push_back(std::string("close ") + m_what); }

    private:
        ScriptedBoosterScene& m_scene;
        int m_code;
        const char* m_what;
    };

    // Writes the offer down as one text, for example "buy Rainbow 240 x3 hard paused" for a price
    // of 240. The pause flag is read at the moment of opening, so the entry shows whether the
    // level was paused before the panel appeared and not merely at some later time.
    std::unique_ptr<IOpenPanel> OpenBuyBoosterPanel(bool isHardSkin, const BoosterInfo& info, float prize, int amount) override {
        calls.push_back("buy " + std::string(GameItemName::ToString(info.boosterName)) + " " +
                        std::to_string(static_cast<int>(prize)) + " x" + std::to_string(amount) +
                        (isHardSkin ? " hard" : "") + (level->m_gameContext->gameIsPaused ? " paused" : ""));
        // With no scripted answer left the panel reports Close. A declined offer ends the use of
        // the booster, so a test that forgets an answer comes to an end instead of being offered
        // the same panel again and again.
        const int code = buyAnswers.empty() ? Close : buyAnswers.front();
        if (!buyAnswers.empty()) buyAnswers.pop_front();
        return std::make_unique<Panel>(*this, code, "buy");
    }
    std::unique_ptr<IOpenPanel> OpenShopPanel() override {
        calls.push_back(std::string("shop") + (level->m_gameContext->gameIsPaused ? " paused" : ""));
        // The hook runs before the panel is handed back, so coins it adds are already in the
        // inventory when the level sees the shop finished and makes its next offer.
        if (onShop) onShop();
        return std::make_unique<Panel>(*this, 1, "shop");
    }
    void ShowBoosterFullHint(Name name) override { calls.push_back("hint " + std::string(GameItemName::ToString(name))); }

    // Must be set before a panel is opened, since both open methods read the pause flag through
    // it.
    BubbleGame* level = nullptr;
    std::deque<int> buyAnswers;
    std::function<void()> onShop;
    std::vector<std::string> calls;
};

// Puts a turret, a booster bar, an inventory and the scripted scene into the level of the shot
// fixture, so that a test can go from a click on a button to the resolved shot. Stock and coins
// live in the same inventory, and the helpers read and change them there.
class BoosterUseTest : public TestSupport::ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        // Coins are an ordinary item next to the four boosters, which is why the same helpers can
        // read a balance and a stock count.
        for (Name name : {Name::Coin, Name::Bomb, Name::Rainbow, Name::Fireball, Name::Lightning})
            m_items.push_back(std::make_unique<GameItem>(name, ""));
        std::vector<GameItem*> items;
        for (auto& item : m_items) items.push_back(item.get());
        m_inventory = std::make_unique<Inventory>(items);
        coins = Engine::GameObject::Create("Coins")->AddComponent<CoinSystem>();
        game->m_boosterController->m_coinItem = m_inventory->GetItem(Name::Coin);

        game->m_turret = nullptr;
        shooter = BubbleTurret::Create(&game->transform());
        shooter->transform().setPosition({0, -5, 0});
        game->m_turret = shooter;
        queue = shooter->m_shootBubbleQueue;
        queue->m_boardManager = manager;
        shooter->SetupLayout();

        bar = BoosterManager::Create(&game->transform(), {Name::Bomb, Name::Rainbow, Name::Fireball, Name::Lightning},
                                     &game->transform());
        bar->m_bubbleGame = game;
        // Each button is tied by name to its inventory item. The stock label and the payment for a
        // shot work on that item, so a change made through the inventory shows on the button.
        for (InventoryBooster* booster : bar->m_boosters) booster->m_boosterItem = m_inventory->GetItem(booster->m_itemName);
        game->m_boosterManager = bar;
        scene.level = game;
        game->m_boosterScene = &scene;
        // Index 19 of group 0 is above the highest unlock level of the four boosters, 15 for
        // Lightning, so every button starts unlocked unless a test picks another level.
        game->m_gameContext->levelName = LevelName(0, 19);
        StepFrames(1);
    }

    /// A level of two colour-1 bubbles and a colour-2 one, 10 shots of colour 1, the turret loaded and the
    /// bar's views refreshed for the level.
    void StartLevel(const std::string& json = R"({"ballCount":10,"bubbleColors":[1],"bubbles":[
        {"pos":{"x":-4,"y":0},"kindType":1,"color":1},
        {"pos":{"x":-3,"y":0},"kindType":1,"color":1},
        {"pos":{"x":3,"y":0},"kindType":1,"color":2}]})") {
        // The level is loaded first because the shots and their colours come from its description;
        // the buttons and the turret slots are then brought up to date with it. Waiting for the
        // turret at the end gives the test a front bubble that can be fired or replaced at once.
        LoadRound(json);
        bar->UpdateBoosterView();
        shooter->FillSlots();
        RunWhileTurretBusy();
    }
    // Gives the turret at most 120 frames, two seconds, so a turret that stays busy fails the test
    // instead of hanging it. A failed ASSERT leaves only this helper; the calling test goes on.
    void RunWhileTurretBusy() {
        for (int i = 0; i < 120 && shooter->IsBusy(); ++i) Step();
        ASSERT_FALSE(shooter->IsBusy());
    }
    /// Once the level is idle, clicks the button and lets the load end.
    void Click(Name name) {
        // A click on a busy level is ignored, so the helper first waits, for at most 600 frames or
        // ten seconds.
        for (int i = 0; i < 600 && game->IsBusy(); ++i) Step();
        ASSERT_FALSE(game->IsBusy());
        game->OnBoosterClick(bar->GetInventoryBooster(name));
        RunWhileTurretBusy();
        // These frames run even if the turret had nothing to animate, as can happen when the click
        // led to a buy panel that was closed.
        Steps(8);
    }
    /// Fires the front bubble upwards; its flight ends over `cell`, and the round runs to its end.
    void FireAt(Vector2Int cell) {
        // The direction only starts the shot; where the bubble lands is decided by the cell passed
        // to EndFlightAt, so a test need not aim.
        shooter->ShootBubble({0.0f, 1.0f});
        EndFlightAt(cell);
        ASSERT_TRUE(RunRound());
        RunWhileTurretBusy();
    }
    int Stock(Name name) const { return m_inventory->GetItem(name)->value; }
    // Goes through the inventory instead of writing the item's value directly, so that the
    // button's label is refreshed too.
    void SetStock(Name name, int count) { m_inventory->SetGameItemValue(name, count); }
    int CoinCount() const { return Stock(Name::Coin); }
    InventoryBooster* Button(Name name) const { return bar->GetInventoryBooster(name); }
    const BubbleDef* Front() const { return shooter->GetReadyShootBubbleDef(); }
    // Looks at the tag and not at the kind, so one check serves all four boosters. An empty front
    // slot counts as no booster.
    bool FrontIsBooster() const { return Front() != nullptr && BubbleDefExtension::HasAnyTag(*Front(), BubbleTagDef::Tag::Booster); }
    // Works out the expected price independently of the buy code: three singles at 80 percent,
    // rounded to the nearest ten. A single price of 90 gives 270, then 216, then 21.6 tens, which
    // round to 22, so 220.
    int PriceOfThree(Name name) const {
        const int single = coins->GetBoosterPrize(name, game->m_gameContext->levelName, 0);
        return static_cast<int>(std::nearbyint(single * 3 * 0.8f / 10.0f) * 10);
    }
    // Raises the energy step by step until the button reports it full; a Fireball starting from
    // zero needs six steps. The loop has no frame limit, so it suits only a booster whose energy
    // can fill.
    void FillEnergy(Name name) {
        InventoryBooster* booster = Button(name);
        while (!booster->IsEnergyFull()) booster->IncreaseEnergyLevel();
    }

    // Owns the items, while the inventory gets plain pointers to them. Members are destroyed in
    // reverse order, so being declared before the inventory keeps the items alive for as long as
    // it exists.
    std::vector<std::unique_ptr<GameItem>> m_items;
    std::unique_ptr<Inventory> m_inventory;
    CoinSystem* coins = nullptr;
    BubbleTurret* shooter = nullptr;
    BoosterManager* bar = nullptr;
    ScriptedBoosterScene scene;
};

TEST_F(BoosterUseTest, TheShippedDescriptionsComeFromTheResource) {
    struct Case {
        Name name;
        Type kind;
        int unlockLevel;
        int energyFullLevel;
    };
    for (const Case& c : {Case{Name::Bomb, Type::BigBomb, 6, 30}, Case{Name::Rainbow, Type::Rainbow, 9, 0},
                          Case{Name::Fireball, Type::FireBall, 12, 6}, Case{Name::Lightning, Type::Lightning, 15, 0}}) {
        const BoosterInfo* info = BoosterInfoTable::Find(BoosterInfoTable::Shipped(), c.name);
        ASSERT_NE(info, nullptr) << GameItemName::ToString(c.name);
        EXPECT_EQ(info->bubbleDef.kindType, c.kind);
        EXPECT_EQ(info->unlockLevel, c.unlockLevel);
        EXPECT_EQ(info->energyFullLevel, c.energyFullLevel);
        EXPECT_EQ(info->title, "Booster/" + std::string(GameItemName::ToString(c.name)));
        EXPECT_EQ(info->icon, "booster/" + std::string(GameItemName::ToString(c.name)));
        // Compares addresses: the button points at the entry of the shipped table itself and not
        // at a copy with equal contents.
        EXPECT_EQ(Button(c.name)->m_boosterInfo, info);
    }
}

TEST_F(BoosterUseTest, ABrokenDescriptionIsLoggedAndLeftOutAndTheOthersStay) {
    // Three of the four entries are broken, each in its own way: an unknown booster name, an
    // unknown bubble kind and a text where a number belongs. Each costs its whole entry and one
    // logged error, while the Bomb entry before them is kept.
    const std::vector<BoosterInfo> list = BoosterInfoTable::FromJsonText(R"({"boosters":[
        {"boosterName":"Bomb","bubbleKind":"BigBomb","unlockLevel":6,"energyFullLevel":30},
        {"boosterName":"Nothing","bubbleKind":"Rainbow"},
        {"boosterName":"Rainbow","bubbleKind":"NoSuchKind"},
        {"boosterName":"Fireball","bubbleKind":"FireBall","unlockLevel":"twelve"}]})", "test");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].boosterName, Name::Bomb);
    // The entry gives no description key, so the expected one is built from the booster's name.
    EXPECT_EQ(list[0].desc, "Booster/Bomb_Desc");
    // Counted before the two calls below, whose unusable texts could add messages of their own.
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error).size(), 3u);
    // A text that does not parse, and a "boosters" value that is not a list, both give an empty
    // table and no exception.
    EXPECT_TRUE(BoosterInfoTable::FromJsonText("[1,2", "test").empty());
    EXPECT_TRUE(BoosterInfoTable::FromJsonText(R"({"boosters":7})", "test").empty());
}

TEST_F(BoosterUseTest, BoostersLockByLevelNumberInTheMainGroupOnly) {
    InventoryBooster* rainbow = Button(Name::Rainbow);  // unlock level 9
    struct Case {
        LevelName level;
        bool locked;
    };
    // The unlock level itself is already open: index 8 is locked and index 9 is not. The number
    // counts in group 0 alone, so index 0 of group 1 is open although 0 is below 9, and so is the
    // invalid level name.
    for (const Case& c : {Case{LevelName(0, 0), true}, Case{LevelName(0, 8), true}, Case{LevelName(0, 9), false},
                          Case{LevelName(1, 0), false}, Case{LevelName::InvalidLevelName, false}}) {
        game->m_gameContext->levelName = c.level;
        // The lock is worked out again here; a changed level name alone does not reach the button.
        rainbow->UpdateView();
        EXPECT_EQ(rainbow->IsLocked(), c.locked) << c.level.group() << ":" << c.level.index();
        EXPECT_EQ(rainbow->m_boosterView->m_lockedImage->gameObject()->activeSelf(), c.locked);
    }
    game->m_gameContext->levelName = LevelName(0, 8);
    // Opens the booster although level 8 is below its unlock level. The exception lasts until
    // ResetState, after which the next view update locks it again.
    rainbow->UnLockCurrentLevel();
    EXPECT_FALSE(rainbow->IsLocked());
    rainbow->ResetState();
    rainbow->UpdateView();
    EXPECT_TRUE(rainbow->IsLocked());
}

TEST_F(BoosterUseTest, TheStockLabelFollowsTheInventory) {
    StartLevel();
    BoosterButtonView* view = Button(Name::Rainbow)->m_boosterView;
    EXPECT_EQ(view->m_invetoryCountLabel->text(), "0");
    EXPECT_TRUE(view->m_emptyStockObject->activeSelf());
    EXPECT_FALSE(view->m_normalStockObject->activeSelf());
    SetStock(Name::Rainbow, 3);
    EXPECT_EQ(view->m_invetoryCountLabel->text(), "3");
    EXPECT_TRUE(view->m_normalStockObject->activeSelf());
    // Unlimited mode hides the number by switching off the label component, and the stock behind
    // it stays at 3.
    Button(Name::Rainbow)->SetUnlimitedMode();
    EXPECT_TRUE(view->m_unlimitedObject->activeSelf());
    EXPECT_FALSE(view->m_invetoryCountLabel->enabled());
}

TEST_F(BoosterUseTest, UsingAStockedBoosterCostsOneItemAndOneShotWhenFired) {
    StartLevel();
    SetStock(Name::Lightning, 2);
    const int shots = shooter->GetBubbleCount();
    Click(Name::Lightning);
    EXPECT_TRUE(game->IsUsingBooster());
    ASSERT_TRUE(FrontIsBooster());
    EXPECT_EQ(Front()->kindType, Type::Lightning);
    EXPECT_EQ(Stock(Name::Lightning), 2);  // nothing is paid before the shot

    FireAt({0, -1});
    EXPECT_FALSE(game->IsUsingBooster());
    EXPECT_EQ(Stock(Name::Lightning), 1);
    EXPECT_EQ(shooter->GetBubbleCount(), shots - 1);
    // One item in stock is enough to use the booster, so neither a buy panel nor a shop was asked
    // for.
    EXPECT_TRUE(scene.calls.empty());
}

TEST_F(BoosterUseTest, ACancelledBoosterChangesNothing) {
    StartLevel();
    SetStock(Name::Rainbow, 1);
    FillEnergy(Name::Fireball);
    const int shots = shooter->GetBubbleCount();
    const uint8_t front = Front()->color;
    // Covers both ways of paying: Rainbow is loaded from stock and Fireball from full energy.
    // Since payment waits for the shot, a cancel has nothing to give back; it only returns the
    // earlier front bubble.
    for (Name name : {Name::Rainbow, Name::Fireball}) {
        Click(name);
        ASSERT_TRUE(FrontIsBooster());
        shooter->CancelBooster();
        RunWhileTurretBusy();
        EXPECT_FALSE(game->IsUsingBooster());
        EXPECT_FALSE(FrontIsBooster());
        EXPECT_EQ(Front()->color, front);
        EXPECT_EQ(shooter->GetBubbleCount(), shots);
    }
    EXPECT_EQ(Stock(Name::Rainbow), 1);
    EXPECT_TRUE(Button(Name::Fireball)->IsEnergyFull());
}

TEST_F(BoosterUseTest, AFullEnergyBoosterIsFreeOfStockAndShots) {
    StartLevel();
    FillEnergy(Name::Fireball);
    const int shots = shooter->GetBubbleCount();
    Click(Name::Fireball);
    EXPECT_TRUE(scene.calls.empty());  // no buy panel with stock 0
    ASSERT_TRUE(FrontIsBooster());
    // The way of paying is marked on the loaded bubble itself, and the shot is later settled by
    // this mark.
    EXPECT_TRUE(shooter->slot(0).bubble->isEnergyBooster);
    FireAt({0, -1});
    EXPECT_FALSE(Button(Name::Fireball)->IsEnergyFull());
    EXPECT_EQ(Button(Name::Fireball)->m_currentEnergyLevel(), 0);
    EXPECT_EQ(Stock(Name::Fireball), 0);
    // Unlike a booster from stock, one paid with energy does not use up a shot of the level.
    EXPECT_EQ(shooter->GetBubbleCount(), shots);
}

TEST_F(BoosterUseTest, AnEnergyFillWhileAStockedBoosterWaitsIsNotSpentOnIt) {
    StartLevel();
    SetStock(Name::Fireball, 2);
    const int shots = shooter->GetBubbleCount();
    Click(Name::Fireball);
    ASSERT_TRUE(FrontIsBooster());
    // The energy was not full at the click, so the bubble is marked as paid from stock. If the
    // shot looked at the button again when fired, the fill below would wrongly be spent.
    EXPECT_FALSE(shooter->slot(0).bubble->isEnergyBooster);
    FillEnergy(Name::Fireball);  // a late fill while the booster waits in the turret

    FireAt({0, -1});
    // Paid as it was loaded: one item and one shot; the energy stays for the next use.
    EXPECT_EQ(Stock(Name::Fireball), 1);
    EXPECT_EQ(shooter->GetBubbleCount(), shots - 1);
    EXPECT_TRUE(Button(Name::Fireball)->IsEnergyFull());
}

TEST_F(BoosterUseTest, UnlimitedModeLoadsWithoutBuyingAndCostsNothing) {
    StartLevel();
    Button(Name::Bomb)->SetUnlimitedMode();
    Click(Name::Bomb);
    EXPECT_TRUE(scene.calls.empty());
    ASSERT_TRUE(FrontIsBooster());
    FireAt({0, -1});
    // The stock was 0 from the start and must not drop to -1 when the shot is settled.
    EXPECT_EQ(Stock(Name::Bomb), 0);
}

TEST_F(BoosterUseTest, BuyingThreeWithEnoughCoinsLoadsTheBoosterAtOnce) {
    StartLevel();
    const int price = PriceOfThree(Name::Rainbow);
    ASSERT_GT(price, 0);
    // Exactly the price, to check the limit: a balance equal to the price is enough and ends at 0.
    m_inventory->SetGameItemValue(Name::Coin, price);
    scene.buyAnswers = {IBoosterScene::Buy};
    Click(Name::Rainbow);
    // The word "paused" shows that the level was halted before the panel opened; the check below
    // shows that it runs again once the panel is closed.
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"buy Rainbow " + std::to_string(price) + " x3 hard paused", "close buy"}));
    EXPECT_FALSE(game->m_gameContext->gameIsPaused);
    EXPECT_EQ(CoinCount(), 0);
    // All three bought items are still in stock although one booster already waits in the turret,
    // because a bought booster is paid for like a stocked one, when it is fired.
    EXPECT_EQ(Stock(Name::Rainbow), 3);
    ASSERT_TRUE(FrontIsBooster());
    FireAt({0, -1});
    EXPECT_EQ(Stock(Name::Rainbow), 2);
}

TEST_F(BoosterUseTest, TheBundlePriceIsTheSinglePriceTimesThreeAtTheBundleRate) {
    StartLevel();
    const std::vector<int> bundles = coins->GetBoosterBundlePrize(Name::Bomb, game->m_gameContext->levelName);
    ASSERT_EQ(bundles.size(), 3u);
    // The second of the three bundle prices is the one for three pieces, and the buy flow has to
    // ask for the same amount.
    EXPECT_EQ(game->m_boosterController->BuyPrice(*Button(Name::Bomb)), bundles[1]);
    EXPECT_EQ(bundles[1], PriceOfThree(Name::Bomb));
}

TEST_F(BoosterUseTest, BuyWithTooFewCoinsOpensTheShopThenTheOfferAgain) {
    StartLevel();
    const int price = PriceOfThree(Name::Rainbow);
    m_inventory->SetGameItemValue(Name::Coin, price - 10);
    // The first answer wants to buy while ten coins are missing, which leads to the shop. The shop
    // adds nothing here, so the offer returns and the second answer ends the use.
    scene.buyAnswers = {IBoosterScene::Buy, IBoosterScene::Close};
    Click(Name::Rainbow);
    const std::string offer = "buy Rainbow " + std::to_string(price) + " x3 hard paused";
    // The order matters as much as the contents: each panel is closed before the next one opens,
    // and the level stays paused from the first offer through the shop to the second.
    EXPECT_EQ(scene.calls, (std::vector<std::string>{offer, "close buy", "shop paused", "close shop", offer, "close buy"}));
    EXPECT_EQ(CoinCount(), price - 10);
    EXPECT_EQ(Stock(Name::Rainbow), 0);
    EXPECT_FALSE(game->IsUsingBooster());
    EXPECT_FALSE(FrontIsBooster());
    EXPECT_FALSE(game->m_gameContext->gameIsPaused);
}

TEST_F(BoosterUseTest, CoinsBoughtInTheShopPayForTheOfferThatFollows) {
    StartLevel();
    const int price = PriceOfThree(Name::Lightning);
    scene.buyAnswers = {IBoosterScene::Shop, IBoosterScene::Buy};
    // The hook refers to the local price, so it may run only while this test body does; the click
    // below is what triggers it. Price plus 5 leaves 5 coins after the purchase.
    scene.onShop = [&] { m_inventory->SetGameItemValue(Name::Coin, price + 5); };
    Click(Name::Lightning);
    // Two offers and one visit to the shop, each with an opening and a closing entry.
    EXPECT_EQ(scene.calls.size(), 6u);
    EXPECT_EQ(CoinCount(), 5);
    EXPECT_EQ(Stock(Name::Lightning), 3);
    EXPECT_TRUE(FrontIsBooster());
}

TEST_F(BoosterUseTest, ClosingTheOfferEndsTheUseWithoutCost) {
    StartLevel();
    m_inventory->SetGameItemValue(Name::Coin, 10000);
    scene.buyAnswers = {IBoosterScene::Close};
    const int shots = shooter->GetBubbleCount();
    Click(Name::Bomb);
    EXPECT_EQ(CoinCount(), 10000);
    EXPECT_EQ(Stock(Name::Bomb), 0);
    EXPECT_FALSE(game->IsUsingBooster());
    EXPECT_FALSE(FrontIsBooster());
    EXPECT_EQ(shooter->GetBubbleCount(), shots);
}

TEST_F(BoosterUseTest, ABuyWhileTheLevelIsPausedOffersNothingAndTheUseEnds) {
    StartLevel();
    game->m_gameContext->gameIsPaused = true;
    // Calls the controller directly, because a click on the button would already be dropped in a
    // paused level. With no Bomb in stock the use has to go through the buying step.
    game->m_boosterController->UseBooster(Button(Name::Bomb));
    Steps(3);
    EXPECT_TRUE(scene.calls.empty());
    EXPECT_FALSE(game->IsUsingBooster());
    // The pause was set from outside, so the ending use must not lift it.
    EXPECT_TRUE(game->m_gameContext->gameIsPaused);
}

TEST_F(BoosterUseTest, ClicksAreIgnoredWhileABoosterIsInUseBusyOrPaused) {
    StartLevel();
    SetStock(Name::Bomb, 1);
    SetStock(Name::Rainbow, 1);
    Click(Name::Bomb);
    // The helper waits until the level is idle, so what stops this click is the loaded booster and
    // not a busy turret.
    Click(Name::Rainbow);  // a booster is already loaded
    EXPECT_EQ(Front()->kindType, Type::BigBomb);
    shooter->CancelBooster();
    RunWhileTurretBusy();

    game->m_gameContext->gameIsPaused = true;
    Click(Name::Rainbow);
    EXPECT_FALSE(FrontIsBooster());
    game->m_gameContext->gameIsPaused = false;

    shooter->SwapSlots();  // the turret animates
    // Sent straight to the level, since the Click helper would wait for the swap animation to end
    // and miss the case.
    game->OnBoosterClick(Button(Name::Rainbow));
    EXPECT_FALSE(game->IsUsingBooster());
    RunWhileTurretBusy();
    EXPECT_EQ(Stock(Name::Bomb), 1);
    EXPECT_EQ(Stock(Name::Rainbow), 1);
}

TEST_F(BoosterUseTest, EveryBoosterFiresItsSpecialShotAndTheBoardResolvesIt) {
    struct Case {
        Name name;
        Type kind;
    };
    for (const Case& c : {Case{Name::Bomb, Type::BigBomb}, Case{Name::Rainbow, Type::Rainbow},
                          Case{Name::Fireball, Type::FireBall}, Case{Name::Lightning, Type::Lightning}}) {
        SCOPED_TRACE(GameItemName::ToString(c.name));
        // Every turn loads the whole board anew, so one booster's damage does not reach the next
        // case.
        StartLevel(R"({"ballCount":10,"bubbleColors":[1],"bubbles":[
            {"pos":{"x":-2,"y":0},"kindType":1,"color":1},
            {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
            {"pos":{"x":0,"y":0},"kindType":1,"color":1},
            {"pos":{"x":1,"y":0},"kindType":1,"color":2},
            {"pos":{"x":2,"y":0},"kindType":1,"color":2},
            {"pos":{"x":-3,"y":1},"kindType":1,"color":3},
            {"pos":{"x":2,"y":1},"kindType":1,"color":3}]})");
        SetStock(c.name, 1);
        Click(c.name);
        ASSERT_TRUE(FrontIsBooster());
        ASSERT_EQ(Front()->kindType, c.kind);
        const std::string before = BoardText();
        shooter->ShootBubble({0.0f, 1.0f});
        // The fireball burns through what its flight passes over; here the flight passes (0, 0).
        if (c.kind == Type::FireBall) bubbleSystem->OnBubbleOverlapByPlayerBubbleWhileMove(nullptr, *At(0, 0));
        EndFlightAt({0, 1});
        ASSERT_TRUE(RunRound());
        RunWhileTurretBusy();
        // Asks only that the shot changed the board; which bubbles each kind removes is not
        // checked here.
        EXPECT_NE(BoardText(), before);
        EXPECT_FALSE(bubbleSystem->IsBusy());
        EXPECT_EQ(Stock(c.name), 0);
        EXPECT_FALSE(FrontIsBooster());
        ForgetTraces();
    }
}

TEST_F(BoosterUseTest, TheComboChainChargesTheFireballOverRoundsAndBoosterShotsLeaveItAlone) {
    StartLevel(R"({"ballCount":20,"bubbleColors":[1,2],"bubbles":[
        {"pos":{"x":-5,"y":0},"kindType":1,"color":1},
        {"pos":{"x":-4,"y":0},"kindType":1,"color":1},
        {"pos":{"x":-1,"y":0},"kindType":1,"color":2},
        {"pos":{"x":0,"y":0},"kindType":1,"color":2},
        {"pos":{"x":3,"y":0},"kindType":1,"color":1},
        {"pos":{"x":4,"y":0},"kindType":1,"color":1}]})");
    InventoryBooster* fireball = Button(Name::Fireball);
    ComboView* combo = bar->m_comboView;
    ASSERT_NE(combo, nullptr);

    // Lands beside the two colour-1 bubbles at -5 and -4 and makes three in a row, the first link
    // of the chain.
    Shoot(Def(Type::Color, 1), {-3, 0});  // a match
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(fireball->m_currentEnergyLevel(), 1);
    EXPECT_EQ(combo->m_shownCombo, 0);  // 1 shows nothing

    SetStock(Name::Bomb, 1);
    Click(Name::Bomb);
    ASSERT_TRUE(FrontIsBooster());
    FireAt({4, 1});  // a booster shot in the middle of the chain
    // The booster shot neither lengthens nor breaks the chain; otherwise the level would now be 2
    // or 0.
    EXPECT_EQ(fireball->m_currentEnergyLevel(), 1);

    Shoot(Def(Type::Color, 2), {1, 0});  // a match
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(fireball->m_currentEnergyLevel(), 2);
    EXPECT_EQ(combo->m_shownCombo, 2);
    EXPECT_EQ(combo->m_comboValueLabel->text(), "Combo x2");

    // The first match emptied this cell, and both colour-2 bubbles are gone by now, so the shot
    // finds no partner. The unfinished energy falls from 2 to 0.
    Shoot(Def(Type::Color, 2), {-5, 0});  // no match: the chain breaks
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(fireball->m_currentEnergyLevel(), 0);
    EXPECT_TRUE(scene.calls.empty());
}

TEST_F(BoosterUseTest, AFullComboBoosterRaisesItsHintAndKeepsItsEnergyThroughFailedRounds) {
    StartLevel();
    InventoryBooster* fireball = Button(Name::Fireball);  // full at 6
    for (int i = 0; i < 5; ++i) bar->UpdateComboRewardBooster(true);
    EXPECT_EQ(fireball->m_currentEnergyLevel(), 5);
    EXPECT_TRUE(scene.calls.empty());
    bar->UpdateComboRewardBooster(true);
    EXPECT_TRUE(fireball->IsEnergyFull());
    EXPECT_EQ(scene.calls, std::vector<std::string>{"hint Fireball"});
    // A failed round empties only energy that is still building up; a full booster keeps it until
    // it is used.
    bar->UpdateComboRewardBooster(false);
    EXPECT_TRUE(fireball->IsEnergyFull());
    EXPECT_EQ(bar->GetEnergyFullBooster(), fireball);

    // A locked fireball does not charge, and neither does a hidden bar.
    fireball->ConsumeEnergy();
    bar->SetBarVisibility(false);
    bar->UpdateComboRewardBooster(true);
    EXPECT_EQ(fireball->m_currentEnergyLevel(), 0);
    bar->SetBarVisibility(true);
    game->m_gameContext->levelName = LevelName(0, 5);
    // Level 5 is below the Fireball's unlock level 12, but the button becomes locked only when its
    // view is updated.
    fireball->UpdateView();
    bar->UpdateComboRewardBooster(true);
    EXPECT_EQ(fireball->m_currentEnergyLevel(), 0);
}

TEST_F(BoosterUseTest, DroppedBubblesFlyIntoTheBombAndThoseArrivingWhenFullOnlyRepeatTheHint) {
    StartLevel();
    InventoryBooster* bomb = Button(Name::Bomb);  // full at 30
    // Leaves the Bomb one short of its 30, so the first arriving bubble fills it and the second
    // arrives when it is full.
    for (int i = 0; i < 29; ++i) bomb->IncreaseEnergyLevel();
    // The button's drop target stands 2.2 units from where the bubbles land: 0.2 s of flight.
    Engine::GameObject* target = Engine::GameObject::Create("DropTarget", &game->transform());
    target->transform().setPosition({0.0f, -2.2f, 0.0f});
    bomb->m_boosterView->m_dropTargetTransform = &target->transform();
    std::vector<std::unique_ptr<OnBoardBubble>> dropped;
    for (int i = 0; i < 2; ++i) {
        auto bubble = std::make_unique<OnBoardBubble>();
        bubble->def.kindType = Type::Color;
        // Both bubbles are accepted because energy is added on arrival: when the second is taken,
        // the first is still flying and the level is still 29.
        EXPECT_TRUE(bar->CollectBubble(*bubble));
        dropped.push_back(std::move(bubble));
    }
    EXPECT_EQ(bar->m_bubbleCollectEffectController.m_movingEffects.size(), 2u);
    // Eleven frames are about 0.18 s, just short of the 0.2 s flight; three more make about 0.23
    // s, enough for both flights and their particles to finish.
    Steps(11);
    EXPECT_FALSE(bar->m_bubbleCollectEffectController.m_movingEffects.empty());
    EXPECT_FALSE(bomb->IsEnergyFull());
    Steps(3);
    EXPECT_TRUE(bar->m_bubbleCollectEffectController.m_movingEffects.empty());
    // Finished effects go back to the pool for reuse and are not destroyed.
    EXPECT_EQ(bar->m_bubbleCollectEffectController.m_pool.size(), 2u);
    EXPECT_TRUE(bomb->IsEnergyFull());
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"hint Bomb", "hint Bomb"}));

    auto another = std::make_unique<OnBoardBubble>();
    EXPECT_FALSE(bar->CollectBubble(*another));  // full: the drop manager bursts it itself
}

TEST_F(BoosterUseTest, ADropFlightsParticlesLiveAsLongAsTheFlightAndItsCompletionWaitsForThem) {
    StartLevel();
    InventoryBooster* bomb = Button(Name::Bomb);
    // 2.2 units at 11 units per second: 0.2 s.
    Engine::GameObject* target = Engine::GameObject::Create("DropTarget", &game->transform());
    target->transform().setPosition({0.0f, -2.2f, 0.0f});
    bomb->m_boosterView->m_dropTargetTransform = &target->transform();
    auto bubble = std::make_unique<OnBoardBubble>();
    bubble->def.kindType = Type::Color;
    ASSERT_TRUE(bar->CollectBubble(*bubble));
    // The pointer stays usable after completion because the effect is only switched off and
    // pooled, which the last check relies on.
    CollectDropBubbleEffect* effect = bar->m_bubbleCollectEffectController.m_movingEffects.front();
    ASSERT_NE(effect->m_particleSystem, nullptr);
    EXPECT_TRUE(effect->m_isMoving());
    EXPECT_FALSE(effect->m_particleSystem->IsAlive());
    Step();
    EXPECT_TRUE(effect->m_particleSystem->IsAlive()) << "the particles start a frame after the flight";
    // The lifetime equals the flight time, 2.2 units divided by 11 units per second, so the trail
    // lasts as long as the movement.
    EXPECT_NEAR(effect->m_particleSystem->main.startLifetime.max, 0.2f, 1e-4f);
    int arrived = 0;
    while (effect->m_isMoving() && arrived < 60) Step(), ++arrived;
    EXPECT_NEAR(effect->transform().position().y, -2.2f, 1e-4f);
    EXPECT_FALSE(bar->m_bubbleCollectEffectController.m_movingEffects.empty()) << "its particles still live";
    // Reaching the target does not charge the Bomb yet; the energy comes when the particles are
    // gone as well.
    EXPECT_EQ(bomb->m_currentEnergyLevel(), 0);
    int over = 0;
    while (!bar->m_bubbleCollectEffectController.m_movingEffects.empty() && over < 60) Step(), ++over;
    // The particles started one frame after the flight and live equally long, so they may outlast
    // it by a frame or two at most.
    EXPECT_LE(over, 2);
    EXPECT_EQ(bomb->m_currentEnergyLevel(), 1);
    EXPECT_FALSE(effect->gameObject()->activeSelf());
}

TEST_F(BoosterUseTest, TheResetTakesBackFlyingEffectsWithoutCharging) {
    StartLevel();
    auto bubble = std::make_unique<OnBoardBubble>();
    ASSERT_TRUE(bar->CollectBubble(*bubble));
    bar->ResetState();
    // Two seconds with the effect already taken back: if its flight still counted, a late arrival
    // would show as energy on the Bomb.
    Steps(120);
    EXPECT_EQ(Button(Name::Bomb)->m_currentEnergyLevel(), 0);
    EXPECT_TRUE(bar->m_bubbleCollectEffectController.m_movingEffects.empty());
    EXPECT_EQ(bar->m_bubbleCollectEffectController.m_pool.size(), 1u);
}

}  // namespace
