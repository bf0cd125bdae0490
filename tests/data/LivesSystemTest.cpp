/*
 * Runs a LivesSystem component over a two-item inventory and checks the life count, recovery
 * countdown and unlimited time after ticks, offline spans, grants and restarts. Start leaves lives
 * unlimited for ever, so tests of the finite mode go through StartFinite, which resets that and
 * then sets its own numbers. Time arrives through GameSystemManager or directly through
 * UpdateOfflineTime, and the two follow different recovery rules. Results are read from the item
 * members, the component's fields and the player's save.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataSave2.h"
#include "data/GameItem.h"
#include "data/GameResourceHelper.h"
#include "data/GameSystemManager.h"
#include "data/Inventory.h"
#include "data/LivesSystem.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "DataTestFixture.h"

namespace Morvu {
namespace {

using Name = GameItemName::Name;

/// A lives system over an inventory of its own with the Lives and UnlimitedLivesTime items, started.
class LivesSystemTest : public Testing::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // The inventory gets pointers to the member items, so a value set through it can be read
        // back from m_lives and m_unlimited.
        m_inventory = std::make_unique<Inventory>(std::vector<GameItem*>{&m_lives, &m_unlimited});
    }
    void TearDown() override {
        // The runtime shuts down while the inventory still exists; the base fixture is torn down
        // last.
        Engine::Runtime::Shutdown();
        m_inventory.reset();
        DataTest::TearDown();
    }
    LivesSystem* Start() {
        system = Engine::GameObject::Create("Lives")->AddComponent<LivesSystem>();
        system->m_livesItem = &m_lives;
        system->m_unlimitedLivesItem = &m_unlimited;
        // The items must be assigned before this frame, since the start that runs in it logs an
        // error when there is no Lives item.
        Engine::Runtime::Frame();
        return system;
    }
    /// Started, then reset to the finite mode with `count` lives and `countdown` seconds to the next.
    LivesSystem* StartFinite(int count, float countdown) {
        Start();
        system->ResetLivesForDebug();
        // Both values are set after the reset, which itself leaves 0 lives and a 300 s countdown.
        m_inventory->SetGameItemValue(Name::Lives, count);
        system->m_nextLivesRecoveryTime = countdown;
        return system;
    }
    // Many short ticks are not the same as one long one: a single tick regains at most one life,
    // however many seconds it carries.
    static void Tick(float seconds, int times = 1) {
        for (int i = 0; i < times; ++i) GameSystemManager::Instance().OnTick(seconds);
    }
    int Lives() const { return m_lives.value; }
    static DataSave2& Store() { return GameResourceHelper::GetPlayerDataSave(); }

    GameItem m_lives{Name::Lives, ""};
    GameItem m_unlimited{Name::UnlimitedLivesTime, ""};
    std::unique_ptr<Inventory> m_inventory;
    LivesSystem* system = nullptr;
};

TEST_F(LivesSystemTest, TheStartMakesLivesUnlimitedForEver) {
    // The stored 120 s are loaded even though the start turns on the permanent mode; the first
    // tick then clears them and fills 3 lives to 5.
    Store().SetValue<float>(LivesSystem::kUnlimitedLivesTime, 120.0f);
    m_inventory->SetGameItemValue(Name::Lives, 3);
    Start();
    EXPECT_TRUE(system->IsUnlimitedLives());
    EXPECT_TRUE(system->IsUnlimitedLivesForever());
    EXPECT_EQ(system->m_unlimitedTime, 120.0f) << "read from the store at the start";
    system->DecreaseLives();
    EXPECT_EQ(Lives(), 3);
    Tick(0.016f);
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(system->m_unlimitedTime, 0.0f);
    GameSystemManager::Instance().CollectAndSaveData(true);
    EXPECT_EQ(Store().GetValue<float>(LivesSystem::kUnlimitedLivesTime, -1.0f), 0.0f);
}

TEST_F(LivesSystemTest, TheDebugResetStartsTheFiniteMode) {
    Start();
    system->ResetLivesForDebug();
    EXPECT_FALSE(system->IsUnlimitedLives());
    EXPECT_EQ(Lives(), 0);
    EXPECT_EQ(system->m_nextLivesRecoveryTime, 300.0f);
    // The fallback is true, so the check passes only if false was really stored.
    EXPECT_FALSE(Store().GetValue<bool>(LivesSystem::kUnlimitedLives, true));
    EXPECT_TRUE(m_inventory->m_isDirty);
}

struct TickCase {
    const char* what;
    int count;
    float countdown;
    float tick;
    int ticks;
    int livesAfter;
    float countdownAfter;
};

TEST_F(LivesSystemTest, FiniteLivesOverTicks) {
    // A countdown of 0 means none is running: the first tick sets it to 300 without using its own
    // second, hence 301 ticks for the last life. 1499 ticks are four periods plus 299 s, leaving 4
    // lives and 1 s. The 1000 s tick gives one life and drops the rest.
    const std::vector<TickCase> cases = {
        {"the first tick only starts the countdown", 4, 0, 1, 1, 4, 300},
        {"300 s of ticks fill the last life", 4, 0, 1, 301, 5, 0},
        {"one life every 300 s", 0, 300, 1, 1499, 4, 1},
        {"from none to full", 0, 300, 1, 1500, 5, 0},
        {"a long tick regains one life only", 2, 300, 1000, 1, 3, 300},
        {"half a countdown", 3, 300, 0.5f, 300, 3, 150},
        {"full lives run no countdown", 5, 120, 1, 1, 5, 0},
        {"more than full stays so", 7, 0, 1, 5, 7, 0},
    };
    for (const auto& c : cases) {
        Restart();
        StartFinite(c.count, c.countdown);
        Tick(c.tick, c.ticks);
        EXPECT_EQ(Lives(), c.livesAfter) << c.what;
        EXPECT_FLOAT_EQ(system->m_nextLivesRecoveryTime, c.countdownAfter) << c.what;
    }
}

TEST_F(LivesSystemTest, BackgroundTimeArrivesWithTheNextTick) {
    StartFinite(2, 300);
    // The restored time is only held here. The next tick spends it like one long tick, so 1000 s
    // give one life and a new 300 s countdown.
    GameSystemManager::Instance().OnRestoreOfflineTime(1000.0f);
    EXPECT_EQ(Lives(), 2);
    Tick(0.016f);
    EXPECT_EQ(Lives(), 3);
    EXPECT_EQ(system->m_nextLivesRecoveryTime, 300.0f);
    Tick(0.016f);
    EXPECT_EQ(Lives(), 3) << "the background time was used once";
}

struct OfflineCase {
    const char* what;
    int count;
    float countdown;
    float unlimited;
    float offline;
    int livesAfter;
    float countdownAfter;
    float unlimitedAfter;
};

TEST_F(LivesSystemTest, OfflineCatchUpRegainsEveryLifeDue) {
    // Unlike a tick, the catch-up pays out every period. With 100 s left, lives come at 100, 400
    // and 700 s, so 2 become 5. With 250 s left, 600 s cover two lives and 50 s of the next
    // period, leaving 250. In the last row 200 s are set against the countdown of 120, so 80 s of
    // the new period are gone and 220 remain.
    const std::vector<OfflineCase> cases = {
        {"1000 s with 100 s left fill the lives", 2, 100, 0, 1000, 5, 0, 0},
        {"no countdown counts as a whole one", 2, 0, 0, 400, 3, 200, 0},
        {"two whole periods", 1, 250, 0, 600, 3, 250, 0},
        {"passing the countdown gives one", 1, 50, 0, 100, 2, 250, 0},
        {"exactly the countdown gives one", 1, 100, 0, 100, 2, 300, 0},
        {"unlimited time left keeps the lives full", 3, 120, 500, 200, 5, 0, 300},
        {"unlimited time used up, then the countdown", 3, 120, 100, 200, 4, 220, 0},
    };
    for (const auto& c : cases) {
        Restart();
        StartFinite(c.count, c.countdown);
        system->AddUnlimitedTime(c.unlimited);
        system->UpdateOfflineTime(c.offline);
        EXPECT_EQ(Lives(), c.livesAfter) << c.what;
        EXPECT_FLOAT_EQ(system->m_nextLivesRecoveryTime, c.countdownAfter) << c.what;
        EXPECT_FLOAT_EQ(system->m_unlimitedTime, c.unlimitedAfter) << c.what;
    }
}

// A tick in this mode would fill the lives to 5; the offline catch-up leaves the 2 as they are.
TEST_F(LivesSystemTest, OfflineTimeChangesNothingWhileLivesAreUnlimitedForEver) {
    Start();
    m_inventory->SetGameItemValue(Name::Lives, 2);
    system->UpdateOfflineTime(5000.0f);
    EXPECT_EQ(Lives(), 2);
    EXPECT_EQ(system->m_nextLivesRecoveryTime, 0.0f);
}

TEST_F(LivesSystemTest, UnlimitedSecondsOfTheItemAreTakenOverAtTheNextTick) {
    StartFinite(1, 300);
    m_inventory->SetGameItemValue(Name::UnlimitedLivesTime, 3600);
    m_inventory->SetGameItemTime(Name::UnlimitedLivesTime, 1800.0f);
    Tick(1.0f);
    EXPECT_EQ(m_unlimited.value, 0);
    EXPECT_EQ(m_unlimited.time, 0.0f);
    // The item's value and time are added, 3600 + 1800 = 5400, and the same tick already uses 1 s
    // of them.
    EXPECT_FLOAT_EQ(system->m_unlimitedTime, 5399.0f);
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(system->m_nextLivesRecoveryTime, 0.0f);
    EXPECT_TRUE(system->IsUnlimitedLives());
}

TEST_F(LivesSystemTest, TimedUnlimitedLivesRunOutAndTheCountdownFollows) {
    StartFinite(5, 0);
    system->AddUnlimitedTime(2.0f);
    system->DecreaseLives();
    EXPECT_EQ(Lives(), 5) << "no life is taken while lives are unlimited";
    // Two ticks of 1.5 s against 2 s end at -1. The negative rest counts as used up and is saved
    // unclamped.
    Tick(1.5f, 2);
    EXPECT_FLOAT_EQ(system->m_unlimitedTime, -1.0f) << "the last tick may leave it below 0";
    EXPECT_FALSE(system->IsUnlimitedLives());
    system->DecreaseLives();
    EXPECT_EQ(Lives(), 4);
    EXPECT_EQ(system->m_nextLivesRecoveryTime, 300.0f);
    GameSystemManager::Instance().CollectAndSaveData(true);
    EXPECT_EQ(Store().GetValue<float>(LivesSystem::kUnlimitedLivesTime, 0.0f), -1.0f);
}

// AddLives does not cap at 5: 4 + 10 gives 14, which counts as full and stops the countdown.
TEST_F(LivesSystemTest, GrantedLivesMayPassFull) {
    StartFinite(4, 200);
    system->AddLives(10);
    EXPECT_EQ(Lives(), 14);
    EXPECT_EQ(system->m_nextLivesRecoveryTime, 0.0f);
    EXPECT_TRUE(system->IsLivesFull());
}

TEST_F(LivesSystemTest, DecreasingStopsAtNoLives) {
    StartFinite(1, 0);
    system->DecreaseLives();
    // The first call took the last life and started the countdown; this one must change neither.
    system->DecreaseLives();
    EXPECT_EQ(Lives(), 0);
    EXPECT_EQ(system->m_nextLivesRecoveryTime, 300.0f);
}

TEST_F(LivesSystemTest, UnlimitedForEverIsStoredAndEndsTheTimedSeconds) {
    StartFinite(2, 100);
    system->AddUnlimitedTime(50.0f);
    system->SetUnlimitedLivesForever();
    EXPECT_TRUE(system->IsUnlimitedLivesForever());
    EXPECT_EQ(system->m_unlimitedTime, 0.0f);
    // The switch is in the store at once, without a CollectAndSaveData call.
    EXPECT_TRUE(Store().GetValue<bool>(LivesSystem::kUnlimitedLives, false));
}

TEST_F(LivesSystemTest, UnlimitedSecondsSurviveARestartThroughTheStore) {
    StartFinite(5, 0);
    system->AddUnlimitedTime(90.0f);
    // Collecting must come before Restart, as the seconds reach the new component only through the
    // store. They are checked before any tick, because a tick in the permanent mode clears them.
    GameSystemManager::Instance().CollectAndSaveData(true);
    Restart();
    Start();
    EXPECT_EQ(system->m_unlimitedTime, 90.0f);
    EXPECT_TRUE(system->IsUnlimitedLivesForever()) << "every start turns the switch on again";
}

TEST_F(LivesSystemTest, WithoutItemsTheLivesReadZeroAndTheErrorIsLogged) {
    // Start is bypassed because it would assign the items, and the capture must exist before the
    // frame that logs.
    Engine::LogCapture log;
    system = Engine::GameObject::Create("Lives")->AddComponent<LivesSystem>();
    Engine::Runtime::Frame();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "The lives system has no Lives item; the lives stay at 0"));
    system->ResetLivesForDebug();
    system->AddLives(2);
    Tick(1.0f);
    EXPECT_EQ(system->GetLivesCount(), 0);
}

TEST_F(LivesSystemTest, UnlimitedLivesTexts) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Whole units are cut off, not rounded: 86399 s are 23H, 1800 s are 0H, and days take over
    // from 86400 s.
    for (const Case& c : std::vector<Case>{{999999999, "Unlimited"},
                                           {86399, "23H"},
                                           {86400, "1D"},
                                           {3 * 86400 + 5, "3D"},
                                           {3600, "1H"},
                                           {1800, "0H"},
                                           {0, "0H"}})
        EXPECT_EQ(LivesSystem::GetUnlimitedLivesFormatString(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace Morvu
