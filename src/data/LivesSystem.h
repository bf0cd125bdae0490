#pragma once
// The game system that keeps the player's lives: at most five, one regained every five minutes while
// below five, a stock of unlimited-lives seconds during which the lives stay full, and an
// unlimited-for-ever switch. The start turns the switch on, so lives are unlimited in every run; the
// finite mode runs after the debug reset until the next start.
#include <string>

#include "data/GameSystem.h"
#include "engine/core/Event.h"

namespace Morvu {

class GameItem;

class LivesSystem : public GameSystem<LivesSystem> {
public:
    static constexpr const char* kUnlimitedLivesTime = "unlimitedLivesTime";
    static constexpr const char* kUnlimitedLives = "unlimitedLives";
    /// The amount that means unlimited for ever in rewards and texts.
    static constexpr int kUmlimitedLivesNumber = 999999999;
    static constexpr int kLivesFullCount = 5;
    static constexpr int kLivesRecoveryTimeInSeconds = 300;

    int GetLivesCount() const;
    bool IsLivesFull() const { return GetLivesCount() >= kLivesFullCount; }
    bool IsUnlimitedLives() const { return m_unlimitedLivesForever || m_unlimitedTime > 0.0f; }
    bool IsUnlimitedLivesForever() const { return m_unlimitedLivesForever; }

    void SetLivesFull();
    /// Grants lives (a count may pass five) and starts a countdown while still below five.
    void AddLives(int count);
    void TriggerAutoRecoveryLives();
    /// Takes one life unless lives are unlimited.
    void DecreaseLives();
    void SetUnlimitedLivesForever();
    void AddUnlimitedTime(float seconds);
    /// Regains every life due after `offlineTimeInSeconds` in the background, in one step.
    void UpdateOfflineTime(float offlineTimeInSeconds);
    /// Turns the for-ever switch off, empties the lives and starts the countdown.
    void ResetLivesForDebug();

    /// "Unlimited", the whole days as "{0}D", or the whole hours as "{0}H".
    static std::string GetUnlimitedLivesFormatString(int seconds);

    void OnTick(float deltaTime) override;

    /// The Lives item (its count is the number of lives) and the UnlimitedLivesTime item (unlimited
    /// seconds waiting to be taken over); taken from the player's inventory when not set.
    GameItem* m_livesItem = nullptr;
    GameItem* m_unlimitedLivesItem = nullptr;
    /// Seconds until the next life; 0 when no countdown runs.
    float m_nextLivesRecoveryTime = 0.0f;
    float m_unlimitedTime = 0.0f;
    bool m_unlimitedLivesForever = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void OnCollectSaveData();
    void TickAutoRecoverTime(float deltaTime);
    void TakeItemsFromInventory();
    void ChangeLives(int delta);

    Engine::Subscription m_collectSaveData;
};

}  // namespace Morvu
