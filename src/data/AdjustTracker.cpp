/*
 * Decides whether the token of a moment goes out and hands it to the platform layer. The moment
 * methods pick a token from the loaded AdjustData by field, key, position or threshold and pass it
 * through Send to SendEvent, which checks for an empty token, consults the marks and sends.
 * Instance has to come first, because it loads the tokens those methods read and opens the marks
 * files. One marks file is permanent and the other belongs to a day; SendEvent switches to a new
 * day file once the day has changed. Writing the files out is a separate call to Save.
 */
#include "data/AdjustTracker.h"

#include <algorithm>
#include <filesystem>

#include "core/PlatformSupport.h"
#include "data/DataSave2.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace Morvu {
namespace {
const char* BoolText(bool value) { return value ? "True" : "False"; }

/// The first entry whose key equals `key`, or null.
template <typename Entry, typename Key>
const Entry* FirstWith(const std::vector<Entry>& entries, Key Entry::*member, const Key& key) {
    // Key is deduced from both the member and the argument, so the two must have exactly the same
    // type. With duplicate keys the earliest entry wins. The result points into `entries` and is
    // valid only as long as that vector is not changed.
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.*member == key; });
    return it == entries.end() ? nullptr : &*it;
}
}  // namespace

AdjustTracker& AdjustTracker::Instance() {
    if (!sInstance) {
        sInstance.reset(std::make_unique<AdjustTracker>());
        AdjustTracker& tracker = *sInstance.get();
        tracker.m_eventData = AdjustData::Load();
        // The order matters: InitFiles sets dayOfYear, which RemoveOldFiles needs to recognise
        // today's file. Run the other way round, dayOfYear would still be -1, the name to keep
        // would be "event_-1" and today's marks would be deleted.
        tracker.InitFiles();
        tracker.RemoveOldFiles();
    }
    return *sInstance.get();
}

// Day 45 gives "event_45". InitFiles opens the file by this name and RemoveOldFiles keeps files by
// it, so both must go on using this one method.
std::string AdjustTracker::DayFileName(int day) { return "event_" + std::to_string(day); }

// Cheap to call repeatedly: on an unchanged day with both files open it returns at once. On a new
// day only the day file is replaced, which is how once-a-day tokens become sendable again, while
// the default file stays open with its permanent marks.
void AdjustTracker::InitFiles() {
    const int day = Engine::DateTime::Now().DayOfYear();
    if (defaultSaveFile) {
        if (currentDaySaveFile && dayOfYear == day) return;
        dayOfYear = day;
    } else {
        dayOfYear = day;
        defaultSaveFile = AdjustSave::Load(std::string(s_folderName) + "/" + std::string(defaultSaveFileName));
    }
    // Assigning here destroys the previous day's AdjustSave, so a pointer obtained earlier from
    // GetSaveFile for the day file must not be used after the day changes.
    currentDaySaveFile = AdjustSave::Load(std::string(s_folderName) + "/" + DayFileName(day));
}

// Called only when the instance is created. The file of a day that passes while the program runs
// therefore stays on disk until a tracker is next created.
void AdjustTracker::RemoveOldFiles() {
    namespace fs = std::filesystem;
    const std::string folder = AdjustSave::GetSavedPath(std::string(s_folderName));
    std::vector<fs::path> files;
    std::error_code ec;
    // The paths are collected first and deleted afterwards, because removing entries during the
    // walk would leave it unspecified what the iterator still visits. The error_code overloads
    // report a missing or unreadable folder through `ec` instead of throwing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) files.push_back(it->path());
    // A listing that breaks off part way deletes nothing, not even the files already collected.
    if (ec) {
        Engine::Log::Info("RemoveOldFiles skipped, cannot list " + folder + ": " + ec.message());
        return;
    }
    const std::string todayName = DayFileName(dayOfYear);
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        if (name.starts_with(todayName) || name.starts_with(defaultSaveFileName)) continue;
        Engine::Log::Info("delete old file " + file.string());
        // Each deletion has its own error code, so one file that cannot be removed is logged and
        // the loop goes on with the rest.
        std::error_code removeError;
        fs::remove(file, removeError);
        if (removeError) Engine::Log::Info("RemoveOldFiles cannot delete " + file.string() + ": " + removeError.message());
    }
}

// The daily flag is tested first, so with both flags set the token is marked for today only and
// can go out again tomorrow. The tracker keeps ownership of the returned file.
AdjustSave* AdjustTracker::GetSaveFile(bool eventIsSendOnce, bool eventIsSendOnlyToday) {
    if (eventIsSendOnlyToday) return currentDaySaveFile.get();
    if (eventIsSendOnce) return defaultSaveFile.get();
    return nullptr;
}

// Works on a DataSave2 passed in by the caller, apart from the two marks files that SendEvent
// consults. The null test comes first so that a missing store reads as not sent.
bool AdjustTracker::IsEventSent(const std::string& eventName, const DataSave2* file) {
    return file && file->GetValue(eventName, false);
}

void AdjustTracker::MarkEventSent(const std::string& eventName, DataSave2& file) { file.SetValue(eventName, true); }

bool AdjustTracker::SendEvent(const std::string& eventName, bool onlyOnce, bool onlyToday) {
    // An empty token is how a moment without a configured event ends: nothing is marked, sent or
    // logged.
    if (eventName.empty()) return false;
    // Done on each send and before the file is chosen, so that a session running past midnight
    // checks and marks the new day's file rather than yesterday's.
    InitFiles();
    if (AdjustSave* file = GetSaveFile(onlyOnce, onlyToday)) {
        // Marks are kept per token, not per moment. Two moments that share a token and a mode also
        // share the mark, and whichever comes first blocks the other.
        if (file->IsEventMark(eventName)) return false;
        // The mark is set before the platform call and does not depend on its outcome. A true
        // result therefore means the token was handed over, not that it was delivered.
        file->MarkEvent(eventName);
    }
    PlatformSupport::Instance().SendAdjustEvent(eventName);
    Engine::Log::Info("Event is tracked, " + eventName + ", " + BoolText(onlyOnce) + ", " + BoolText(onlyToday));
    return true;
}

// EveryTime turns into two false flags, for which GetSaveFile returns null, so SendEvent skips the
// marks altogether. At most one flag is true here, so the precedence between them only matters to
// direct callers of SendEvent.
bool AdjustTracker::Send(const std::string& eventName, Mode mode) {
    return SendEvent(eventName, mode == Mode::OnceEver, mode == Mode::OnceADay);
}

void AdjustTracker::Save() {
    // Both pointers are null until InitFiles has run, hence the tests.
    if (defaultSaveFile) defaultSaveFile->Save();
    if (currentDaySaveFile) currentDaySaveFile->Save();
}

// An exact match, not a threshold: a key without an entry sends nothing, and a count that jumps
// past a listed value never sends that value's token. Being private and used only in this file,
// the template can be defined here instead of in the header.
template <typename Entry, typename Key>
void AdjustTracker::SendFirstWith(const std::vector<Entry>& entries, Key Entry::*member, const Key& key, Mode mode) {
    if (const Entry* entry = FirstWith(entries, member, key)) Send(entry->eventName, mode);
}

// Entries already reached on an earlier call are offered again each time, and it is the mark in
// SendEvent that stops repeats, so a mode other than EveryTime is needed for thresholds that are
// polled. Stopping at the first miss suits only lists in ascending order, since a lower threshold
// placed after a higher one would not be looked at.
template <typename Entry, typename Reached>
void AdjustTracker::SendReached(const std::vector<Entry>& entries, Reached reached, bool stopAtFirstMiss, Mode mode) {
    for (const Entry& entry : entries) {
        if (!reached(entry)) {
            if (stopAtFirstMiss) return;
            continue;
        }
        Send(entry.eventName, mode);
    }
}

void AdjustTracker::SendOnlineTimes(const std::vector<AdjustData::OnlineTime>& entries, float seconds,
                                    bool stopAtFirstMiss, Mode mode) {
    // Thresholds are in minutes, and the division keeps fractions: 1800 seconds is 30.0 and
    // reaches an entry of 30, while 1799 is about 29.98 and does not. With entries 10, 30 and 60,
    // 1800 seconds sends the first two.
    const float minutes = seconds / 60.0f;
    SendReached(entries, [minutes](const AdjustData::OnlineTime& e) { return minutes >= float(e.timeInMinutes); },
                stopAtFirstMiss, mode);
}

// The one-token moments differ only in the field they read and the mode they pass. They
// dereference m_eventData directly, and only Instance fills it, so a tracker made any other way
// cannot be used for them.
void AdjustTracker::TrackPlayerFail() { Send(m_eventData->playerFail, Mode::EveryTime); }
void AdjustTracker::TrackWatchVideoEveryTime() { Send(m_eventData->watchVideoEveryTime, Mode::EveryTime); }
void AdjustTracker::TrackWatchVideoToday() { Send(m_eventData->watchVideoToday, Mode::OnceADay); }
void AdjustTracker::TrackWatchInterstitialEveryTime() { Send(m_eventData->watchInterstitialEveryTime, Mode::EveryTime); }
void AdjustTracker::TrackWatchInterstitialToday() { Send(m_eventData->watchInterstitialToday, Mode::OnceADay); }
// The result is true only on the call that really sends the token; once the mark exists, or when
// the token is empty, it is false.
bool AdjustTracker::TrackFirstTimeLaunchGame() { return Send(m_eventData->firstTimeLaunchGame, Mode::OnceEver); }
bool AdjustTracker::TrackFirstTimeEnterMenuScene() { return Send(m_eventData->firstTimeEnterMenuScene, Mode::OnceEver); }
bool AdjustTracker::TrackFirstTimeClickPlayInMenuScene() { return Send(m_eventData->firstTimeClickPlayInMenuScene, Mode::OnceEver); }
bool AdjustTracker::TrackFirstTimeEnterLevelScene() { return Send(m_eventData->firstTimeEnterLevelScene, Mode::OnceEver); }
void AdjustTracker::TrackFirstTimeEnterLevel_1() { Send(m_eventData->firstTimeEnterLevel_1, Mode::OnceEver); }
void AdjustTracker::TrackDisplayCheckIn() { Send(m_eventData->displayCheckIn, Mode::EveryTime); }
void AdjustTracker::TrackDisplayCheckInPanelWithVideo() { Send(m_eventData->displayCheckInWithDoubleVideo, Mode::EveryTime); }
void AdjustTracker::ClickCheckInPanelVideo() { Send(m_eventData->clickCheckInDoubleVideo, Mode::EveryTime); }
// No clock is consulted here: the mode only ensures a single send ever, so keeping to the 24 hours
// is up to the caller. The same holds for the other methods with Within24 in their names.
void AdjustTracker::TrackCheckInWithin24() { Send(m_eventData->checkInWithin24, Mode::OnceEver); }
void AdjustTracker::TrackCheckIn() { Send(m_eventData->checkIn, Mode::OnceADay); }
void AdjustTracker::TrackDisplayShopPanel() { Send(m_eventData->displayShopPanel, Mode::EveryTime); }
void AdjustTracker::TrackDisplayShopPanelWithVideo() { Send(m_eventData->displayShopPanelWithVideo, Mode::EveryTime); }
void AdjustTracker::TrackClickShopPanelVideo() { Send(m_eventData->clickShopPanelVideo, Mode::EveryTime); }
void AdjustTracker::DisplayLivesShopWithVideo() { Send(m_eventData->displayLivesShopWithAddLifeVideo, Mode::EveryTime); }
void AdjustTracker::ClickLivesShopVideo() { Send(m_eventData->clickLivesShopAddLiveVideo, Mode::EveryTime); }
void AdjustTracker::DisplayFreeRewardWithFreeCoin() { Send(m_eventData->displayFreeRewardWithFreeCoin, Mode::EveryTime); }
void AdjustTracker::DisplayFreeRewardWithVideo() { Send(m_eventData->displayFreeRewardWithVideo, Mode::EveryTime); }
void AdjustTracker::DisplayFreeRewardRank1WithVideo() { Send(m_eventData->displayFreeRewardRank1WithVideo, Mode::EveryTime); }
void AdjustTracker::DisplayFreeRewardRank2WithVideo() { Send(m_eventData->displayFreeRewardRank2WithVideo, Mode::EveryTime); }
void AdjustTracker::DisplayFreeRewardRank3WithVideo() { Send(m_eventData->displayFreeRewardRank3WithVideo, Mode::EveryTime); }
void AdjustTracker::ClickFreeRewardFreeCoin() { Send(m_eventData->clickFreeRewardFreeCoin, Mode::EveryTime); }
void AdjustTracker::ClickFreeRewardRank1WithVideo() { Send(m_eventData->clickFreeRewardRank1Video, Mode::EveryTime); }
void AdjustTracker::ClickFreeRewardRank2WithVideo() { Send(m_eventData->clickFreeRewardRank2Video, Mode::EveryTime); }
void AdjustTracker::ClickFreeRewardRank3WithVideo() { Send(m_eventData->clickFreeRewardRank3Video, Mode::EveryTime); }
void AdjustTracker::TrackSpinWithCoinOrVideo() { Send(m_eventData->spinWithCoinOrVideo, Mode::OnceADay); }
void AdjustTracker::DisplaySpinFromLevelScene() { Send(m_eventData->displaySpinFromLevelScene, Mode::EveryTime); }
void AdjustTracker::DisplaySpinWithVideoInLevelScene() { Send(m_eventData->displaySpinWheelWithVideoInLevelScene, Mode::EveryTime); }
void AdjustTracker::ClickSpinVideoInLevelScene() { Send(m_eventData->clickSpinWheelVideoInLevelScene, Mode::EveryTime); }
void AdjustTracker::DisplaySpinFromGameScene() { Send(m_eventData->displaySpinFromGameScene, Mode::EveryTime); }
void AdjustTracker::DisplaySpinWithVideoInGameScene() { Send(m_eventData->displaySpinWheelWithVideoInGameScene, Mode::EveryTime); }
void AdjustTracker::ClickSpinVideoInGameScene() { Send(m_eventData->clickSpinWheelVideoInGameScene, Mode::EveryTime); }
void AdjustTracker::ClickSpinIconInGameScene() { Send(m_eventData->clickSpinIconInGameScene, Mode::EveryTime); }
void AdjustTracker::DisplaySpinPositive() { Send(m_eventData->displaySpinPositive, Mode::EveryTime); }
void AdjustTracker::DisplaySpinWithVideoPositive() { Send(m_eventData->displaySpinWithVideoPositive, Mode::EveryTime); }
void AdjustTracker::ClickSpinVideoPositive() { Send(m_eventData->clickSpinVideoPositive, Mode::EveryTime); }
void AdjustTracker::DisplayRevive() { Send(m_eventData->displayRevive, Mode::EveryTime); }
void AdjustTracker::DisplayReviveWithVideo() { Send(m_eventData->displayReviveWithVideo, Mode::EveryTime); }
void AdjustTracker::ClickReviveVideo() { Send(m_eventData->clickReviveVideo, Mode::EveryTime); }
void AdjustTracker::TrackReviveWithCoinWithin24() { Send(m_eventData->reviveWithCoinWithin24, Mode::OnceEver); }
void AdjustTracker::TrackReviveWithCoin() { Send(m_eventData->reviveWithCoin, Mode::OnceADay); }
void AdjustTracker::ClickRetryInLose() { Send(m_eventData->clickRetryInLose, Mode::EveryTime); }
void AdjustTracker::ClickLoseVideo() { Send(m_eventData->clickLoseVideo, Mode::EveryTime); }
void AdjustTracker::DisplayLevelStart() { Send(m_eventData->displayLevelStart, Mode::EveryTime); }
void AdjustTracker::DisplayLevelStartWithVideo() { Send(m_eventData->displayLevelStartWithVideo, Mode::EveryTime); }
void AdjustTracker::ClickLevelStartVideo() { Send(m_eventData->clickLevelStartVideo, Mode::EveryTime); }
void AdjustTracker::DisplayAdd3BubbleInGame() { Send(m_eventData->displayAdd3BubbleInGame, Mode::EveryTime); }
void AdjustTracker::ClickAdd3BubbleInGame() { Send(m_eventData->clickAdd3BubbleInGame, Mode::EveryTime); }
void AdjustTracker::DisplayAdd5BubbleVideoOnStart() { Send(m_eventData->displayAdd5BubbleVideoOnStart, Mode::EveryTime); }
void AdjustTracker::ClickAdd5BubbleVideoOnStart() { Send(m_eventData->clickAdd5BubbleVideoOnStart, Mode::EveryTime); }
void AdjustTracker::DisplayOpenChestWithDoubleVideo() { Send(m_eventData->displayOpenChestWithDoubleVideo, Mode::EveryTime); }
void AdjustTracker::ClickOpenChestWithDoubleVideo() { Send(m_eventData->clickOpenChestWithDoubleVideo, Mode::EveryTime); }
void AdjustTracker::DisplayWinWithVideo() { Send(m_eventData->displayWinWithVideo, Mode::EveryTime); }
void AdjustTracker::ClickWinVideo() { Send(m_eventData->clickWinVideo, Mode::EveryTime); }
void AdjustTracker::PiggyBankIsFull() { Send(m_eventData->piggyBankIsFull, Mode::EveryTime); }
void AdjustTracker::BuyFullPiggyBank() { Send(m_eventData->buyFullPiggyBank, Mode::EveryTime); }
void AdjustTracker::CanBuyPiggyBankOnce() { Send(m_eventData->canBuyPiggyBankOnce, Mode::EveryTime); }
void AdjustTracker::BuyFiveBubbleOnReviveOnce() { Send(m_eventData->buyFiveBubbleOnReviveOnce, Mode::EveryTime); }
void AdjustTracker::ClickLevelMapNavigationStart() { Send(m_eventData->clickLevelMapNavigationStart, Mode::EveryTime); }
void AdjustTracker::ClickLevelMapNavigationEvent() { Send(m_eventData->clickLevelMapNavigationEvent, Mode::EveryTime); }
void AdjustTracker::ClickLevelMapNavigationShop() { Send(m_eventData->clickLevelMapNavigationShop, Mode::EveryTime); }
void AdjustTracker::ClickLevelMapNavigationEpisode() { Send(m_eventData->clickLevelMapNavigationEpisode, Mode::EveryTime); }
void AdjustTracker::ClickLevelMapNavigationRank() { Send(m_eventData->clickLevelMapNavigationRank, Mode::EveryTime); }
void AdjustTracker::ExitGameWithCoinsless() { Send(m_eventData->exitGameWithCoinsless, Mode::EveryTime); }
void AdjustTracker::DisplayPromotionPackPositive() { Send(m_eventData->displayPromotionPackPositive, Mode::EveryTime); }
// Has its own token and mark, and does not send the every-time token of
// DisplayPromotionPackPositive; a caller that wants both calls both.
void AdjustTracker::DisplayPromotionPackPositiveOnce() { Send(m_eventData->displayPromotionPackPositiveOnce, Mode::OnceEver); }
void AdjustTracker::DisplayRandomBoosterWithVideo() { Send(m_eventData->displayRandomBoosterWithVideo, Mode::EveryTime); }
void AdjustTracker::ClickRandomBoosterWithVideo() { Send(m_eventData->clickRandomBoosterWithVideo, Mode::EveryTime); }
void AdjustTracker::PlayWithInfinitePropsUnlockState() { Send(m_eventData->playWithInfinitePropsIsUnlockedState, Mode::OnceADay); }
void AdjustTracker::IceAgeTreasureStartActivityWithVideo() { Send(m_eventData->iceAgeTreasureStartActivityWithVideo, Mode::EveryTime); }
void AdjustTracker::IceAgeTreasureStartActivityWithCoin() { Send(m_eventData->iceAgeTreasureStartActivityWithCoin, Mode::EveryTime); }
void AdjustTracker::IceAgeTreasureLose() { Send(m_eventData->iceAgeTreasureLose, Mode::EveryTime); }
void AdjustTracker::TrackWatchVideoOrUseCoinSpinWithin24() { Send(m_eventData->watchVideoOrUseCoinSpinWithin24, Mode::OnceEver); }
void AdjustTracker::TrackBuyInGameBoosterWithCoinWithin24() { Send(m_eventData->buyInGameBoosterWithCoinWithin24, Mode::OnceEver); }
void AdjustTracker::TrackBuyInGameBoosterWithCoinToday() { Send(m_eventData->buyInGameBoosterWithCoin, Mode::OnceADay); }
void AdjustTracker::TrackStartValentinesTreasure() { Send(m_eventData->startValentinesTreasure, Mode::EveryTime); }

void AdjustTracker::TrackEnterLevel(int levelIndex) {
    // `levelIndex` counts from zero and the table from one, so index 0 looks for the entry with
    // levelName 1. Each level token goes out once ever, so replaying a level sends nothing more.
    SendFirstWith(m_eventData->enterLevel, &AdjustData::LevelTrack::levelName, levelIndex + 1, Mode::OnceEver);
}

void AdjustTracker::TrackFinishLevel(int levelIndex) {
    SendFirstWith(m_eventData->finishLevel, &AdjustData::LevelTrack::levelName, levelIndex + 1, Mode::OnceEver);
}

void AdjustTracker::TrackWatchInterstitial(int count) {
    const auto& tokens = m_eventData->watchInterstitialAD;
    // `count` is used directly as a zero-based position, so 0 picks the first token. Both ends are
    // checked because operator[] does not check them, and the size is cast to int so that a
    // negative count is not compared as a huge unsigned number.
    if (count < 0 || count >= int(tokens.size())) return;
    Send(tokens[count], Mode::EveryTime);
}

void AdjustTracker::TrackWatchVideoToday(int count) {
    if (count < 1) return;
    const auto& tokens = m_eventData->watchVideo;
    // Here the count starts at one, unlike in TrackWatchInterstitial: the third video takes
    // tokens[2]. Past the end of the list only the token below can still go out.
    if (count - 1 < int(tokens.size())) Send(tokens[count - 1], Mode::OnceADay);
    // Applies from the tenth video on. Count 10 can send both its own token and this one; at 11
    // the mark for today already blocks this one.
    if (count > 9) Send(m_eventData->watchVideoMoreThan10, Mode::OnceADay);
}

void AdjustTracker::TrackWatchVideoWithin24(int count) {
    // Looks the count up by the stored value rather than by position, so the table may have gaps
    // and any order.
    SendFirstWith(m_eventData->watchVideoWithin24, &AdjustData::ValueData::value, count, Mode::OnceEver);
    if (count > 9) Send(m_eventData->watchVideoMoreThan10Within24, Mode::OnceEver);
}

void AdjustTracker::DisplayFreeReward() {
    // Two separate tokens: the first marks that this player has ever seen the reward, the second
    // counts each display. Neither send depends on the result of the other.
    Send(m_eventData->displayFreeReward_once, Mode::OnceEver);
    Send(m_eventData->displayFreeReward, Mode::EveryTime);
}

void AdjustTracker::UnlockInfinitePropsLevel(int level) {
    const auto& tokens = m_eventData->unlockInfinitePropsLevel;
    if (tokens.empty()) return;
    // Levels are squeezed into the first three positions and then into the list's real length.
    // Level 1 gives 0 and level 5 gives 2, or 1 when only two tokens exist; level 0 also gives 0.
    // The empty list has to be ruled out first, as it would make the index -1.
    const int index = std::min(std::clamp(level - 1, 0, 2), int(tokens.size()) - 1);
    Send(tokens[index], Mode::EveryTime);
}

void AdjustTracker::EnterFirstLevelTime(float time) {
    // The comparison is strict and in the table's own unit, without the conversion to minutes:
    // with thresholds 60 and 120, a time of 90 sends the first, and exactly 60 sends nothing. All
    // entries are checked, so their order does not matter.
    SendReached(m_eventData->enterFirstLevelTimes,
                [time](const AdjustData::EnterFirstLevelTime& e) { return time > e.time; }, false, Mode::OnceEver);
}

void AdjustTracker::TrackClickShopProduct(const std::string& productId) {
    if (auto* entry = FirstWith(m_eventData->shopProducts, &AdjustData::ShopProduct::productId, productId))
        Send(entry->eventNameForClick, Mode::EveryTime);
}

void AdjustTracker::PurchaseShopProduct(const std::string& productId) {
    auto* entry = FirstWith(m_eventData->shopProducts, &AdjustData::ShopProduct::productId, productId);
    // The general purchase token follows only when the product is known and its own purchase token
    // was sent, so a product with an empty token reports neither.
    if (entry && Send(entry->eventNameForPurchase, Mode::EveryTime)) TrackPurchaseAnyShopProduct(false);
}

// The flag chooses between two different tokens, not just between two modes. PurchaseShopProduct
// passes false, so the daily token needs a call of its own.
void AdjustTracker::TrackPurchaseAnyShopProduct(bool onlyToday) {
    if (onlyToday) Send(m_eventData->iapSuccessInOneDay, Mode::OnceADay);
    else Send(m_eventData->iapSuccess, Mode::EveryTime);
}

void AdjustTracker::TrackIapCount(int count) {
    SendFirstWith(m_eventData->iapPurchaseCounts, &AdjustData::IapPurchaseCount::count, count, Mode::OnceEver);
}

void AdjustTracker::TrackIapMoney(float currentMoney) {
    // Sends each sum reached so far, which catches up on steps skipped by one large purchase. With
    // sums 5, 10 and 20, a total of 12 sends 5 and 10, and a later 25 sends only 20.
    SendReached(m_eventData->iapMoneySums,
                [currentMoney](const AdjustData::IapMoneySum& e) { return currentMoney >= float(e.count); }, false,
                Mode::OnceEver);
}

void AdjustTracker::TrackSingleDayOnlineTimeForNewPlayer(float time) {
    // Walks the whole list even after a miss, so these entries may stand in any order, unlike
    // those of the online-time methods below.
    SendOnlineTimes(m_eventData->singleDayOnlineTimesForNewPlayer, time, false, Mode::OnceADay);
}

void AdjustTracker::TrackOnlineTimeToday(float time) {
    // Stops at the first threshold not reached, so the entries must ascend. Repeated calls with a
    // growing time are fine, as each token is marked for the day.
    SendOnlineTimes(m_eventData->singleDayOnlineTimes, time, true, Mode::OnceADay);
}

void AdjustTracker::TrackLevelModeSingleDayOnlineTime(float time) {
    SendOnlineTimes(m_eventData->levelModeOnlineTimes, time, true, Mode::OnceADay);
}

void AdjustTracker::TrackOnlineTimeWith24Hours(float time) {
    // Marked for ever rather than for the day, so a time that starts again from zero does not send
    // the same steps twice.
    SendOnlineTimes(m_eventData->onlineTimesWithin24Hours, time, true, Mode::OnceEver);
}

void AdjustTracker::TrackOnlineTimeWith48Hours(float time) {
    SendOnlineTimes(m_eventData->onlineTimesWithin48Hours, time, true, Mode::OnceEver);
}

void AdjustTracker::TrackPlayDays(int playDays) {
    SendFirstWith(m_eventData->playDays, &AdjustData::PlayDays::days, playDays, Mode::OnceEver);
}

void AdjustTracker::IceAgeTreasureClickIcon() {
    Send(m_eventData->iceAgeTreasureClickIcon, Mode::EveryTime);
    Send(m_eventData->iceAgeTreasureClickIconOnce, Mode::OnceEver);
}

void AdjustTracker::IceAgeTreasureStartFirstActivityDaily() {
    Send(m_eventData->iceAgeTreasureStartFirstActivityDaily, Mode::EveryTime);
    Send(m_eventData->iceAgeTreasureStartFirstActivityDailyOnce, Mode::OnceEver);
}

void AdjustTracker::IceAgeTreasureLevelUp(int level) {
    // No mark is kept, so reporting the same level twice sends its token twice.
    SendFirstWith(m_eventData->iceAgeTreasureLevels, &AdjustData::IceAgeTreasureLevel::level, level, Mode::EveryTime);
}

void AdjustTracker::IceAgeTreasureCollectReward() {
    Send(m_eventData->iceAgeTreasureCollectReward, Mode::EveryTime);
    Send(m_eventData->iceAgeTreasureCollectRewardOnce, Mode::OnceEver);
}

void AdjustTracker::TrackPassLevel(int passCount) {
    // Uses a different table and a daily mark, so the same pass count can be sent again on another
    // day; TrackPassLevelWithin24 sends each of its tokens once ever.
    SendFirstWith(m_eventData->passLevels, &AdjustData::ValueData::value, passCount, Mode::OnceADay);
}

void AdjustTracker::TrackPassLevelWithin24(int passCount) {
    SendFirstWith(m_eventData->passLevelsWithin24, &AdjustData::ValueData::value, passCount, Mode::OnceEver);
}

void AdjustTracker::TrackUseInGameBoosterWithin24(int count) {
    SendFirstWith(m_eventData->useInGameBoosterWithin24, &AdjustData::ValueData::value, count, Mode::OnceEver);
    // Starts at the sixth use, alongside the token for exactly 6 if the table has one. Later uses
    // reach this line again and are stopped by the mark.
    if (count > 5) Send(m_eventData->useInGameBoosterMoreThan6Within24, Mode::OnceEver);
}

void AdjustTracker::TrackUseInGameBoosterToday(int count) {
    SendFirstWith(m_eventData->useInGameBooster, &AdjustData::ValueData::value, count, Mode::OnceADay);
    if (count > 5) Send(m_eventData->useInGameBoosterMoreThan6, Mode::OnceADay);
}

void AdjustTracker::TrackCompleteValentinesTreasureMilestone(int milestoneIndex) {
    // The index is compared as given, without the plus one that TrackEnterLevel applies, so the
    // table's values must use the caller's numbering.
    SendFirstWith(m_eventData->completeValentinesTreasureMilestones, &AdjustData::ValueData::value,
                  milestoneIndex, Mode::EveryTime);
}

}  // namespace Morvu
