/*
 * Drives the lose sequence of a level through scripted panels and in-memory services, then checks
 * what the player is left with: shots, coins, lives, boosters, loss counts and the way to the map.
 * A test fills the scene's answer queues, runs Lose and compares the outcome; scene, panels and
 * services write into one shared list of calls, so their order can be checked too. Further groups
 * call the revive panel, the warning panel and the offer rules directly. Player record counters,
 * static members and the parameter manager outlive a test, so the fixtures set them before use or
 * put them back afterwards.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "board/BubbleGameStartParam.h"
#include "board/LevelMapStartContext.h"
#include "board/GameModeContext.h"
#include "board/ShootBubbleQueue.h"
#include "core/LevelItemData.h"
#include "core/LevelStatus.h"
#include "data/GameStorage.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "play/BoosterManager.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "play/CollectAttachedBubbleController.h"
#include "play/DontGiveUpOffer.h"
#include "play/ILevelLoseParts.h"
#include "play/ILevelScene.h"
#include "play/ILevelServices.h"
#include "play/LevelStatistic.h"
#include "play/MainCharacter.h"
#include "support/BoardFixture.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Morvu::GameItemName;
using Morvu::LevelName;

/// One scripted answer of a panel: its code and what a revive panel's answer gives.
struct Answer {
    // Reported by completionCode() once the panel has answered. 0 also stands for no answer yet,
    // so a scripted answer needs another value.
    int code = 0;
    int shots = 0;
    std::vector<BubbleDef> boosters;
    ReviveSourceType source = ReviveSourceType::None;
    /// Coins the player holds once a shop detour is closed; -1 leaves them.
    int coinsAfter = -1;
    // Boosters ticked on the lose panel; they reach the sequence through CreateSave.
    std::vector<GameItemName::Name> checked;
};

// Plays both the lose and the revive kind of panel, so one class can answer for each opener of
// LoseScene. It holds a reference to the scene's call list and raw pointers to the services'
// balances, which must all outlive it.
class ScriptedPanel : public ILosePanel, public IRevivePanel {
public:
    // The answer is due two frames after construction: a panel opened in frame 10 reports 0 in
    // frames 10 and 11 and its code from frame 12 on. The sequence therefore has to wait for it
    // over several frames.
    ScriptedPanel(std::vector<std::string>& calls, std::string name, Answer answer, int* coins, int* lives)
        : m_calls(calls), m_name(std::move(name)), m_answer(std::move(answer)), m_coins(coins), m_lives(lives),
          m_answerFrame(Engine::Time::frameCount() + 2) {}
    int completionCode() const override { return Engine::Time::frameCount() >= m_answerFrame ? m_answer.code : 0; }
    void Close(bool) override {
        m_calls.push_back("Close " + m_name);
        // The balance changes on Close, not when the code appears, so a sequence has to close the
        // shop before it reads the new amount. The name picks the balance: LivesShop sets lives,
        // other names set coins. The value replaces the old one, so 100 turns 1000 coins into 100.
        if (m_answer.coinsAfter >= 0) (m_name == "LivesShop" ? *m_lives : *m_coins) = m_answer.coinsAfter;
    }
    LosePanelSave CreateSave() const override { return {m_answer.checked, GameItemName::Name::None}; }
    // The coin price the shop detour is measured against: the detour test ends with 100 and then
    // 500 coins, one on each side of 300.
    int coinCount() const override { return 300; }
    int rewardedColorBubbleCount() const override { return m_answer.shots; }
    std::vector<BubbleDef> rewardedBubbleDefList() const override { return m_answer.boosters; }
    ReviveSourceType reviveSourceType() const override { return m_answer.source; }
    bool Exists() const override { return true; }

private:
    std::vector<std::string>& m_calls;
    std::string m_name;
    Answer m_answer;
    int* m_coins;
    int* m_lives;
    int m_answerFrame;
};

/// The scene around the loss: each panel answers from its script a few frames after it opened.
class LoseScene : public ILevelScene {
public:
    std::shared_ptr<IRevivePanel> OpenRevivePanel(BubbleGame&, int rewardLevel) override {
        // Logged before the script is read, here and in the other openers, so an opening with no
        // answer left still shows in the list.
        calls.push_back("Revive " + std::to_string(rewardLevel));
        return Next("Revive", revive);
    }
    std::shared_ptr<ILevelPanel> OpenShopPanel() override {
        calls.push_back("Shop");
        return AsLosePanel(Next("Shop", shop));
    }
    std::shared_ptr<ILevelPanel> OpenDontGiveUpOfferPanel() override {
        calls.push_back("Offer");
        return AsLosePanel(Next("Offer", offer));
    }
    std::shared_ptr<ILosePanel> OpenLosePanel(BubbleGame&, int coinToPlay, bool canRetryWithVideo,
                                              const LosePanelSave*) override {
        calls.push_back("Lose " + std::to_string(coinToPlay) + (canRetryWithVideo ? " video" : ""));
        return AsLosePanel(Next("Lose", lose));
    }
    std::shared_ptr<ILevelPanel> OpenLivesShopPanel() override {
        calls.push_back("LivesShop");
        return AsLosePanel(Next("LivesShop", livesShop));
    }
    std::shared_ptr<IRewardShow> ShowRewardColorBubble(int count) override {
        calls.push_back("ShowRewardColorBubble " + std::to_string(count));
        // With null there is no show to wait for, and the sequence has to carry on without one.
        return nullptr;
    }
    std::shared_ptr<IRewardShow> ShowRewardBooster(const std::vector<BubbleDef>& list) override {
        calls.push_back("ShowRewardBooster " + std::to_string(list.size()));
        return nullptr;
    }

    // Takes the front answer off the script, so repeated openings of one panel get their answers
    // in the order written. An empty script gives null, as if the panel could not be opened.
    std::shared_ptr<ScriptedPanel> Next(const std::string& name, std::deque<Answer>& script) {
        if (script.empty()) return nullptr;
        auto panel = std::make_shared<ScriptedPanel>(calls, name, script.front(), coins, lives);
        script.pop_front();
        return panel;
    }
    // Converts to the ILosePanel side of the two bases; the openers that return ILevelPanel
    // convert on from there.
    static std::shared_ptr<ILosePanel> AsLosePanel(std::shared_ptr<ScriptedPanel> panel) { return panel; }

    std::deque<Answer> revive, shop, offer, lose, livesShop;
    std::vector<std::string> calls;
    // Both pointers must be set before a panel opens, because Next hands them on and Close writes
    // through them when coinsAfter is not negative.
    int* coins = nullptr;
    int* lives = nullptr;
};

// Keeps lives, coins and stock in plain fields that a test presets and reads back. Several calls
// go into the scene's list, where they can be ordered against the panels; leaving for the map is
// only counted, in toMap.
class LoseServices : public ILevelServices {
public:
    void OnReviveWithCoin() override { calls->push_back("OnReviveWithCoin"); }
    void OnPassLevel(const LevelName&, bool) override { calls->push_back("OnPassLevel"); }
    void ShowDontGiveUpOffer(int) override {}
    void LevelRevive(const LevelName&, const Morvu::LevelStatus&, const std::vector<BubbleGamePreBoosterType>&, bool, bool,
                     int reviveCount, bool payedWithCoin) override {
        calls->push_back("LevelRevive " + std::to_string(reviveCount) + (payedWithCoin ? " coin" : ""));
    }
    void LevelComplete(const LevelCompleteReport&) override {}
    bool IsUnlimitedLives() const override { return false; }
    int GetLivesCount() const override { return lives; }
    int GetCoinCount() const override { return coins; }
    void SpendCoins(int count) override { coins -= count; }
    int GetItemCount(GameItemName::Name item) const override { return stock[static_cast<int>(item)]; }
    float GetItemTime(GameItemName::Name) const override { return 0.0f; }
    // Takes one without looking at the stock, so consuming an item that stands at 0 would leave
    // -1. The retry test uses this to see that an unstocked booster is not consumed.
    void ConsumeItem(GameItemName::Name item) override { --stock[static_cast<int>(item)]; }
    void MarkLevelSaveDirty(const LevelName&) override { calls->push_back("MarkLevelSaveDirty"); }
    bool IsIapInitialized() const override { return iap; }
    void ShowInterstitial(const std::string& page) override { calls->push_back("Interstitial " + page); }
    void RequestBannerHide(const void*) override {}
    void ShowLevelMap(std::shared_ptr<LevelMapStartContext>) override { ++toMap; }
    int toMap = 0;

    // Null until SetUp points it at the scene's list, which has to happen before the first logged
    // call.
    std::vector<std::string>* calls = nullptr;
    int coins = 1000;
    int lives = 5;
    bool iap = false;
    // Indexed by the item's enum value, so the size has to include LastIndex itself.
    int stock[GameItemName::LastIndex + 1] = {};
};

/// The turret, noting the shots in its queue each time it fills its slots.
class LoseTurret : public BubbleTurret {
public:
    void FillSlots() override {
        // Notes the time before the base class fills the slots. The number of entries gives the
        // number of fills, and their differences give the pauses between them.
        fills.push_back(Engine::Time::time());
        BubbleTurret::FillSlots();
    }
    std::vector<float> fills;
};

BubbleDef Booster(BubbleKind::Type kind) {
    BubbleDef def;
    def.kindType = kind;
    return def;
}

constexpr const char* kLevel = R"({"bubbleColors":[1,2],"ballCount":2,"bubbles":[
    {"pos":{"x":0,"y":0},"kindType":1,"color":1}]})";

class LoseReviveTest : public TestSupport::BoardFixture {
protected:
    // Puts a LoseTurret on the board, which is what makes the static_cast in shooter() valid.
    BubbleTurret* AddTurret(Engine::Transform& parent) override {
        auto* t = Engine::GameObject::Create("Turret", &parent)->AddComponent<LoseTurret>();
        t->BuildParts();
        t->SetupLayout();
        return t;
    }
    void SetUp() override {
        BoardFixture::SetUp();
        LoadLevelJson(kLevel);
        // Joins the two halves: services and scene log into one list, and a closing shop panel
        // changes the same balances that the services report to the game.
        m_services.calls = &m_scene.calls;
        m_scene.coins = &m_services.coins;
        m_scene.lives = &m_services.lives;
        game->m_scene = &m_scene;
        game->m_services = &m_services;
        game->m_gameModeContext->canRevive = true;
        BubbleGameContext& context = *game->m_gameContext;
        m_item = std::make_shared<Morvu::LevelItemData>();
        m_item->status = &m_status;
        m_item->levelName = LevelName(0, 7);
        context.levelItem = m_item;
        context.levelName = m_item->levelName;
        context.startParam = std::make_shared<BubbleGameStartParam>();
        // Kept for comparison: retries() recognises a retry by the start parameter no longer being
        // this object.
        m_firstParam = context.startParam;
        context.gameIsStarted = true;
        // The offer's counters and its last show time are shared by all tests in the process;
        // closes or shows left from an earlier test would bring the offer up too early or too
        // late.
        GameStorage().dontGiveUpCloseReviveCount = 0;
        GameStorage().dontGiveUpShowCount = 0;
        DontGiveUpOffer::sLastShowTime = 0.0f;
    }
    /// The booster bar's slot of `item` locked or open, as a level start leaves it.
    void LockSlot(GameItemName::Name item, bool locked) {
        // The bar is made on first use and kept, so a test that goes through several cases must
        // set both slots each time.
        if (m_bar == nullptr) {
            m_bar = BoosterManager::Create(&game->transform(), {GameItemName::Name::Bomb, GameItemName::Name::Fireball}, nullptr);
            game->m_boosterManager = m_bar;
        }
        BoosterButtonView* view = m_bar->GetInventoryBooster(item)->m_boosterView;
        // SetLockState takes true for an open slot, hence the negation.
        view->SetLockState(!locked);
        view->UpdateView();
    }
    void TearDown() override {
        // A static flag, so it would carry over into the next test if it stayed set.
        BubbleGame::s_sceneIsStarted = false;
        BoardFixture::TearDown();
    }
    static Morvu::GameStorage::Data& GameStorage() { return Morvu::GameStorage::GetData(); }
    /// The pre-level boosters of each retry: a retry starts the level again with a new start parameter.
    std::vector<std::vector<BubbleGamePreBoosterType>> retries() const {
        const auto& param = game->m_gameContext->startParam;
        // An unchanged or absent start parameter means no retry. A new one counts as a single
        // retry, so the result holds one entry at most, even if the level was restarted more than
        // once.
        if (param == nullptr || param == m_firstParam) return {};
        return {param->preBoosters};
    }
    LoseTurret& shooter() const { return *static_cast<LoseTurret*>(turret); }
    /// Runs the lose sequence to its end.
    void Lose(bool outOfBubble = true) {
        bool done = false;
        game->StartRoutine(Run(outOfBubble, done));
        // The limit turns a sequence that never ends into a test failure. The routine writes to
        // the local flag through a reference, so it has to finish before this function returns.
        ASSERT_TRUE(Engine::Runtime::RunUntil([&done] { return done; }, 3000));
        // The retry and the return to the map run on after the lose sequence.
        Engine::Runtime::RunUntil([] { return false; }, 30);
    }
    /// The level played again after the way back to the map stopped the scene: the scene starts, the board
    /// is loaded and the play runs unpaused, with the level's statistics and the player record as they were.
    void PlayAgain() {
        // The scene is started first because the way back to the map left the game disabled. The
        // pause, completion and result flags still describe the loss and are reset before the
        // board is loaded again.
        game->OnSceneStart();
        BubbleGameContext& context = *game->m_gameContext;
        context.gameIsPaused = false;
        context.gameIsCompleted = false;
        context.levelResultStatus = Morvu::LevelResultStatus::None;
        context.gameIsStarted = true;
        LoadLevelJson(kLevel);
    }
    // Wraps LoseCo so that its end can be seen from outside: the flag is set only after the
    // awaited sequence has returned.
    Engine::Routine Run(bool outOfBubble, bool& done) {
        co_await game->LoseCo(outOfBubble);
        done = true;
    }
    // An answer without rewards. In these scripts the revive panel's 2 declines and its 3 asks for
    // the shop, while the lose panel's 1 plays again and its 2 leaves.
    static Answer Code(int code) {
        Answer a;
        a.code = code;
        return a;
    }
    static Answer Revive(int shots, ReviveSourceType source, std::vector<BubbleDef> boosters = {}) {
        Answer a;
        a.code = static_cast<int>(RevivePanelCode::Continue);
        a.shots = shots;
        a.source = source;
        a.boosters = std::move(boosters);
        return a;
    }

    LoseScene m_scene;
    LoseServices m_services;
    Morvu::LevelStatus m_status;
    std::shared_ptr<Morvu::LevelItemData> m_item;
    std::shared_ptr<BubbleGameStartParam> m_firstParam;
    BoosterManager* m_bar = nullptr;
};

TEST_F(LoseReviveTest, ACoinReviveOfFiveShotsFillsTheTurretThreeTimesHalfASecondApartAndQueuesTheRest) {
    m_scene.revive = {Revive(5, ReviveSourceType::Coin, {Booster(BubbleKind::Type::BigBomb)})};
    const int before = turret->GetBubbleCount();
    Lose();

    // The count grows by all 5 shots: three arrive with the three fills, and the other two wait in
    // the queue.
    EXPECT_EQ(turret->GetBubbleCount() - before, 5);
    ASSERT_EQ(shooter().fills.size(), 3u);
    EXPECT_GE(shooter().fills[1] - shooter().fills[0], 0.5f);
    EXPECT_GE(shooter().fills[2] - shooter().fills[1], 0.5f);
    // The whole list is compared, so it also shows what did not happen: a revive records no
    // OnPassLevel and opens no lose panel.
    EXPECT_EQ(m_scene.calls, (std::vector<std::string>{"Revive 1", "Close Revive", "OnReviveWithCoin",
                                                       "ShowRewardColorBubble 5", "ShowRewardBooster 1"}));
    const BubbleGameContext& context = *game->m_gameContext;
    EXPECT_FALSE(context.gameIsPaused);
    EXPECT_FALSE(context.gameIsCompleted);
    EXPECT_EQ(game->m_levelStatistic->m_reviveCount, 1);
    EXPECT_EQ(game->m_levelStatistic->m_extraBubbleCount, 5);
    EXPECT_EQ(m_status.loseCount, 0);
}

TEST_F(LoseReviveTest, AVideoReviveOfThreeShotsQueuesNoneBeyondTheTurret) {
    m_scene.revive = {Revive(3, ReviveSourceType::Video)};
    const int before = turret->GetBubbleCount();
    Lose();
    EXPECT_EQ(turret->GetBubbleCount() - before, 3);
    EXPECT_EQ(shooter().fills.size(), 3u);
    // Compared with the coin revive, OnReviveWithCoin is missing because the source is Video, and
    // ShowRewardBooster because the booster list is empty.
    EXPECT_EQ(m_scene.calls, (std::vector<std::string>{"Revive 1", "Close Revive",
                                                       "ShowRewardColorBubble 3"}));
}

TEST_F(LoseReviveTest, TheReviveLevelRisesWithEachReviveAndFallsBackWhileTheBoosterSlotsAreLocked) {
    struct Case {
        int revives;
        bool bombLocked;
        bool fireballLocked;
        bool validLevel;
        int level;
    };
    // The level is the number of revives plus 1, at most 3, and a locked slot holds it down: Bomb
    // at 1, Fireball at 2. Two revives give 3 with both slots open, 1 with Bomb locked and 2 with
    // Fireball locked. The last case has both locked but an invalid level name, which leaves the
    // locks out of account, so the level is 3 again.
    for (const Case& c : {Case{0, false, false, true, 1}, Case{1, false, false, true, 2}, Case{2, false, false, true, 3},
                          Case{5, false, false, true, 3}, Case{1, true, false, true, 1}, Case{2, true, false, true, 1},
                          Case{2, false, true, true, 2}, Case{2, true, true, false, 3}}) {
        game->m_levelStatistic->m_reviveCount = c.revives;
        LockSlot(GameItemName::Name::Bomb, c.bombLocked);
        LockSlot(GameItemName::Name::Fireball, c.fireballLocked);
        game->m_gameContext->levelName = c.validLevel ? LevelName(0, 7) : LevelName::InvalidLevelName;
        EXPECT_EQ(game->ReviveLevel(), c.level) << c.revives << " revives";
    }
}

TEST_F(LoseReviveTest, AClosedReviveRecordsTheLossAndTheLosePanelsCloseLeavesForTheMap) {
    m_scene.revive = {Code(2)};
    m_scene.lose = {Code(2)};
    Lose();
    EXPECT_EQ(m_scene.calls, (std::vector<std::string>{"Revive 1", "Close Revive", "OnPassLevel", "MarkLevelSaveDirty",
                                                       "Lose 0", "Close Lose"}));
    // The loss is counted in two places, the level's status and the level item, and both must move
    // together.
    EXPECT_EQ(m_status.loseCount, 1);
    EXPECT_EQ(m_item->loseCount, 1);
    EXPECT_TRUE(game->m_gameContext->gameIsCompleted);
    EXPECT_EQ(game->m_gameContext->levelResultStatus, Morvu::LevelResultStatus::Lose);
    // The lose sequence let go of the pause (else the way back would wait for ever); the way back holds it
    // again until the scene has stopped.
    EXPECT_EQ(m_services.toMap, 1);
    EXPECT_TRUE(game->m_gameContext->gameIsPaused);
    EXPECT_FALSE(game->enabled()) << "the scene has stopped";
    // The declined revive is counted although purchases are not initialised here, so the count
    // does not depend on the offer being possible.
    EXPECT_EQ(GameStorage().dontGiveUpCloseReviveCount, 1);
}

TEST_F(LoseReviveTest, AQuitOfAPlayedLevelOffersNoReviveAndCountsNoLossUnlessTheAmmunitionIsInfinite) {
    // One answer for each of the two runs, since each takes one off the queue.
    m_scene.lose = {Code(2), Code(2)};
    Lose(false);
    EXPECT_EQ(m_status.loseCount, 0);
    // OnPassLevel as the very first call shows that no revive panel was tried, because even a
    // failed opening would have been logged before it.
    EXPECT_EQ(m_scene.calls.front(), "OnPassLevel");
    PlayAgain();
    game->m_gameModeContext->infinityAmmo = true;
    Lose(false);
    // The status is kept across PlayAgain, so this 1 comes from the second run alone.
    EXPECT_EQ(m_status.loseCount, 1);
}

TEST_F(LoseReviveTest, TheShopDetourRevivesOnlyWhenItBroughtEnoughCoins) {
    Answer shopAnswer = Code(1);
    // The revive panel's 3 sends the sequence to the shop whatever the balance is. Closing the
    // shop then leaves 100 coins, below the panel's price of 300, so the loss stands.
    shopAnswer.coinsAfter = 100;
    m_scene.revive = {Code(3)};
    m_scene.shop = {shopAnswer};
    m_scene.lose = {Code(2)};
    Lose();
    EXPECT_EQ(m_status.loseCount, 1);

    shopAnswer.coinsAfter = 500;
    // With 500 coins the price of 300 is covered, so the revive panel opens a second time and
    // needs a second answer.
    m_scene.revive = {Code(3), Revive(5, ReviveSourceType::Coin)};
    m_scene.shop = {shopAnswer};
    m_scene.calls.clear();
    PlayAgain();
    Lose();
    // Still the 1 from the first run: the revive after the detour adds no loss.
    EXPECT_EQ(m_status.loseCount, 1);
    EXPECT_EQ(std::count(m_scene.calls.begin(), m_scene.calls.end(), "Revive 1"), 2);
}

TEST_F(LoseReviveTest, TheOfferShowsOnTheSecondCloseOfADayAndItsPurchaseOffersTheReviveAgain) {
    m_services.iap = true;
    m_scene.revive = {Code(2)};
    m_scene.lose = {Code(2)};
    Lose();
    // The first close only raises the count to 1, so no offer is tried even with purchases
    // initialised.
    EXPECT_EQ(std::count(m_scene.calls.begin(), m_scene.calls.end(), "Offer"), 0);

    m_scene.calls.clear();
    PlayAgain();
    // The second close brings the offer; its purchase opens the revive panel again, still at level
    // 1 because no revive has been granted yet.
    m_scene.revive = {Code(2), Revive(5, ReviveSourceType::IAP)};
    m_scene.offer = {Code(1)};
    Lose();
    EXPECT_EQ(m_scene.calls, (std::vector<std::string>{"Revive 1", "Close Revive", "Offer", "Close Offer", "Revive 1",
                                                       "Close Revive", "ShowRewardColorBubble 5"}));
    EXPECT_EQ(GameStorage().dontGiveUpShowCount, 1);
    // Showing the offer starts the count of closes afresh, so the two closes made so far no longer
    // count towards the next one.
    EXPECT_EQ(GameStorage().dontGiveUpCloseReviveCount, 0);
}

TEST_F(LoseReviveTest, ARetryWithoutLivesTakesNeitherCoinsNorBoosters) {
    game->m_gameContext->startParam->coinToPlay = 100;
    m_services.lives = 0;
    m_services.stock[static_cast<int>(GameItemName::Name::AddBubble)] = 2;
    Answer play = Code(1);
    play.checked = {GameItemName::Name::AddBubble};
    m_scene.revive = {Code(2)};
    m_scene.lose = {play};
    // Without coinsAfter the lives shop closes with lives still at 0. The retry is dropped before
    // anything is paid: the 100 coins and the ticked booster stay with the player.
    m_scene.livesShop = {Code(1)};
    Lose();
    EXPECT_EQ(m_services.coins, 1000);
    EXPECT_EQ(m_services.stock[static_cast<int>(GameItemName::Name::AddBubble)], 2);
    EXPECT_TRUE(retries().empty());
    EXPECT_EQ(m_services.toMap, 1);
}

TEST_F(LoseReviveTest, ARetryWithLivesBoughtPaysThenRetriesWithTheChosenBoosters) {
    game->m_gameContext->startParam->coinToPlay = 100;
    m_services.lives = 0;
    m_services.stock[static_cast<int>(GameItemName::Name::FireElf)] = 1;
    Answer play = Code(1);
    play.checked = {GameItemName::Name::FireElf, GameItemName::Name::AddBubble};
    Answer bought = Code(1);
    // Lands in lives, not coins, because the panel carrying this answer is named LivesShop.
    bought.coinsAfter = 5;
    m_scene.revive = {Code(2)};
    m_scene.lose = {play};
    m_scene.livesShop = {bought};
    Lose();
    // 1000 coins less the 100 it costs to play.
    EXPECT_EQ(m_services.coins, 900);
    EXPECT_EQ(m_services.stock[static_cast<int>(GameItemName::Name::FireElf)], 0);
    // AddBubble is given though none is in stock; nothing is taken for it.
    EXPECT_EQ(m_services.stock[static_cast<int>(GameItemName::Name::AddBubble)], 0);
    ASSERT_EQ(retries().size(), 1u);
    // AddBubble becomes FiveColorBubble, and it comes first although FireElf was ticked first: the
    // list does not follow the order of ticking.
    EXPECT_EQ(retries()[0], (std::vector<BubbleGamePreBoosterType>{BubbleGamePreBoosterType::FiveColorBubble,
                                                                         BubbleGamePreBoosterType::FireElf}));
}

TEST_F(LoseReviveTest, PlayWithoutTheCoinsVisitsTheShopAndReopensTheLosePanelWithTheVideoRetry) {
    // Twice what the player holds. The shop visit changes nothing, so play stays out of reach and
    // a second lose panel answer is needed to end the sequence.
    game->m_gameContext->startParam->coinToPlay = 2000;
    m_scene.revive = {Code(2)};
    m_scene.lose = {Code(1), Code(2)};
    m_scene.shop = {Code(1)};
    Lose();
    EXPECT_EQ(m_scene.calls, (std::vector<std::string>{"Revive 1", "Close Revive", "OnPassLevel", "MarkLevelSaveDirty",
                                                       "Lose 2000", "Close Lose", "Shop", "Close Shop",
                                                       "Lose 2000 video", "Close Lose"}));
    EXPECT_EQ(m_services.coins, 1000);
    EXPECT_EQ(m_services.toMap, 1);
}

TEST_F(LoseReviveTest, ALevelThatCannotBeRetriedReturnsToTheMapWhateverTheLosePanelAnswers) {
    game->m_gameContext->startParam->canNotRetry = true;
    m_scene.revive = {Code(2)};
    // 1 asks to play again, so this shows that canNotRetry outweighs the player's choice.
    m_scene.lose = {Code(1)};
    Lose();
    EXPECT_TRUE(retries().empty());
    EXPECT_EQ(m_services.toMap, 1);
}

TEST_F(LoseReviveTest, WithoutPanelsTheLossStandsAndTheLevelIsLeft) {
    // With no scripts each opener gives null. A missing revive panel counts as declined and a
    // missing lose panel as leaving, so the sequence still ends.
    Lose();
    EXPECT_EQ(m_status.loseCount, 1);
    EXPECT_EQ(m_services.toMap, 1);
}

}  // namespace

#include "data/OnlineParamManager.h"
#include "play/RevivePanel.h"

namespace {

// Calls the panels' methods directly instead of running the lose sequence, starting with both
// revive counters at zero and purchase revives allowed.
class RevivePanelTest : public LoseReviveTest {
protected:
    void SetUp() override {
        LoseReviveTest::SetUp();
        GameStorage().unpayOnReviveCount = 0;
        GameStorage().notWatchVideoOnReviveCount = 0;
        Morvu::OnlineParamManager::Instance().m_canReviveWithIap = true;
    }
    void TearDown() override {
        // The parameter manager is a singleton, so the flag is switched off again for the tests
        // that follow.
        Morvu::OnlineParamManager::Instance().m_canReviveWithIap = false;
        LoseReviveTest::TearDown();
    }
    RevivePanel* NewPanel() {
        auto* panel = Engine::GameObject::Create("RevivePanel", &game->transform())->AddComponent<RevivePanel>();
        // Builds three reward levels with one booster fewer than their number: none at level 1,
        // one at level 2, two at level 3.
        for (int level = 1; level <= 3; ++level) {
            RevivePanel::RewardLevelInfo info;
            for (int i = 1; i < level; ++i) info.boosterDefList.push_back(Booster(BubbleKind::Type::BigBomb));
            panel->m_rewardLevels.push_back(std::move(info));
        }
        return panel;
    }
};

TEST_F(RevivePanelTest, TheFirstLevelRevivesCycleFivePurchasesThenThreeVideosAcrossARestart) {
    std::string offered;
    for (int revive = 0; revive < 16; ++revive) {
        // A new panel for each revive, so the cycle cannot be carried by a member of the panel.
        RevivePanel* panel = NewPanel();
        panel->ChooseVideoOrIap(1);
        offered += panel->m_canShowVideoAd ? 'V' : 'P';
        Engine::Destroy(panel->gameObject());
        // By now five purchases and two videos have been offered, which is the middle of the video
        // part. Had the counters been lost, the eighth letter would be P, as at the start of a
        // cycle, instead of V.
        if (revive == 6) {
            // The app stops and starts again: the counters come back from the player record.
            Morvu::GameStorage::Save();
            GameStorage().unpayOnReviveCount = 0;
            GameStorage().notWatchVideoOnReviveCount = 0;
            Morvu::GameStorage::Instance().Init();
        }
    }
    EXPECT_EQ(offered, "PPPPPVVVPPPPPVVV");
}

TEST_F(RevivePanelTest, LaterRevivesAndDevicesWithoutPurchaseRevivesLeaveTheCycleAlone) {
    RevivePanel* panel = NewPanel();
    panel->ChooseVideoOrIap(2);
    EXPECT_FALSE(panel->m_canShowVideoAd);
    // The same panel is asked again, so the flag has to be worked out anew on each call. Without
    // purchase revives the video is offered, and the purchase counter must stay at 0.
    Morvu::OnlineParamManager::Instance().m_canReviveWithIap = false;
    panel->ChooseVideoOrIap(1);
    EXPECT_TRUE(panel->m_canShowVideoAd);
    EXPECT_EQ(GameStorage().unpayOnReviveCount, 0);
}

TEST_F(RevivePanelTest, TheCoinAnswerPaysAndGivesFiveShotsAndTheReviveLevelsBoosters) {
    RevivePanel* panel = NewPanel();
    panel->m_bubbleGame = game;
    panel->m_rewardLevel = 2;
    panel->m_coinCount = 900;
    panel->OnPlayOnWithCoinClick();
    EXPECT_EQ(panel->m_completionCode, RevivePanelCode::Continue);
    EXPECT_EQ(panel->m_rewardedColorBubbleCount, 5);
    // Level 2 carries one booster in the panels made by NewPanel.
    EXPECT_EQ(panel->m_rewardedBubbleDefList.size(), 1u);
    EXPECT_EQ(panel->m_reviveSourceType, ReviveSourceType::Coin);
    EXPECT_EQ(m_services.coins, 100);
    // Answered: a second tap changes nothing.
    panel->OnPlayOnWithCoinClick();
    EXPECT_EQ(m_services.coins, 100);

    // The first panel left 100 coins, too few for 900, so this one answers with the shop and takes
    // nothing.
    RevivePanel* poor = NewPanel();
    poor->m_bubbleGame = game;
    poor->m_coinCount = 900;
    poor->OnPlayOnWithCoinClick();
    EXPECT_EQ(poor->m_completionCode, RevivePanelCode::Shop);
    EXPECT_EQ(m_services.coins, 100);
}

TEST_F(RevivePanelTest, CloseAnswersAtOnceWhenNothingWouldBeLostElseTheFirstCloseShowsTheLossPage) {
    RevivePanel* panel = NewPanel();
    panel->m_bubbleGame = game;
    // The game has no attached bubble controller here, so the first close is already final.
    panel->OnCloseClick();
    EXPECT_EQ(panel->m_completionCode, RevivePanelCode::Close);

    auto* attached = Engine::GameObject::Create("Attached", &game->transform())->AddComponent<CollectAttachedBubbleController>();
    // Two collected items are now at stake, which makes the first close show the loss page while
    // the code stays None; only the second close answers.
    attached->m_collectItemCount = 2;
    game->m_collectAttachedBubbleController = attached;
    RevivePanel* losing = NewPanel();
    losing->m_bubbleGame = game;
    losing->OpenPanel(true);
    StepFrames(2);
    losing->OnCloseClick();
    EXPECT_EQ(losing->m_completionCode, RevivePanelCode::None);
    EXPECT_TRUE(losing->m_collectInfoIsShow);
    StepFrames(30);
    losing->OnCloseClick();
    EXPECT_EQ(losing->m_completionCode, RevivePanelCode::Close);
    // Unhooks the test's own controller before the fixture takes the board down.
    game->m_collectAttachedBubbleController = nullptr;
}

/// The offer rule, on the manual unscaled clock.
class DontGiveUpOfferTest : public LoseReviveTest {
protected:
    // Counts the close first and asks afterwards, so the close being made is part of the number
    // the rule looks at.
    bool CloseAndAsk() {
        DontGiveUpOffer::AddCloseReviveCount();
        return DontGiveUpOffer::ShouldShow();
    }
    // Records a show as the lose sequence leaves it: one show more, and the closes back at 0.
    void Show() {
        DontGiveUpOffer::AddShowCount();
        DontGiveUpOffer::ClearCloseReviveCount();
    }
};

TEST_F(DontGiveUpOfferTest, TwoClosesOnADayWithoutAShowThenThreeClosesAndTenMinutesOfTheSameRun) {
    // Moves the clock on so that the show is not recorded at 0, the value sLastShowTime has when
    // no show is remembered.
    StepFrames(1);
    EXPECT_FALSE(CloseAndAsk());
    EXPECT_TRUE(CloseAndAsk());
    Show();
    EXPECT_FALSE(CloseAndAsk());
    EXPECT_FALSE(CloseAndAsk());
    EXPECT_FALSE(CloseAndAsk()) << "three closes, but not 600 s since the show";
    Engine::Runtime::SetManualDelta(10.0f);
    // 59 frames of 10 seconds make 590 seconds, still short of 600; the next frame reaches 600
    // exactly, and that is enough. No further close is added, so the time alone decides.
    StepFrames(59);
    EXPECT_FALSE(DontGiveUpOffer::ShouldShow());
    StepFrames(1);
    EXPECT_TRUE(DontGiveUpOffer::ShouldShow());
    // The larger step belongs to the runtime, not the fixture, so the usual frame time is put
    // back.
    Engine::Runtime::SetManualDelta(1.0f / 60.0f);
}

TEST_F(DontGiveUpOfferTest, TheSixthShowOfADayNeverComesAndTheDailyResetOpensTheFirstRuleAgain) {
    // Five shows use up the day, and even ten closes do not help. With four the offer comes
    // without a wait, because sLastShowTime is 0: the shows were counted, but none took place in
    // this run.
    GameStorage().dontGiveUpShowCount = 5;
    GameStorage().dontGiveUpCloseReviveCount = 10;
    EXPECT_FALSE(DontGiveUpOffer::ShouldShow());
    GameStorage().dontGiveUpShowCount = 4;
    EXPECT_TRUE(DontGiveUpOffer::ShouldShow());

    StepFrames(1);
    Show();
    // Clears the time of the last show together with the count. If the time stayed, the wait of
    // 600 seconds would still hold after the daily reset.
    DontGiveUpOffer::ClearShowCount();
    EXPECT_EQ(DontGiveUpOffer::sLastShowTime, 0.0f);
    EXPECT_FALSE(CloseAndAsk());
    EXPECT_TRUE(CloseAndAsk()) << "no show since the reset: two closes suffice, with no wait";
}

}  // namespace

#include "play/LoseWarningPanel.h"

namespace {

TEST_F(RevivePanelTest, TheLoseWarningPanelsCoinAnswerPaysAndGrantsNoShotsItsCloseAnswersAtOnce) {
    auto* panel = Engine::GameObject::Create("LoseWarningPanel", &game->transform())->AddComponent<LoseWarningPanel>();
    panel->Show(game, 400, true, 1);
    EXPECT_FALSE(panel->m_canShowVideoAd) << "revives by purchase are allowed on this device";
    panel->OnPlayOnWithCoinClick();
    EXPECT_EQ(panel->m_completionCode, LoseWarningPanel::CompletionCode::Continue);
    EXPECT_EQ(panel->m_rewardWithBubble, 0);
    // 1000 less 400. The coins are spent just as on the revive panel, but no shots come with the
    // answer.
    EXPECT_EQ(m_services.coins, 600);

    auto* closing = Engine::GameObject::Create("LoseWarningPanel", &game->transform())->AddComponent<LoseWarningPanel>();
    // The price of 5000 is above the 600 coins left, so the answer is the shop and the balance
    // stays as it is.
    closing->Show(game, 5000, true, 2);
    closing->OnPlayOnWithCoinClick();
    EXPECT_EQ(closing->m_completionCode, LoseWarningPanel::CompletionCode::Shop);
    EXPECT_EQ(m_services.coins, 600);
}

}  // namespace

#include "play/SpecialLevelOffer.h"

namespace {

TEST_F(LoseReviveTest, TheSpecialOfferIsRememberedByLevelIndexOnlyUntilTheDebugClear) {
    // The marks are in the player record, which other tests share, so the test begins from an
    // empty list.
    SpecialLevelOffer::Clear();
    // The null scene still works on the shared marks: a mark set through it is seen by
    // SpecialLevelOffer, and a clear made there is seen by the scene.
    ILevelScene& scene = ILevelScene::Null();
    EXPECT_FALSE(scene.IsSpecialLevelOfferMarked(7));
    scene.MarkSpecialLevelOffer(7);
    EXPECT_TRUE(SpecialLevelOffer::IsLevelMarked(7)) << "level 7 of any group";
    EXPECT_FALSE(SpecialLevelOffer::IsLevelMarked(8));
    // Only the index is stored, which is why the mark cannot tell level 7 of one group from level
    // 7 of another.
    EXPECT_EQ(GameStorage().specialLevelOfferMarked, (std::vector<int>{7}));
    SpecialLevelOffer::Clear();
    EXPECT_FALSE(scene.IsSpecialLevelOfferMarked(7));
}

}  // namespace
