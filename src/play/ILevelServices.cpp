/*
 * Forwards what a level reports and asks to the app-wide systems behind it: analytics, items, ads,
 * saving and scene changes. The class keeps no state of its own; each call looks its system up
 * afresh, so a system that appears later is picked up by the next call. Systems reached through a
 * pointer may be missing: a question then gets a neutral answer (0, false) and an action does
 * nothing. Item counts, timers and spending go through the resource registry, while added items go
 * to the player's inventory directly.
 */
#include "play/ILevelServices.h"

#include <algorithm>

#include "board/LevelMapStartContext.h"
#include "core/GameSceneManager.h"
#include "core/GameUtility.h"
#include "core/LevelManager.h"
#include "core/SceneName.h"
#include "data/AdBannerController.h"
#include "data/AppStatisticManager.h"
#include "data/CoinSystem.h"
#include "data/GameDataConfig.h"
#include "data/GameFileConfig.h"
#include "data/GameSystemManager.h"
#include "data/Inventory.h"
#include "data/MorvuIAP.h"
#include "data/Player.h"
#include "data/StarChestSystem.h"
#include "data/GameItem.h"
#include "data/GameResources.h"
#include "data/InterstitialHelper.h"
#include "data/LivesSystem.h"
#include "data/MorvuAnalytics.h"
#include "data/RewardVideoHelper.h"
#include "engine/core/Log.h"

namespace Morvu::BubbleGameNS {

// The object is built on the first call and then shared by every caller until the program ends, so
// callers keep a reference and never delete it.
ILevelServices& ILevelServices::Default() {
    static ILevelServices services;
    return services;
}

void ILevelServices::VisitGameScreen() { MorvuAnalytics::Instance().VisitScreen(MorvuAnalytics::ScreenType::Game); }

void ILevelServices::LevelStart(const LevelName& levelName, const LevelStatus& levelStatus, int targetType,
                                const std::vector<BubbleGamePreBoosterType>& preBoosters,
                                bool isAddBallsFromRewardVideo, bool isAddBoosterFromRewardVideo) {
    MorvuAnalytics::Instance().LevelStart(levelName, levelStatus, targetType, preBoosters, isAddBallsFromRewardVideo,
                                          isAddBoosterFromRewardVideo);
}

// The report is unpacked by position into a long run of neighbouring ints. Two swapped arguments
// would still compile and would file numbers under the wrong heading, so a new field has to be
// placed in the struct, here and in the front-end's parameter list together.
void ILevelServices::LevelComplete(const LevelCompleteReport& r) {
    MorvuAnalytics::Instance().LevelComplete(r.levelName, r.seconds, r.win, r.leftBubbleCount, r.usePlayerBoosterCount,
                                             r.useEnergyBoosterCount, r.reviveCount, r.retryCount, r.lives, r.score,
                                             r.shootCount, r.coin, r.rate, r.watchVideoCount, r.extraBubbleCount,
                                             r.switchSlotCount, r.levelStatus);
}

void ILevelServices::LevelRevive(const LevelName& levelName, const LevelStatus& levelStatus,
                                 const std::vector<BubbleGamePreBoosterType>& preBoosters,
                                 bool isAddBallsFromRewardVideo, bool isAddBoosterFromRewardVideo, int reviveCount,
                                 bool payedWithCoin) {
    MorvuAnalytics::Instance().LevelRevive(levelName, levelStatus, preBoosters, isAddBallsFromRewardVideo,
                                           isAddBoosterFromRewardVideo, reviveCount, payedWithCoin);
}

void ILevelServices::ShowSpecialLevelOffer(int levelIndex) { MorvuAnalytics::Instance().ShowSpecialLevelOffer(levelIndex); }

int ILevelServices::GetLivesCount() const {
    const LivesSystem* lives = LivesSystem::Instance();
    return lives != nullptr ? lives->GetLivesCount() : 0;
}

// A missing registry or coin item reads as 0, which a caller cannot tell from an empty purse.
int ILevelServices::GetCoinCount() const {
    GameResources* resources = GameResources::Instance();
    const GameItem* coin = resources != nullptr ? resources->FindItem(GameItemName::Name::Coin) : nullptr;
    return coin != nullptr ? coin->value : 0;
}

namespace {
// The item is borrowed from the registry, not owned. The result can be null, so each user checks
// it before reading or passes it to ChangeItem, which does.
GameItem* FindItem(GameItemName::Name name) {
    GameResources* resources = GameResources::Instance();
    return resources != nullptr ? resources->FindItem(name) : nullptr;
}

// Applies a signed change, negative to spend. An item that belongs to an inventory is changed
// through that inventory, so the inventory takes part in the change; only an item without one is
// changed directly. The delta is not compared with the stock here, so callers check the count
// beforehand.
void ChangeItem(GameItem* item, int delta) {
    if (item == nullptr) return;
    if (item->m_inventory != nullptr)
        item->m_inventory->ChangeGameItemValue(item, delta);
    else
        item->ChangeGameItemValue(delta);
}
}  // namespace

void ILevelServices::ShowDontGiveUpOffer(int levelIndex) { MorvuAnalytics::Instance().ShowDontGiveUpOffer(levelIndex); }

void ILevelServices::OnReviveWithCoin() {
    if (AppStatisticManager* statistic = AppStatisticManager::Instance()) statistic->OnReviveWithCoin();
}

void ILevelServices::OnPassLevel(const LevelName& levelName, bool isWin) {
    if (AppStatisticManager* statistic = AppStatisticManager::Instance()) statistic->OnPassLevel(levelName.ToString(), isWin);
}

// Without a lives system this is false while GetLivesCount gives 0, so the two together read as a
// player who has run out of lives.
bool ILevelServices::IsUnlimitedLives() const {
    const LivesSystem* lives = LivesSystem::Instance();
    return lives != nullptr && lives->IsUnlimitedLives();
}

// The count is given as a positive number and negated here: spending 100 passes a delta of -100.
void ILevelServices::SpendCoins(int count) { ChangeItem(FindItem(GameItemName::Name::Coin), -count); }

int ILevelServices::GetItemCount(GameItemName::Name item) const {
    const GameItem* found = FindItem(item);
    return found != nullptr ? found->value : 0;
}

float ILevelServices::GetItemTime(GameItemName::Name item) const {
    const GameItem* found = FindItem(item);
    return found != nullptr ? found->time : 0.0f;
}

void ILevelServices::ConsumeItem(GameItemName::Name item) { ChangeItem(FindItem(item), -1); }

void ILevelServices::MarkLevelSaveDirty(const LevelName& levelName) {
    if (LevelManager* levels = LevelManager::Instance()) levels->SetSaveDirty(levelName);
}

// False covers both a purchase front-end that does not exist and one that has not finished
// initialising.
bool ILevelServices::IsIapInitialized() const {
    const MorvuIAP* iap = MorvuIAP::Instance();
    return iap != nullptr && iap->m_isIapInitialized;
}

void ILevelServices::ShowInterstitial(const std::string& pageName) { InterstitialHelper::ShowInterstitial(pageName); }

bool ILevelServices::HasRewardVideo(const std::string& pageName) const { return RewardVideoHelper::HasRewardVideo(pageName); }

void ILevelServices::RequestBannerShow(const void* who, bool top) {
    if (AdBannerController* banner = AdBannerController::Instance()) banner->RequestShow(who, top);
}

void ILevelServices::RequestBannerHide(const void* who) {
    if (AdBannerController* banner = AdBannerController::Instance()) banner->RequestHide(who);
}

// The app has no automatic level test yet.
bool ILevelServices::IsAutoLoadLevelTestMode() const { return false; }

void ILevelServices::LevelScore(const LevelName& levelName, int score) { MorvuAnalytics::Instance().LevelScore(levelName, score); }
void ILevelServices::LevelUP(const LevelName& levelName) { MorvuAnalytics::Instance().LevelUP(levelName); }
void ILevelServices::LevelQuit(const LevelName& levelName) { MorvuAnalytics::Instance().LevelQuit(levelName); }
void ILevelServices::RestartLevel(int levelIndex) { MorvuAnalytics::Instance().RestartLevel(levelIndex); }

void ILevelServices::OnStarCollectOnWin(const LevelName& levelName, int stars) {
    StarChestSystem* chest = StarChestSystem::Instance();
    // The index counts from zero, hence the + 1. The comparison includes the unlock level itself:
    // if it were 10, index 9 (level 10) would still add nothing and index 10 (level 11) would be
    // the first to collect.
    if (chest == nullptr || !levelName.IsMainGroup() || levelName.index() + 1 <= StarChestSystem::kUnlockLevel) return;
    // Stars pile up over several wins; this only raises the pending total.
    chest->m_starToCollect += stars;
}

int ILevelServices::GetWinCoinForLevel(const LevelName& levelName, int stars) const {
    const CoinSystem* coins = CoinSystem::Instance();
    return coins != nullptr ? coins->GetWinCoinForLevel(levelName, stars) : 0;
}

// Unlike the other calls, a missing target is logged as an error, because the items being granted
// are dropped at that point. The log shows the item as its enum number.
void ILevelServices::AddInventoryItem(GameItemName::Name item, int count) {
    Player* player = Player::Instance();
    if (player == nullptr || player->m_inventory == nullptr) {
        Engine::Log::Error("No inventory to add " + std::to_string(count) + " of item " + std::to_string(static_cast<int>(item)));
        return;
    }
    player->m_inventory->ChangeGameItemValue(player->m_inventory->GetItem(item), count);
}

void ILevelServices::SaveGameData() { GameSystemManager::Instance().CollectAndSaveData(true); }

// Each missing precondition gives no delay: another platform, no config, or a config without its
// file part. The configured value is then held between 0 and 10 seconds, so 12.5 becomes 10 and -1
// becomes 0.
float ILevelServices::WinDelay() const {
    if (!GameUtility::IsPC()) return 0.0f;
    GameDataConfig* config = GameDataConfig::DefaultInstance();
    if (config == nullptr || !config->m_fileConfig) return 0.0f;
    return std::clamp(config->m_fileConfig->winDelay, 0.0f, 10.0f);
}

// The context is taken by value and moved on, so the scene manager receives the caller's share
// without another copy. Without a manager the scene stays as it is and that share is released on
// return.
void ILevelServices::ShowLevelMap(std::shared_ptr<LevelMapStartContext> context) {
    if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->StartScene(SceneName::Level, std::move(context));
}

// The editor is started without a context, unlike the level map.
void ILevelServices::StartEditorScene() {
    if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->StartScene(SceneName::BubbleEditor, nullptr);
}

}  // namespace Morvu::BubbleGameNS
