/*
 * Turns game events into calls on four analytics outlets: MorvuFirebase, StandardAnalytics,
 * PlatformSupport and AdjustTracker. The methods in the first part build event names and
 * parameters and choose the outlets, often more than one; the long run of one-line methods at the
 * end passes straight on to AdjustTracker. Level indices are zero-based in the game but mostly
 * reported one-based, so index 0 appears as level 1. The event names and keys are the reported
 * data itself, so changing a string here starts a separate series in the reports.
 */
#include "data/MorvuAnalytics.h"

#include "core/GameSceneManager.h"
#include "core/LevelManager.h"
#include "core/PlatformSupport.h"
#include "data/AdjustTracker.h"
#include "data/GameItem.h"
#include "data/GameItemName.h"
#include "data/MorvuFirebase.h"
#include "data/StandardAnalytics.h"
#include "engine/core/Log.h"
#include "core/IGetPlayingLevel.h"

namespace Morvu {
namespace {
// The text goes out as the "SceneName" parameter of the "RewardVideo" event, so it is data and not
// just a label for logs.
const char* SceneNameText(SceneName name) {
    switch (name) {
        case SceneName::None: return "None";
        case SceneName::Entry: return "Entry";
        case SceneName::Level: return "Level";
        case SceneName::BubbleGame: return "BubbleGame";
        case SceneName::BubbleEditor: return "BubbleEditor";
    }
    // Reached only by a value outside the enumerators listed above, which is reported like None.
    return "None";
}
}  // namespace

// Supplies the context text for ItemAcquired and ItemSpend. The strings match the enumerator
// names, but they are written out, so renaming an enumerator does not change what is reported.
const char* MorvuAnalytics::ToString(GameItemTransactionContext context) {
    switch (context) {
        case GameItemTransactionContext::store: return "store";
        case GameItemTransactionContext::video: return "video";
        case GameItemTransactionContext::spinWheel: return "spinWheel";
        case GameItemTransactionContext::inGameStore: return "inGameStore";
        case GameItemTransactionContext::livesShop: return "livesShop";
    }
    // A value outside the listed contexts is reported as "store", so it cannot be told apart from
    // a real store transaction.
    return "store";
}

// Anything other than Game becomes "LevelMap"; a further screen type would need its own branch
// here.
const char* MorvuAnalytics::ToString(ScreenType type) { return type == ScreenType::Game ? "Game" : "LevelMap"; }

// Used by Share, Rate and Feedback, which send this text to both of their outlets so that the two
// can be compared.
const char* MorvuAnalytics::ToString(EventSource source) {
    switch (source) {
        case EventSource::None: return "None";
        case EventSource::Win: return "Win";
        case EventSource::LevelSetting: return "LevelSetting";
        case EventSource::InGame: return "InGame";
        case EventSource::MenuSettings: return "MenuSettings";
        case EventSource::LevelWorld: return "LevelWorld";
        case EventSource::InGameLevel: return "InGameLevel";
    }
    return "None";
}

// The object is created on the first call and the same one is returned as long as sInstance holds
// it.
MorvuAnalytics& MorvuAnalytics::Instance() {
    if (!sInstance) sInstance.reset(std::make_unique<MorvuAnalytics>());
    return *sInstance.get();
}

// Tests whether a Firebase app object exists. PlayVideo uses it to leave early, before it looks
// for the current scene.
bool MorvuAnalytics::HasFirebase() { return MorvuFirebase::firebaseApp != nullptr; }

// Index 0 gives "level-1" and index 41 gives "level-42". LevelStart and LevelComplete both use it,
// so the start and the end of a level carry the same text.
std::string MorvuAnalytics::LevelIndexToString(int levelIndex) { return "level-" + std::to_string(levelIndex + 1); }

// The texts mean "clear bubbles" for 1, "collect" for 2 and "unknown" for any other target type.
std::string MorvuAnalytics::GetTargetNiceName(int targetType) const {
    if (targetType == 1) return "清除泡泡";
    if (targetType == 2) return "收集";
    return "不明";
}

// Gives nullopt both when there is no LevelManager and when it has no info for the group, so
// callers pass on an absent name instead of failing.
std::optional<std::string> MorvuAnalytics::GroupName(int group) {
    LevelManager* levels = LevelManager::Instance();
    LevelManager::LevelInfo* info = levels ? levels->GetLevelInfo(group) : nullptr;
    if (!info) return std::nullopt;
    return info->name;
}

// Firebase hears of a start in any group, the other outlets only of main-group levels. For index 6
// the first call reports 7, the text is "level-7", and AdjustTracker receives the raw 6.
void MorvuAnalytics::LevelStart(const LevelName& levelName) {
    const int number = levelName.index() + 1;
    MorvuFirebase::LogEvent("level_start", {{"level_name", number},
                                            {"character", levelName.group()},
                                            {"LevelGroup", GroupName(levelName.group())}});
    // Other groups must stop here: the text and number below carry no group, so their levels would
    // be mixed up with main-group levels of the same index.
    if (!levelName.IsMainGroup()) return;
    const std::string levelText = LevelIndexToString(levelName.index());
    PlatformSupport::Instance().GA_StartLevel(levelText);
    StandardAnalytics::LevelStart(levelText, number);
    // Takes the zero-based index, unlike the calls above.
    AdjustTracker::Instance().TrackEnterLevel(levelName.index());
}

// Sent to Firebase alone and for every group; the group number and name in the event keep equal
// level numbers apart.
void MorvuAnalytics::LevelScore(const LevelName& levelName, int score) {
    MorvuFirebase::LogEvent("post_score", {{"level_name", levelName.index() + 1},
                                           {"score", score},
                                           {"LevelGroup", GroupName(levelName.group())},
                                           {"character", levelName.group()}});
}

// Sends one "level_end" for wins and losses alike, told apart by "success". The main group then
// also reports finish or fail to the platform and to StandardAnalytics. The lives argument is
// accepted but not sent.
void MorvuAnalytics::LevelComplete(const LevelName& levelName, int seconds, bool win, int leftBubbleCount,
                                   int usePlayerBoosterCount, int useEnergyBoosterCount, int reviveCount,
                                   int retryCount, [[maybe_unused]] int lives, int score, int shootCount, int coin,
                                   int rate, int watchVideoCount, int extraBubbleCount, int switchSlotCount,
                                   const LevelStatus& levelStatus) {
    // Reported one-based, so it matches the "level_name" of the "level_start" event for the same
    // level.
    const int number = levelName.index() + 1;
    MorvuFirebase::LogEvent("level_end", {{"level_name", number},
                                          {kCompleteTime, seconds},
                                          {"success", win ? 1 : 0},
                                          {"character", levelName.group()},
                                          {"BubbleCount", leftBubbleCount},
                                          {"LevelGroup", GroupName(levelName.group())},
                                          {"UsePlayerBoosterCount", usePlayerBoosterCount},
                                          {"UseEnergyBoosterCount", useEnergyBoosterCount},
                                          {"ReviveCount", reviveCount},
                                          {"RetryCount", retryCount},
                                          {"Score", score},
                                          {"ShootCount", shootCount},
                                          {"Coin", coin},
                                          {"Rate", rate},
                                          {"WinCount", levelStatus.winCount},
                                          {"LoseCount", levelStatus.loseCount},
                                          {"WatchVideoCount", watchVideoCount},
                                          {"ExtraBubbleCount", extraBubbleCount},
                                          {"SwitchSlotCount", switchSlotCount}});
    // Same rule as in LevelStart, so a level whose start was reported to these outlets also has
    // its end reported there, and no other level does.
    if (!levelName.IsMainGroup()) return;
    const std::string levelText = LevelIndexToString(levelName.index());
    // Shared by both outcomes, so a win and a loss carry the elapsed time under the same key.
    const StandardAnalytics::EventData data{{kCompleteTime, seconds}};
    if (win) {
        PlatformSupport::Instance().GA_FinishLevel(levelText);
        StandardAnalytics::LevelComplete(levelText, number, data);
    } else {
        PlatformSupport::Instance().GA_FailLevel(levelText);
        StandardAnalytics::LevelFail(levelText, number, data);
    }
}

// Passes the level number alone, for any group and without the group, and does not inform
// Firebase.
void MorvuAnalytics::LevelQuit(const LevelName& levelName) { StandardAnalytics::LevelQuit(levelName.index() + 1); }

// Sets the level as a user property as well as logging it, so later events can be split by the
// player's level.
void MorvuAnalytics::LevelUP(const LevelName& levelName) {
    const int number = levelName.index() + 1;
    MorvuFirebase::SetUserProperty("UserLevel", std::to_string(number));
    MorvuFirebase::LogEvent("level_up", {{"level", number}, {"character", levelName.group()}});
    // Here "LevelGroup" carries the group number, while in the Firebase events the same key
    // carries the name from GroupName. The two cannot be compared directly.
    StandardAnalytics::LevelUp(number, {{"LevelGroup", levelName.group()}});
}

// User properties are passed as text, hence the conversions.
void MorvuAnalytics::SetUserProperty(int appLaunchCount, int playDays) {
    MorvuFirebase::SetUserProperty("LaunchCount", std::to_string(appLaunchCount));
    MorvuFirebase::SetUserProperty("PlayDay", std::to_string(playDays));
}

// The item's own value goes along as the last argument and is read at the moment of the call.
// Whether it shows the stock before or after the change therefore depends on where the caller
// places this call.
void MorvuAnalytics::ItemAcquired(const GameItem& item, int amount, GameItemTransactionContext context) {
    StandardAnalytics::ItemAcquired(StandardAnalytics::AcquisitionType::Soft, ToString(context), float(amount),
                                    std::string(GameItemName::ToString(item.itemName)), float(item.value));
}

// Mirrors ItemAcquired, with amount passed on unchanged: the direction lies in the method called
// and not in a sign.
void MorvuAnalytics::ItemSpend(const GameItem& item, int amount, GameItemTransactionContext context) {
    StandardAnalytics::ItemSpent(StandardAnalytics::AcquisitionType::Soft, ToString(context), float(amount),
                                 std::string(GameItemName::ToString(item.itemName)), float(item.value));
}

void MorvuAnalytics::BuyProduct(const std::string& productId) {
    LevelManager* levels = LevelManager::Instance();
    // Without loaded levels nothing at all is sent, because the event needs the last unlocked
    // level of group 0.
    if (!levels || !levels->m_isLevelLoaded) return;
    MorvuFirebase::LogEvent("purchase", {{"item_name", productId},
                                         {"level_name", levels->GetLastUnlockedLevelIndex(0) + 1}});
    // Set again with each reported purchase; the value stays "1", so a repeat changes nothing.
    MorvuFirebase::SetUserProperty("PayUser", "1");
    AdjustTracker::Instance().PurchaseShopProduct(productId);
}

// Reports to both outlets. The Firebase event names its own key, while StandardAnalytics gets the
// kSource key and fixed values for share type and network, since the caller supplies only the
// source.
void MorvuAnalytics::Share(EventSource source) {
    MorvuFirebase::LogEvent("share", {{"source", ToString(source)}});
    StandardAnalytics::SocialShare(StandardAnalytics::ShareType::TextOnly, StandardAnalytics::SocialNetwork::None,
                                   {{kSource, ToString(source)}});
}

// Unlike most Firebase event names here, "Rate" begins with a capital; both outlets get the same
// spelling.
void MorvuAnalytics::Rate(EventSource source) {
    MorvuFirebase::LogEvent("Rate", {{"source", ToString(source)}});
    StandardAnalytics::Custom("Rate", {{kSource, ToString(source)}});
}

void MorvuAnalytics::Feedback(EventSource source) {
    MorvuFirebase::LogEvent("FeedbackApp", {{"source", ToString(source)}});
    StandardAnalytics::Custom("FeedbackApp", {{kSource, ToString(source)}});
}

void MorvuAnalytics::VisitScreen(ScreenType type) {
    // The screen is part of the event name, giving "VisitScreen_Game" or "VisitScreen_LevelMap",
    // and there are no parameters.
    MorvuFirebase::LogEvent(std::string("VisitScreen_") + ToString(type));
    StandardAnalytics::ScreenVisit(ToString(type));
}

// The count travels in the "value" parameter, as it does for OpenLevelChest, so the event name
// alone tells the two chests apart.
void MorvuAnalytics::OpenStarChest(int count) { MorvuFirebase::LogEvent("OpenStarChest", {{"value", count}}); }

void MorvuAnalytics::OpenLevelChest(int count) { MorvuFirebase::LogEvent("OpenLevelChest", {{"value", count}}); }

// This and the two offer events below go to StandardAnalytics alone. They take a zero-based index
// and report it one-based, so index 9 becomes "Level" 10.
void MorvuAnalytics::RestartLevel(int levelIndex) {
    StandardAnalytics::Custom("RestartLevel", {{"Level", levelIndex + 1}});
}

void MorvuAnalytics::ShowSpecialLevelOffer(int levelIndex) {
    StandardAnalytics::Custom("ShowSpecialLevelOffer", {{"Level", levelIndex + 1}});
}

void MorvuAnalytics::ShowDontGiveUpOffer(int levelIndex) {
    StandardAnalytics::Custom("ShowDontGiveUpOffer", {{"Level", levelIndex + 1}});
}

// The level is sent as given, without the + 1 that the methods taking a level index apply.
void MorvuAnalytics::GoldPassActivityLevelUp(int level) {
    MorvuFirebase::LogEvent("GoldPassActivity", {{"level", level}});
}

void MorvuAnalytics::ShowGoldPassActivityScreen() { StandardAnalytics::Custom("ShowGoldPassActivity"); }

void MorvuAnalytics::PlaySpinWheel() {
    // Both outlets share one name constant, so the two reports cannot drift apart.
    MorvuFirebase::LogEvent(kPlaySpinWheelName);
    StandardAnalytics::Custom(kPlaySpinWheelName);
}

// Fills in the scene and level for callers that know only the source, then hands over to the
// overload below. Nothing is sent without Firebase or without a current scene; the second case is
// logged as an error.
void MorvuAnalytics::PlayVideo(const std::string& source) {
    if (!HasFirebase()) return;
    GameSceneManager* scenes = GameSceneManager::Instance();
    BaseGameScene<>* scene = scenes ? scenes->m_currentScene() : nullptr;
    if (!scene) {
        Engine::Log::Error("Current scene is null");
        return;
    }
    // Only scenes that implement IGetPlayingLevel can name a level. For the others the cast gives
    // null and the invalid level name is used, which the overload reports as -1.
    const auto* playing = dynamic_cast<const IGetPlayingLevel*>(scene);
    const LevelName level = playing ? playing->GetPlayingLevel() : LevelName::InvalidLevelName;
    PlayVideo(SceneNameText(scene->m_sceneName()), level, source);
}

void MorvuAnalytics::PlayVideo(const std::string& sceneName, const LevelName& levelName, const std::string& source) {
    // An invalid level is still reported, with -1 as its level and "Invalid" as its group name, so
    // videos watched outside a level are counted too.
    const bool valid = levelName.IsValid();
    MorvuFirebase::LogEvent("RewardVideo",
                            {{"level_name", valid ? levelName.index() + 1 : -1},
                             {"character", levelName.group()},
                             {"LevelGroup", valid ? GroupName(levelName.group()) : std::optional<std::string>("Invalid")},
                             {"SceneName", sceneName},
                             {kSource, source}});
}

// An invalid level name becomes -1 here too, and the flag is sent as 1 or 0. No group is sent, so
// equal level numbers from different groups look the same.
void MorvuAnalytics::HarvestCoin(const LevelName& levelName, int allCoin, int coinAdded, bool isDouble) {
    MorvuFirebase::LogEvent("HarvestCoin", {{"level_name", levelName.IsValid() ? levelName.index() + 1 : -1},
                                            {"AllCoin", allCoin},
                                            {"CoinAdded", coinAdded},
                                            {"Double", isDouble ? 1 : 0}});
}

// The value is stored as a user property before the two events go out, so the property is already
// set when the Firebase event is logged.
void MorvuAnalytics::MainPageUI(int UIName) {
    MorvuFirebase::SetUserProperty("MainPageUI", std::to_string(UIName));
    MorvuFirebase::LogEvent("MainPageUI", {{"Name", UIName}});
    StandardAnalytics::Custom("MainPageUI", {{"Name", UIName}});
}

void MorvuAnalytics::SendUnlockCoinToPlayLaterTest(int value) {
    MorvuFirebase::LogEvent("coinToPlayTest", {{"unlockLater", value}});
}

void MorvuAnalytics::SetCoinToPlayLaterUserProperty(int value) {
    MorvuFirebase::SetUserProperty("CoinToPlayType", std::to_string(value));
}

// Firebase is the single outlet here, so firebaseOnly makes no difference.
void MorvuAnalytics::SetLevelSelection(int value, [[maybe_unused]] bool firebaseOnly) {
    MorvuFirebase::SetUserProperty("LevelSelection", std::to_string(value));
}

void MorvuAnalytics::FirstTimeEnterLevelScene() {
    // The tracker's return value decides: Firebase logs the event only when the tracker answers
    // true, so any once-only rule is kept there and not in this class.
    if (AdjustTracker::Instance().TrackFirstTimeEnterLevelScene()) MorvuFirebase::LogEvent("FirstTimeEnterLevel");
}

// Both calls are unconditional, unlike in FirstTimeEnterLevelScene, so calling this twice reports
// two starts.
void MorvuAnalytics::StartValentinesTreasure() {
    MorvuFirebase::LogEvent("StartValentinesTreasure");
    AdjustTracker::Instance().TrackStartValentinesTreasure();
}

void MorvuAnalytics::IceAgeTreasure_Start(int count, int countAcc, const std::string& startSource) {
    MorvuFirebase::LogEvent("iceAgeTreasure_join", {{"count", count}, {"countAcc", countAcc}, {"source", startSource}});
    // Adds the Adjust event when count is 1 but countAcc is already higher. With count 1 and
    // countAcc 5 it is sent; with 1 and 1, or 2 and 6, only Firebase hears of the start.
    if (count == 1 && countAcc > 1) AdjustTracker::Instance().IceAgeTreasureStartFirstActivityDaily();
}

// Firebase receives the level with both counters, AdjustTracker the level alone.
void MorvuAnalytics::IceAgeTreasure_LevelUp(int level, int count, int countAcc) {
    MorvuFirebase::LogEvent("iceAgeTreasure_levelup", {{"count", count}, {"countAcc", countAcc}, {"level", level}});
    AdjustTracker::Instance().IceAgeTreasureLevelUp(level);
}

// The level and the counters go to Firebase only; AdjustTracker is told that a loss happened,
// without details.
void MorvuAnalytics::IceAgeTreasure_Lose(int level, int count, int countAcc) {
    MorvuFirebase::LogEvent("iceAgeTreasure_lose", {{"count", count}, {"countAcc", countAcc}, {"level", level}});
    AdjustTracker::Instance().IceAgeTreasureLose();
}

// Has no count parameter, so this event carries countAcc alone, unlike the other three of the
// group.
void MorvuAnalytics::IceAgeTreasure_Collect(int level, int countAcc) {
    MorvuFirebase::LogEvent("iceAgeTreasure_collect", {{"countAcc", countAcc}, {"level", level}});
    AdjustTracker::Instance().IceAgeTreasureCollectReward();
}

// Only the text from what() is passed on, so the exception's type is lost unless the text names
// it.
void MorvuAnalytics::ReportException(const std::exception& e) { Engine::Log::Exception(e.what()); }

// For failures without an exception object; both overloads end in the same log call and send
// nothing to the analytics outlets.
void MorvuAnalytics::ReportException(std::string_view message) { Engine::Log::Exception(message); }

// From here on the methods add nothing of their own: no check, no Firebase event and no
// conversion. An event that Firebase should see as well needs its own call, as in
// StartValentinesTreasure.
void MorvuAnalytics::TrackPlayDays(int playDays) { AdjustTracker::Instance().TrackPlayDays(playDays); }
void MorvuAnalytics::EnterFirstLevelTime(float time) { AdjustTracker::Instance().EnterFirstLevelTime(time); }
// The level is handed over unchanged, so it must already have the base that the tracker expects.
void MorvuAnalytics::UnlockInfinitePropsLevel(int level) { AdjustTracker::Instance().UnlockInfinitePropsLevel(level); }
void MorvuAnalytics::CompleteValentinesTreasureMilestone(int milestoneIndex) { AdjustTracker::Instance().TrackCompleteValentinesTreasureMilestone(milestoneIndex); }
// Nothing in this class remembers an earlier launch, so this forwards each call; the same holds
// for the other first-time methods below.
void MorvuAnalytics::FirstTimeLaunchGame() { AdjustTracker::Instance().TrackFirstTimeLaunchGame(); }
void MorvuAnalytics::FirstTimeEnterMenuScene() { AdjustTracker::Instance().TrackFirstTimeEnterMenuScene(); }
void MorvuAnalytics::FirstTimeClickPlayInMenuScene() { AdjustTracker::Instance().TrackFirstTimeClickPlayInMenuScene(); }
void MorvuAnalytics::DisplayCheckIn() { AdjustTracker::Instance().TrackDisplayCheckIn(); }
// Here and in the next method the tracker's name differs: "DoubleVideo" on this side is the
// check-in panel's video on the tracker's side.
void MorvuAnalytics::DisplayCheckInDoubleVideo() { AdjustTracker::Instance().TrackDisplayCheckInPanelWithVideo(); }
void MorvuAnalytics::ClickCheckInDoubleVideo() { AdjustTracker::Instance().ClickCheckInPanelVideo(); }
// The rank is part of the method name and not an argument, so a further rank needs a new pair of
// display and click methods, here and in the tracker.
void MorvuAnalytics::DisplayFreeRewardRank1Video() { AdjustTracker::Instance().DisplayFreeRewardRank1WithVideo(); }
void MorvuAnalytics::DisplayFreeRewardRank2Video() { AdjustTracker::Instance().DisplayFreeRewardRank2WithVideo(); }
void MorvuAnalytics::DisplayFreeRewardRank3Video() { AdjustTracker::Instance().DisplayFreeRewardRank3WithVideo(); }
void MorvuAnalytics::ClickFreeRewardRank1Video() { AdjustTracker::Instance().ClickFreeRewardRank1WithVideo(); }
void MorvuAnalytics::ClickFreeRewardRank2Video() { AdjustTracker::Instance().ClickFreeRewardRank2WithVideo(); }
void MorvuAnalytics::ClickFreeRewardRank3Video() { AdjustTracker::Instance().ClickFreeRewardRank3WithVideo(); }
void MorvuAnalytics::DisplayLivesShopWithVideo() { AdjustTracker::Instance().DisplayLivesShopWithVideo(); }
void MorvuAnalytics::ClickLivesShopVideo() { AdjustTracker::Instance().ClickLivesShopVideo(); }
void MorvuAnalytics::DisplayFreeReward() { AdjustTracker::Instance().DisplayFreeReward(); }
// Does not imply DisplayFreeReward: each of these reports one event, and a caller that wants both
// must call both.
void MorvuAnalytics::DisplayFreeRewardWithFreeCoin() { AdjustTracker::Instance().DisplayFreeRewardWithFreeCoin(); }
void MorvuAnalytics::DisplayFreeRewardWithVideo() { AdjustTracker::Instance().DisplayFreeRewardWithVideo(); }
void MorvuAnalytics::ClickFreeRewardFreeCoin() { AdjustTracker::Instance().ClickFreeRewardFreeCoin(); }
// The level scene and the game scene have separate spin methods, so the caller must pick the one
// for its scene; no scene is checked here.
void MorvuAnalytics::DisplaySpinFromLevelScene() { AdjustTracker::Instance().DisplaySpinFromLevelScene(); }
void MorvuAnalytics::DisplaySpinWithVideoInLevelScene() { AdjustTracker::Instance().DisplaySpinWithVideoInLevelScene(); }
void MorvuAnalytics::ClickSpinVideoInLevelScene() { AdjustTracker::Instance().ClickSpinVideoInLevelScene(); }
void MorvuAnalytics::ClickSpinIconInGameScene() { AdjustTracker::Instance().ClickSpinIconInGameScene(); }
void MorvuAnalytics::DisplaySpinFromGameScene() { AdjustTracker::Instance().DisplaySpinFromGameScene(); }
void MorvuAnalytics::DisplaySpinWithVideoInGameScene() { AdjustTracker::Instance().DisplaySpinWithVideoInGameScene(); }
void MorvuAnalytics::ClickSpinVideoInGameScene() { AdjustTracker::Instance().ClickSpinVideoInGameScene(); }
// Showing the revive offer, showing it with a video and clicking the video are three independent
// reports; nothing here enforces their order.
void MorvuAnalytics::DisplayRevive() { AdjustTracker::Instance().DisplayRevive(); }
void MorvuAnalytics::DisplayReviveWithVideo() { AdjustTracker::Instance().DisplayReviveWithVideo(); }
void MorvuAnalytics::ClickReviveVideo() { AdjustTracker::Instance().ClickReviveVideo(); }
void MorvuAnalytics::ClickRetryInLose() { AdjustTracker::Instance().ClickRetryInLose(); }
void MorvuAnalytics::ClickLoseVideo() { AdjustTracker::Instance().ClickLoseVideo(); }
void MorvuAnalytics::DisplayLevelStart() { AdjustTracker::Instance().DisplayLevelStart(); }
void MorvuAnalytics::DisplayLevelStartWithVideo() { AdjustTracker::Instance().DisplayLevelStartWithVideo(); }
void MorvuAnalytics::ClickLevelStartVideo() { AdjustTracker::Instance().ClickLevelStartVideo(); }
void MorvuAnalytics::DisplayAdd3BubbleInGame() { AdjustTracker::Instance().DisplayAdd3BubbleInGame(); }
void MorvuAnalytics::ClickAdd3BubbleInGame() { AdjustTracker::Instance().ClickAdd3BubbleInGame(); }
// The number of bubbles and the moment of the offer are fixed by the method name, so nothing about
// them is passed along.
void MorvuAnalytics::DisplayAdd5BubbleVideoOnStart() { AdjustTracker::Instance().DisplayAdd5BubbleVideoOnStart(); }
void MorvuAnalytics::ClickAdd5BubbleVideoOnStart() { AdjustTracker::Instance().ClickAdd5BubbleVideoOnStart(); }
void MorvuAnalytics::DisplayOpenChestWithDoubleVideo() { AdjustTracker::Instance().DisplayOpenChestWithDoubleVideo(); }
void MorvuAnalytics::ClickOpenChestWithDoubleVideo() { AdjustTracker::Instance().ClickOpenChestWithDoubleVideo(); }
void MorvuAnalytics::DisplayWinWithVideo() { AdjustTracker::Instance().DisplayWinWithVideo(); }
void MorvuAnalytics::ClickWinVideo() { AdjustTracker::Instance().ClickWinVideo(); }
void MorvuAnalytics::PiggyBankIsFull() { AdjustTracker::Instance().PiggyBankIsFull(); }
// "Once" is not enforced here: each call is forwarded, as with BuyFiveBubbleOnReviveOnce and
// DisplayPromotionPackPositiveOnce.
void MorvuAnalytics::CanBuyPiggyBankOnce() { AdjustTracker::Instance().CanBuyPiggyBankOnce(); }
void MorvuAnalytics::BuyFullPiggyBank() { AdjustTracker::Instance().BuyFullPiggyBank(); }
void MorvuAnalytics::BuyFiveBubbleOnReviveOnce() { AdjustTracker::Instance().BuyFiveBubbleOnReviveOnce(); }
// Each navigation target has its own method, so no target name is passed and a new target needs a
// new method.
void MorvuAnalytics::ClickLevelMapNavigationStart() { AdjustTracker::Instance().ClickLevelMapNavigationStart(); }
void MorvuAnalytics::ClickLevelMapNavigationEvent() { AdjustTracker::Instance().ClickLevelMapNavigationEvent(); }
void MorvuAnalytics::ClickLevelMapNavigationShop() { AdjustTracker::Instance().ClickLevelMapNavigationShop(); }
void MorvuAnalytics::ClickLevelMapNavigationEpisode() { AdjustTracker::Instance().ClickLevelMapNavigationEpisode(); }
void MorvuAnalytics::ClickLevelMapNavigationRank() { AdjustTracker::Instance().ClickLevelMapNavigationRank(); }
void MorvuAnalytics::ExitGameWithCoinsless() { AdjustTracker::Instance().ExitGameWithCoinsless(); }
void MorvuAnalytics::DisplayPromotionPackPositive() { AdjustTracker::Instance().DisplayPromotionPackPositive(); }
void MorvuAnalytics::DisplayPromotionPackPositiveOnce() { AdjustTracker::Instance().DisplayPromotionPackPositiveOnce(); }
void MorvuAnalytics::DisplayRandomBoosterWithVideo() { AdjustTracker::Instance().DisplayRandomBoosterWithVideo(); }
void MorvuAnalytics::ClickRandomBoosterWithVideo() { AdjustTracker::Instance().ClickRandomBoosterWithVideo(); }
// The "Positive" spin methods are separate from the scene-based ones above; none of them triggers
// another.
void MorvuAnalytics::DisplaySpinPositive() { AdjustTracker::Instance().DisplaySpinPositive(); }
void MorvuAnalytics::DisplaySpinWithVideoPositive() { AdjustTracker::Instance().DisplaySpinWithVideoPositive(); }
void MorvuAnalytics::ClickSpinVideoPositive() { AdjustTracker::Instance().ClickSpinVideoPositive(); }
void MorvuAnalytics::PlayWithInfinitePropsUnlockState() { AdjustTracker::Instance().PlayWithInfinitePropsUnlockState(); }
void MorvuAnalytics::IceAgeTreasureClickIcon() { AdjustTracker::Instance().IceAgeTreasureClickIcon(); }
// This and the next method tell the tracker how the activity was started. Neither calls
// IceAgeTreasure_Start, which reports the counters and the source.
void MorvuAnalytics::IceAgeTreasureStartActivityWithVideo() { AdjustTracker::Instance().IceAgeTreasureStartActivityWithVideo(); }
void MorvuAnalytics::IceAgeTreasureStartActivityWithCoin() { AdjustTracker::Instance().IceAgeTreasureStartActivityWithCoin(); }

}  // namespace Morvu
