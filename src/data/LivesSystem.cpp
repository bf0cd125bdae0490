/*
 * Counts lives through the inventory's Lives item and refills them over time. Each OnTick passes
 * its time to TickAutoRecoverTime, which checks the for-ever switch, then the unlimited seconds,
 * then the recovery countdown, and stops at the first that applies. UpdateOfflineTime does the
 * same for a long absence in one calculation. A m_nextLivesRecoveryTime of 0 means that no
 * countdown runs, and the methods that add or take lives rely on that.
 */
#include "data/LivesSystem.h"

#include <cmath>

#include "data/DataSave2.h"
#include "data/GameItem.h"
#include "data/GameResourceHelper.h"
#include "data/GameSystemManager.h"
#include "data/Inventory.h"
#include "data/Player.h"
#include "engine/core/Log.h"

namespace Morvu {
namespace {
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerDay = 24 * kSecondsPerHour;
}  // namespace

void LivesSystem::OnEnable() {
    GameSystem<>::OnEnable();
    // Paired with the Reset in OnDisable, so the unlimited time is handed to the save only while
    // the system is enabled.
    m_collectSaveData = Engine::Subscription(GameSystemManager::s_onCollectSaveDataEvent, [this] { OnCollectSaveData(); });
}

void LivesSystem::OnDisable() {
    GameSystem<>::OnDisable();
    m_collectSaveData.Reset();
}

void LivesSystem::Start() {
    TakeItemsFromInventory();
    m_unlimitedTime = GameResourceHelper::GetPlayerDataSave().GetValue<float>(kUnlimitedLivesTime, 0.0f);
    // Set in memory only; unlike SetUnlimitedLivesForever, this writes nothing to the save.
    m_unlimitedLivesForever = true;
}

void LivesSystem::TakeItemsFromInventory() {
    Player* player = Player::Instance();
    Inventory* inventory = player ? player->m_inventory.get() : nullptr;
    if (inventory) {
        // An item that was assigned beforehand is kept; the inventory fills only the gaps.
        if (!m_livesItem) m_livesItem = inventory->GetItem(GameItemName::Name::Lives);
        if (!m_unlimitedLivesItem) m_unlimitedLivesItem = inventory->GetItem(GameItemName::Name::UnlimitedLivesTime);
    }
    if (!m_livesItem) Engine::Log::Error("The lives system has no Lives item; the lives stay at 0");
}

void LivesSystem::OnCollectSaveData() {
    GameResourceHelper::GetPlayerDataSave().SetValue<float>(kUnlimitedLivesTime, m_unlimitedTime);
}

int LivesSystem::GetLivesCount() const { return m_livesItem ? m_livesItem->value : 0; }

void LivesSystem::ChangeLives(int delta) {
    if (m_livesItem) m_livesItem->ChangeGameItemValue(delta);
}

void LivesSystem::OnTick(float deltaTime) {
    if (m_offlineTime > 0.0f) {
        deltaTime += m_offlineTime;
        // Cleared so that the offline time is counted in one tick only.
        m_offlineTime = 0.0f;
    }
    TickAutoRecoverTime(deltaTime);
}

void LivesSystem::SetLivesFull() {
    m_nextLivesRecoveryTime = 0.0f;
    const int count = GetLivesCount();
    // A count above five is left alone, so granted extra lives are not lost.
    if (count < kLivesFullCount) ChangeLives(kLivesFullCount - count);
}

void LivesSystem::AddLives(int count) {
    ChangeLives(count);
    TriggerAutoRecoveryLives();
}

void LivesSystem::TriggerAutoRecoveryLives() {
    if (GetLivesCount() < kLivesFullCount) {
        // A running countdown is kept: going from 5 to 4 lives starts 300 s, and going from 4 to 3
        // a minute later leaves 240 s.
        if (m_nextLivesRecoveryTime <= 0.0f) m_nextLivesRecoveryTime = kLivesRecoveryTimeInSeconds;
    } else {
        m_nextLivesRecoveryTime = 0.0f;
    }
}

void LivesSystem::DecreaseLives() {
    if (IsUnlimitedLives()) return;
    if (GetLivesCount() > 0) ChangeLives(-1);
    // Also runs at 0 lives, where nothing is taken but a countdown must exist.
    TriggerAutoRecoveryLives();
}

void LivesSystem::SetUnlimitedLivesForever() {
    m_unlimitedLivesForever = true;
    GameResourceHelper::GetPlayerDataSave().SetValue<bool>(kUnlimitedLives, true);
    m_unlimitedTime = 0.0f;
}

void LivesSystem::AddUnlimitedTime(float seconds) { m_unlimitedTime += seconds; }

void LivesSystem::ResetLivesForDebug() {
    m_unlimitedTime = 0.0f;
    m_unlimitedLivesForever = false;
    GameResourceHelper::GetPlayerDataSave().SetValue<bool>(kUnlimitedLives, false);
    if (m_livesItem && m_livesItem->m_inventory) m_livesItem->m_inventory->SetGameItemValue(m_livesItem, 0);
    m_nextLivesRecoveryTime = kLivesRecoveryTimeInSeconds;
}

// Unlimited seconds reach the system through the UnlimitedLivesTime item: its count, and the time that
// timed rewards add to it, are taken over at the next tick.
void LivesSystem::TickAutoRecoverTime(float deltaTime) {
    if (m_unlimitedLivesForever) {
        m_unlimitedTime = 0.0f;
        if (GetLivesCount() < kLivesFullCount) SetLivesFull();
        return;
    }
    if (m_unlimitedLivesItem) {
        if (m_unlimitedLivesItem->value > 0) {
            // The amount is read once, so exactly what is added to the unlimited time is taken off
            // the item.
            const int seconds = m_unlimitedLivesItem->value;
            m_unlimitedTime += static_cast<float>(seconds);
            m_unlimitedLivesItem->ChangeGameItemValue(-seconds);
        }
        if (m_unlimitedLivesItem->time > 0.0f) {
            const float seconds = m_unlimitedLivesItem->time;
            m_unlimitedTime += seconds;
            m_unlimitedLivesItem->ChangeGameItemTime(-seconds);
        }
    }
    if (m_unlimitedTime > 0.0f) {
        if (GetLivesCount() < kLivesFullCount) SetLivesFull();
        // May end slightly below 0, which the "> 0" tests treat as no unlimited time left.
        m_unlimitedTime -= deltaTime;
        m_nextLivesRecoveryTime = 0.0f;
        return;
    }
    if (GetLivesCount() < kLivesFullCount) {
        if (m_nextLivesRecoveryTime <= 0.0f) {
            m_nextLivesRecoveryTime = kLivesRecoveryTimeInSeconds;
            // The tick that starts a countdown does not consume any of it.
            return;
        }
        m_nextLivesRecoveryTime -= deltaTime;
        if (m_nextLivesRecoveryTime <= 0.0f) {
            m_nextLivesRecoveryTime = 0.0f;
            // AddLives starts the next 300 s itself if the count is still below five; from 4 to 5
            // the countdown stays at 0.
            AddLives(1);
        }
        return;
    }
    m_nextLivesRecoveryTime = 0.0f;
}

void LivesSystem::UpdateOfflineTime(float offlineTimeInSeconds) {
    if (m_unlimitedLivesForever) return;
    const float left = m_unlimitedTime - offlineTimeInSeconds;
    m_unlimitedTime = std::max(left, 0.0f);
    if (left > 0.0f) {
        SetLivesFull();
        return;
    }
    const float period = kLivesRecoveryTimeInSeconds;
    float next = m_nextLivesRecoveryTime > 0.0f ? m_nextLivesRecoveryTime : period;
    // With 120 s to go and 800 s away: 120 - 200 = -80 and two whole periods. The negative rest
    // means one more life fell due, so next becomes 220 and livesDue 3.
    next -= std::fmod(offlineTimeInSeconds, period);
    int livesDue = static_cast<int>(std::floor(offlineTimeInSeconds / period));
    if (next <= 0.0f) {
        next += period;
        ++livesDue;
    }
    // Must be stored before AddLives, whose TriggerAutoRecoveryLives keeps a positive countdown
    // but would replace 0 with a full period.
    m_nextLivesRecoveryTime = next;
    if (GetLivesCount() + livesDue < kLivesFullCount) AddLives(livesDue);
    else SetLivesFull();
}

std::string LivesSystem::GetUnlimitedLivesFormatString(int seconds) {
    // Tested before the division, which would turn this amount into "11574D".
    if (seconds == kUmlimitedLivesNumber) return "Unlimited";
    // Fractions are dropped: 90000 s gives "1D", 7200 s gives "2H" and 1800 s gives "0H".
    const int days = seconds / kSecondsPerDay;
    if (days >= 1) return std::to_string(days) + "D";
    return std::to_string(seconds / kSecondsPerHour) + "H";
}

}  // namespace Morvu
