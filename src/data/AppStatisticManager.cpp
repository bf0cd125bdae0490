/*
 * Counts what the player does and reports the new values to the attribution tracker. Awake binds
 * the statistics of the player record, clears the daily counters on a new calendar date and counts
 * the launch; the event methods then raise the counters, and Update adds online time in steps.
 * Awake has to run first, because the event methods use m_statisticData without a null check. The
 * first-day counters and one-time flags change only while IsWithin24 holds.
 */
#include "data/AppStatisticManager.h"

#include <cmath>

#include "data/AdjustTracker.h"
#include "engine/core/Time.h"

namespace Morvu {
namespace {
// Compares calendar fields, not elapsed time: 23:59 and 00:01 are two minutes apart yet fall on
// different days.
bool SameCalendarDate(const Engine::LocalTime& a, const Engine::LocalTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

AdjustTracker& Tracker() { return AdjustTracker::Instance(); }
}  // namespace

void AppStatisticManager::Awake() {
    Singleton<AppStatisticManager>::Awake();
    // A duplicate must leave before it touches the record, or one start of the game would count as
    // two launches.
    if (isDuplicate()) return;
    GameStorage::Data& record = GameStorage::GetData();
    const Engine::DateTime now = Engine::DateTime::Now();
    bool newDay = true;
    // A stored date of 0 means none has been saved yet, which counts as a new day.
    if (record.playDate != 0 &&
        SameCalendarDate(Engine::DateTime::FromBinary(record.playDate).Local(), now.Local()))
        newDay = false;
    // Overwritten only after the comparison above; the other way round, every start would look
    // like the same day.
    record.playDate = now.ToBinary();
    // The record and this object share one data block, so later changes reach the record without
    // being copied back.
    if (!record.appStatisticData) record.appStatisticData = GameStorage::AppStatisticData::Create();
    m_statisticData = record.appStatisticData;
    if (!record.promotionData) record.promotionData = GameStorage::PromotionData::Create();
    m_promotionData = record.promotionData;
    if (newDay) {
        m_statisticData->onlineTimeToday = 0.0f;
        m_statisticData->watchVideoToday = 0;
        m_statisticData->passLevelToday = 0;
        m_statisticData->useInGameBoosterToday = 0;
    }
    // The installation date comes first because UpdatePlayDays measures from it.
    UpdateInstallationDate();
    UpdateLaunchCount();
    UpdatePlayDays();
    m_lastTickTime = Engine::Time::unscaledTime();
}

void AppStatisticManager::Update() { Tick(); }

int AppStatisticManager::GetLaunchCount() const { return m_statisticData ? m_statisticData->appLaunchCount : 0; }

// Awake has already raised the count, so the first run reads 1; before Awake the count is 0 and
// this is false.
bool AppStatisticManager::IsNewPlayer() const { return GetLaunchCount() == 1; }

void AppStatisticManager::UpdateInstallationDate() {
    const Engine::DateTime now = Engine::DateTime::Now();
    if (m_statisticData->appInstallDate == 0) m_statisticData->appInstallDate = now.ToBinary();
    Engine::DateTime install = Engine::DateTime::FromBinary(m_statisticData->appInstallDate);
    // An install date in the future, as after the clock was set back, is pulled to now. Otherwise
    // the hours since install would be negative and pass as the first day until the clock caught
    // up.
    if (install > now) {
        install = now;
        m_statisticData->appInstallDate = now.ToBinary();
    }
    m_installationDate = install;
}

void AppStatisticManager::UpdateLaunchCount() { m_statisticData->appLaunchCount += 1; }

void AppStatisticManager::UpdatePlayDays() {
    // Midnight to midnight; a day across a clock change is 23 or 25 hours long, hence the rounding.
    const double days = Engine::DateTime::Now().Date().SecondsSince(m_installationDate.Date()) / 86400.0;
    // Install at 23:00 and play at 01:00 the next night gives 1, though only two hours passed. A
    // 23-hour day is 0.958 and rounds to 1, where truncation would give 0.
    m_playDays = std::max(0, static_cast<int>(std::lround(days)));
}

double AppStatisticManager::HoursSinceInstall() const {
    return Engine::DateTime::Now().SecondsSince(m_installationDate) / 3600.0;
}

bool AppStatisticManager::IsWithin24() const { return HoursSinceInstall() <= kFirstDayHours; }

void AppStatisticManager::UpdateOnlineTime(float deltaTime) {
    m_statisticData->onlineTime += deltaTime;
    m_statisticData->onlineTimeToday += deltaTime;
    // The window is tested once per step, at its end, and the step is not split: 5 seconds ending
    // just past hour 24 add nothing to the 24-hour total but 5 to the 48-hour one.
    const double hours = HoursSinceInstall();
    if (hours <= kFirstDayHours) m_statisticData->onlineTimeWithin24h += deltaTime;
    if (hours <= kFirstTwoDaysHours) m_statisticData->onlineTimeWithin48h += deltaTime;
}

void AppStatisticManager::Tick() {
    const float now = Engine::Time::unscaledTime();
    const float d = now - m_lastTickTime;
    // Returning without moving m_lastTickTime lets short frames add up; the step that passes the
    // limit is credited whole, such as 5.01 seconds.
    if (d < kOnlineTimeStep) return;
    m_lastTickTime = now;
    UpdateOnlineTime(d);
}

void AppStatisticManager::OnDayChanged() { m_statisticData->onlineTimeToday = 0.0f; }

void AppStatisticManager::TrackOnLoseFocus() { TrackOnlineTimeToday(); }

void AppStatisticManager::TrackOnlineTimeToday() {
    Tracker().TrackOnlineTimeToday(m_statisticData->onlineTimeToday);
    Tracker().TrackOnlineTimeWith24Hours(m_statisticData->onlineTimeWithin24h);
    Tracker().TrackOnlineTimeWith48Hours(m_statisticData->onlineTimeWithin48h);
}

void AppStatisticManager::SetDontRemindAgainForPromotion(bool set) {
    m_promotionData->dontRemindAgainForPromotionIsCheck = set;
}

bool AppStatisticManager::IsDontRemindAgainForPromotionChecked() const {
    return m_promotionData->dontRemindAgainForPromotionIsCheck;
}

void AppStatisticManager::OnPassLevel(const std::string&, bool) {
    m_statisticData->passLevelToday += 1;
    Tracker().TrackPassLevel(m_statisticData->passLevelToday);
    if (IsWithin24()) {
        m_statisticData->passLevelWithin24h += 1;
        Tracker().TrackPassLevelWithin24(m_statisticData->passLevelWithin24h);
    }
}

void AppStatisticManager::OnClickWatchRewardVideo(const std::string&) {
    if (IsWithin24()) {
        if (!m_statisticData->watchVideoOrUseCoinSpinWithin24) {
            // OnSpin sets the same flag, so the first video or coin spin of the first day sends
            // this event and later ones do not.
            m_statisticData->watchVideoOrUseCoinSpinWithin24 = true;
            Tracker().TrackWatchVideoOrUseCoinSpinWithin24();
        }
        m_statisticData->watchVideoWithin24 += 1;
        Tracker().TrackWatchVideoWithin24(m_statisticData->watchVideoWithin24);
    }
    m_statisticData->watchVideoToday += 1;
    Tracker().TrackWatchVideoToday(m_statisticData->watchVideoToday);
}

void AppStatisticManager::OnSpin(ConsumeSourceType sourceType) {
    if (sourceType == ConsumeSourceType::Coin && IsWithin24() && !m_statisticData->watchVideoOrUseCoinSpinWithin24) {
        m_statisticData->watchVideoOrUseCoinSpinWithin24 = true;
        Tracker().TrackWatchVideoOrUseCoinSpinWithin24();
    }
    if (sourceType == ConsumeSourceType::Coin || sourceType == ConsumeSourceType::Video)
        Tracker().TrackSpinWithCoinOrVideo();
}

void AppStatisticManager::OnUseBooster() {
    if (IsWithin24()) {
        m_statisticData->useInGameBoosterWithin24 += 1;
        Tracker().TrackUseInGameBoosterWithin24(m_statisticData->useInGameBoosterWithin24);
    }
    m_statisticData->useInGameBoosterToday += 1;
    Tracker().TrackUseInGameBoosterToday(m_statisticData->useInGameBoosterToday);
}

void AppStatisticManager::OnBuyBooster() {
    // The flag is kept in the player's data, so the first-day event goes out once even across
    // restarts, while the event below is sent on each call.
    if (IsWithin24() && !m_statisticData->buyInGameBoosterWithCoinWithin24) {
        m_statisticData->buyInGameBoosterWithCoinWithin24 = true;
        Tracker().TrackBuyInGameBoosterWithCoinWithin24();
    }
    Tracker().TrackBuyInGameBoosterWithCoinToday();
}

void AppStatisticManager::OnReviveWithCoin() {
    if (IsWithin24() && !m_statisticData->reviveWithCoinWithin24) {
        m_statisticData->reviveWithCoinWithin24 = true;
        Tracker().TrackReviveWithCoinWithin24();
    }
    Tracker().TrackReviveWithCoin();
}

void AppStatisticManager::OnCheckIn() {
    if (IsWithin24() && !m_statisticData->checkInWithin24) {
        m_statisticData->checkInWithin24 = true;
        Tracker().TrackCheckInWithin24();
    }
    Tracker().TrackCheckIn();
}

}  // namespace Morvu
