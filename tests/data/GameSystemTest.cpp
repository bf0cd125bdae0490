#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AdjustTracker.h"
#include "data/DataSave2.h"
#include "data/GameResourceHelper.h"
#include "data/GameStorage.h"
#include "data/GameSystem.h"
#include "data/GameSystemManager.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "DataTestFixture.h"

namespace Morvu {
namespace {

using Engine::LogCapture;

// Stand-in systems that record every call the framework makes.
std::vector<std::string> g_calls;

template <typename T>
class RecordingSystem : public GameSystem<T> {
public:
    std::string tag;
    // Runs after the tick has been recorded, so a test can change the list or start another walk
    // in the middle of a tick.
    std::function<void()> onTick;

    void OnTick(float dt) override {
        // std::to_string prints six decimals, and the first four characters keep two of them:
        // 0.030000 becomes "0.03". This also hides small float rounding, as in 0.12 summed from
        // four frames. It fits values below 10.
        g_calls.push_back(tag + ".tick " + std::to_string(dt).substr(0, 4));
        if (onTick) onTick();
    }
    void OnLongTick(float dt) override { g_calls.push_back(tag + ".long " + std::to_string(dt).substr(0, 4)); }
    void OnLevelLoaded() override {
        // The base class keeps the level and offline state that the accessors below read, so it
        // has to be called as well as recorded.
        GameSystem<T>::OnLevelLoaded();
        g_calls.push_back(tag + ".levels");
    }
    void OnSave() override { g_calls.push_back(tag + ".save"); }
    void OnRestoreOfflineTime(float seconds) override {
        GameSystem<T>::OnRestoreOfflineTime(seconds);
        g_calls.push_back(tag + ".offline");
    }
    float offlineTime() const { return this->m_offlineTime; }
    bool levelLoaded() const { return this->m_isLevelLoaded; }
    // Repeats the enable step without a disable in between, which setEnabled(true) on an enabled
    // system may not do.
    void EnableAgain() { this->OnEnable(); }
};

class CoinStandIn : public RecordingSystem<CoinStandIn> {};
class LivesStandIn : public RecordingSystem<LivesStandIn> {};
class ChestStandIn : public RecordingSystem<ChestStandIn> {};

class GameSystemTest : public Testing::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // The list is global and outlives each test, so calls of an earlier test must be cleared.
        g_calls.clear();
        m_object = Engine::GameObject::Create("Systems");
    }
    template <typename T>
    T* Add(const std::string& tag) {
        T* system = m_object->AddComponent<T>();
        system->tag = tag;
        return system;
    }
    Engine::GameObject* m_object = nullptr;
};

TEST_F(GameSystemTest, SystemsJoinInEnableOrderAndLeaveWhenDisabled) {
    auto* coin = Add<CoinStandIn>("coin");
    auto* lives = Add<LivesStandIn>("lives");
    auto* chest = Add<ChestStandIn>("chest");
    EXPECT_EQ(CoinStandIn::Instance(), coin);
    EXPECT_EQ(GameSystem<>::s_instanceList, (std::vector<GameSystem<>*>{coin, lives, chest}));

    lives->setEnabled(false);
    EXPECT_EQ(GameSystem<>::s_instanceList, (std::vector<GameSystem<>*>{coin, chest}));
    // A system that is enabled again joins at the end and does not get its old place back: coin,
    // lives, chest becomes coin, chest, lives.
    lives->setEnabled(true);
    EXPECT_EQ(GameSystem<>::s_instanceList, (std::vector<GameSystem<>*>{coin, chest, lives}));

    // Immediate destruction is needed because the checks follow without a frame in between.
    Engine::DestroyImmediate(m_object);
    EXPECT_TRUE(GameSystem<>::s_instanceList.empty());
    EXPECT_EQ(CoinStandIn::Instance(), nullptr);
}

TEST_F(GameSystemTest, LongTickEveryFourthFrameAtThirtyMilliseconds) {
    Add<CoinStandIn>("coin");
    // The frame times add up to 0.03, 0.06, 0.09 and 0.12, and the long tick comes on the fourth
    // frame with the whole sum. The sum then starts again, so eight frames give two long ticks.
    for (int frame = 0; frame < 8; ++frame) GameSystemManager::Instance().OnTick(0.03f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"coin.tick 0.03", "coin.tick 0.03", "coin.tick 0.03",
                                                 "coin.tick 0.03", "coin.long 0.12", "coin.tick 0.03",
                                                 "coin.tick 0.03", "coin.tick 0.03", "coin.tick 0.03",
                                                 "coin.long 0.12"}));
}

TEST_F(GameSystemTest, LongTickFollowsEachSystemsTick) {
    Add<CoinStandIn>("coin");
    Add<LivesStandIn>("lives");
    // A frame of 0.2 s is enough for a long tick by itself. The second system gets one too, so the
    // summed time may not be cleared until the whole walk is done.
    GameSystemManager::Instance().OnTick(0.2f);
    GameSystemManager::Instance().OnTick(0.2f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"coin.tick 0.20", "coin.long 0.20", "lives.tick 0.20",
                                                 "lives.long 0.20", "coin.tick 0.20", "coin.long 0.20",
                                                 "lives.tick 0.20", "lives.long 0.20"}));
    EXPECT_EQ(GameSystemManager::Instance().m_longTickDeltaTime, 0.0f);
}

TEST_F(GameSystemTest, SystemEnabledTwiceIsTickedTwice) {
    auto* coin = Add<CoinStandIn>("coin");
    // Enabling adds an entry without looking for an existing one, so the system stands in the list
    // twice.
    coin->EnableAgain();
    GameSystemManager::Instance().OnTick(0.01f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"coin.tick 0.01", "coin.tick 0.01"}));
}

TEST_F(GameSystemTest, OfflineTimeAndLevelLoadReachEverySystem) {
    auto* coin = Add<CoinStandIn>("coin");
    auto* lives = Add<LivesStandIn>("lives");
    GameSystemManager::Instance().OnRestoreOfflineTime(30.0f);
    GameSystemManager::Instance().OnRestoreOfflineTime(12.5f);
    GameSystemManager::Instance().OnLevelLoaded();
    // Repeated restores add up: 30 + 12.5 = 42.5. These values are exact in a float, so comparing
    // for equality works.
    EXPECT_EQ(coin->offlineTime(), 42.5f);
    EXPECT_EQ(lives->offlineTime(), 42.5f);
    EXPECT_TRUE(coin->levelLoaded());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"coin.offline", "lives.offline", "coin.offline", "lives.offline",
                                                 "coin.levels", "lives.levels"}));
}

TEST_F(GameSystemTest, SystemDisabledDuringAWalkIsNotCalledAfterwards) {
    auto* coin = Add<CoinStandIn>("coin");
    auto* lives = Add<LivesStandIn>("lives");
    // Changes the list from inside the walk. The manager must skip the system that has just left
    // and must not reach the one that has just joined until the next walk.
    coin->onTick = [&] {
        lives->setEnabled(false);
        Add<ChestStandIn>("chest");
    };
    GameSystemManager::Instance().OnTick(0.01f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"coin.tick 0.01"})) << "the chest joined after the walk began";
    // Without this the second tick would add another chest.
    coin->onTick = nullptr;
    GameSystemManager::Instance().OnTick(0.01f);
    EXPECT_EQ(g_calls.back(), "chest.tick 0.01");
}

TEST_F(GameSystemTest, WalkStartedFromAWalkedCallLeavesTheOuterWalkIntact) {
    auto* coin = Add<CoinStandIn>("coin");
    Add<LivesStandIn>("lives");
    // Starts a save walk while the tick walk stands at coin. The outer walk must keep its own
    // position, or lives would miss its tick.
    coin->onTick = [] { GameSystemManager::Instance().OnSave(); };
    GameSystemManager::Instance().OnTick(0.01f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"coin.tick 0.01", "coin.save", "lives.save", "lives.tick 0.01"}));
}

TEST_F(GameSystemTest, SaveRunsTheStoresInOrderOncePerFrame) {
    Add<CoinStandIn>("coin");
    Add<LivesStandIn>("lives");
    // The event is raised after the systems have saved and before the player data is written, so a
    // value set here is part of the same save. The check after Restart() depends on that order.
    Engine::Subscription collect(GameSystemManager::s_onCollectSaveDataEvent, [] {
        g_calls.push_back("collect");
        GameResourceHelper::GetPlayerDataSave().SetValue("unlimitedLivesTime", 90.0f);
    });
    GameStorage::GetData().iapCount = 2;
    AdjustTracker::Instance().SendEvent("firstTimeLaunchGame", true, false);
    // Moves to a new frame, so that the unforced save cannot be skipped because of an earlier one.
    Engine::Runtime::Frame();
    GameSystemManager::Instance().CollectAndSaveData(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"coin.save", "lives.save", "collect"}));
    EXPECT_EQ(ReadFile(DataFile("Morvu_adjust/Event_default")), R"({"eventList":["firstTimeLaunchGame"]})")
        << "the attribution marks are saved";
    EXPECT_FALSE(Engine::Preferences::IsDirty()) << "the preference store is flushed";

    Restart();
    EXPECT_EQ(GameResourceHelper::GetPlayerDataSave().GetValue("unlimitedLivesTime", 0.0f), 90.0f);
    EXPECT_EQ(GameStorage::GetData().iapCount, 2);
}

TEST_F(GameSystemTest, SecondSaveInAFrameIsSkippedUnlessForced) {
    Add<CoinStandIn>("coin");
    Engine::Runtime::Frame();
    GameSystemManager::Instance().CollectAndSaveData(false);
    // Capturing starts after the first save, so the exact comparison sees only the messages of the
    // second.
    LogCapture log;
    GameSystemManager::Instance().CollectAndSaveData(false);
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Skip CollectAndSaveData"}));
    GameSystemManager::Instance().CollectAndSaveData(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"coin.save", "coin.save"}));
    Engine::Runtime::Frame();
    GameSystemManager::Instance().CollectAndSaveData(false);
    // Two entries come from the earlier frame, the normal save and the forced one; the third shows
    // that a new frame lifts the skip.
    EXPECT_EQ(g_calls.size(), 3u);
}

}  // namespace
}  // namespace Morvu
