#pragma once
// The player's usage counters (install date, launches, play days, online time, and counts of levels,
// videos, spins, boosters, revives and check-ins, today and in the first 24 hours), kept in the player
// record and handed to the attribution tracker at every change.
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "data/ConsumeSourceType.h"
#include "data/GameStorage.h"
#include "engine/core/Clock.h"

namespace Morvu {

class AppStatisticManager : public Singleton<AppStatisticManager> {
public:
    /// Online time is added in steps of at least this many seconds.
    static constexpr float kOnlineTimeStep = 5.0f;
    static constexpr double kFirstDayHours = 24.0;
    static constexpr double kFirstTwoDaysHours = 48.0;

    Engine::DateTime m_installationDate;
    int m_playDays = 0;
    std::shared_ptr<GameStorage::AppStatisticData> m_statisticData;
    float m_lastTickTime = 0.0f;
    /// Shop closings on the level map in this run; not saved.
    int shopCloseCountInLevelMap = 0;
    std::shared_ptr<GameStorage::PromotionData> m_promotionData;

    int GetLaunchCount() const;
    bool IsNewPlayer() const;
    Engine::DateTime GetInstallationDate() const { return m_installationDate; }
    int GetPlayDays() const { return m_playDays; }

    void UpdateInstallationDate();
    void UpdateLaunchCount();
    void UpdatePlayDays();
    /// The local time lies at most 24 hours after the install.
    bool IsWithin24() const;
    void UpdateOnlineTime(float deltaTime);
    void Tick();
    void OnDayChanged();
    void TrackOnLoseFocus();
    void TrackOnlineTimeToday();
    void AddShopCloseCountInLevelMap() { ++shopCloseCountInLevelMap; }
    int GetShopCloseCountInLevelMap() const { return shopCloseCountInLevelMap; }
    void SetDontRemindAgainForPromotion(bool set);
    bool IsDontRemindAgainForPromotionChecked() const;

    /// Counts a finished level, won or lost.
    void OnPassLevel(const std::string& levelName, bool isWin);
    /// Counts a rewarded video started on a page.
    void OnClickWatchRewardVideo(const std::string& page);
    void OnSpin(ConsumeSourceType sourceType);
    void OnUseBooster();
    void OnBuyBooster();
    void OnReviveWithCoin();
    void OnCheckIn();

protected:
    void Awake() override;
    void Update() override;

private:
    double HoursSinceInstall() const;
};

}  // namespace Morvu
