// The application object on the game's own boot scene: the start order, the bounded waits, the frame
// drive, the save gating and the offline stamp, on a manual clock and a set local clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameSceneManager.h"
#include "core/UILoading.h"
#include "data/CoinSystem.h"
#include "data/DataTestFixture.h"
#include "data/GameSystem.h"
#include "data/GameSystemManager.h"
#include "data/MorvuFirebase.h"
#include "data/NetworkHelper.h"
#include "data/RewardVideoHelper.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/Application.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Input.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/kernel/World.h"
#include "engine/platform/Preferences.h"
#include "shell/App.h"
#include "shell/AppScene.h"
#include "shell/EntryScene.h"
#include "shell/EntrySceneManager.h"
#include "shell/LastOnlineTimeStampSystem.h"

namespace Morvu {
namespace {

using Engine::DateTime;
using Engine::LocalClock;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Runtime;

/// A game system that writes down what the application object hands it.
class ProbeSystem : public GameSystem<ProbeSystem> {
public:
    // Adding up the time as well as the calls lets a test tell scaled from unscaled time.
    void OnTick(float deltaTime) override {
        ++ticks;
        tickTime += deltaTime;
    }
    // Each handover is appended, so a test can check how often it happened as well as how long it
    // was.
    void OnRestoreOfflineTime(float seconds) override { handedOver.push_back(seconds); }
    void OnLevelLoaded() override {
        // The base class still gets the call; the probe only notes the frame in addition.
        GameSystem<ProbeSystem>::OnLevelLoaded();
        levelLoadedAtFrame = Engine::Time::frameCount();
    }
    int ticks = 0;
    float tickTime = 0.0f;
    // -1 means the call has not come yet, as no frame has that number.
    int levelLoadedAtFrame = -1;
    std::vector<float> handedOver;
};

class AppTest : public Testing::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // The local clock stands still at this moment until a test advances it, so offline times
        // come out as exact sums.
        LocalClock::Set(DateTime::FromLocal(2024, 3, 1, 12, 0, 0));
        NetworkHelper::SetReachability(NetworkHelper::Reachability::ReachableViaLocalAreaNetwork);
        // Saves are counted through the event that collects the save data, so a save that is
        // skipped before this event does not count.
        m_saveListener = GameSystemManager::s_onCollectSaveDataEvent.Add([this] { ++m_saves; });
    }
    // The listener captures this fixture, so it has to be removed before the fixture goes. The
    // clock and the scene registry are shared by the whole process and would leak into the next
    // test.
    void TearDown() override {
        GameSystemManager::s_onCollectSaveDataEvent.Remove(m_saveListener);
        LocalClock::UseSystemClock();
        Engine::SceneManager::ClearRegistry();
        DataTest::TearDown();
    }

    /// Builds the boot scene as the game does; the probe system stands beside the game's systems.
    App* Boot() {
        // The scene has to be registered before it can be loaded by name.
        AppScene::Register();
        Engine::SceneManager::LoadSceneImmediate(App::kSceneName);
        m_probe = Engine::GameObject::Create("Probe")->AddComponent<ProbeSystem>();
        // The boot scene is unloaded during the start-up, and without this the probe would go with
        // it and leave m_probe dangling.
        Engine::DontDestroyOnLoad(m_probe->gameObject());
        return App::Instance();
    }
    /// A new process on the same data folder, started and run until the start-up is through.
    App* RestartAndBoot() {
        Restart();
        // The id is stored again after a restart, because TearDown removes the listener by the id
        // held here.
        m_saveListener = GameSystemManager::s_onCollectSaveDataEvent.Add([this] { ++m_saves; });
        App* app = Boot();
        RunUntilReady();
        Runtime::Frame();  // the frame drive's first frame after the start-up
        return app;
    }
    // A failed ASSERT in a helper leaves just the helper, so the calling test goes on. The limit
    // keeps a start-up that never ends from hanging the run.
    void RunUntilReady() { ASSERT_TRUE(Runtime::RunUntil([] { return EntryScene::s_readyToGo; }, 2000)); }
    void RunUntilInit() {
        ASSERT_TRUE(Runtime::RunUntil([] { return App::Instance() && App::Instance()->m_isInitCompleted(); }, 2000));
    }
    /// One frame in which the local clock moves on with the frame, as it does while the app runs.
    void PlayFor(float seconds) {
        // The added 0.5 rounds to the nearest whole frame before the cast cuts off the fraction;
        // one second gives 60 frames.
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the frame, so the systems see the new time in the same frame.
            LocalClock::Advance(1.0 / 60.0);
            Runtime::Frame();
        }
    }
    static void Send(Engine::InputEventType type) {
        // The event is only queued here; the frame that follows delivers it. Each Send therefore
        // takes a frame of its own, which matters because unforced saves are limited to one a
        // frame.
        Engine::Input::Inject({type});
        Runtime::Frame();
    }
    static int IndexOf(const std::vector<std::string>& lines, const std::string& line) {
        auto it = std::find(lines.begin(), lines.end(), line);
        // A missing line gives -1, which can never be greater than the position before it, so the
        // order check fails on it.
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }

    ProbeSystem* m_probe = nullptr;
    int m_saves = 0;
    Engine::ListenerId m_saveListener = 0;
};

TEST_F(AppTest, StartsInOrderAndDrivesTheSystemsOnlyOnceInitialised) {
    LogCapture log;
    App* app = Boot();
    ASSERT_NE(app, nullptr);
    // The scene is loaded at once, but the initialisation needs frames to run, so it cannot be
    // through yet.
    EXPECT_FALSE(app->m_isInitCompleted());
    Runtime::Frame();
    EXPECT_EQ(Engine::Application::targetFrameRate(), App::kTargetFrameRate);

    RunUntilInit();
    const int initFrame = Engine::Time::frameCount();
    EXPECT_EQ(m_probe->ticks, 0) << "no tick before the initialisation";
    EXPECT_EQ(m_probe->levelLoadedAtFrame, initFrame) << "the systems hear of the levels in the same step";
    // With the time scale at 0 scaled time stands still. Six frames at 60 a second must still add
    // up to 0.1 s in the probe.
    Engine::Time::setTimeScale(0.0f);
    Runtime::RunFrames(6);
    EXPECT_EQ(m_probe->ticks, 6);
    EXPECT_NEAR(m_probe->tickTime, 0.1f, 1e-5f) << "ticks run on unscaled time";
    Engine::Time::setTimeScale(1.0f);

    RunUntilReady();
    EXPECT_TRUE(Engine::SceneManager::IsSceneLoaded(EntrySceneManager::kSceneName));
    EXPECT_FALSE(Engine::SceneManager::IsSceneLoaded(App::kSceneName)) << "the boot scene is unloaded";
    // The same pointer as before the unload shows that the application object was kept, not built
    // anew.
    EXPECT_EQ(App::Instance(), app) << "its objects stay";
    EXPECT_NE(GameSceneManager::Instance(), nullptr);
    EXPECT_NE(UILoading::Instance(), nullptr);
    EXPECT_FALSE(UILoading::Instance()->IsShow());
    EXPECT_EQ(app->m_startupObject, nullptr);

    const auto lines = log.Messages(LogLevel::Info);
    // Other lines may stand between these; only their relative order is checked. The frame number
    // in the fourth is part of the text, so a start-up that takes a frame more or less fails here.
    const std::vector<std::string> order = {"App scene is loaded: True", "Can revive with IAP: False",
                                            "Init Firebase success", "Show entry scene, frameCount:4",
                                            "Setup coinsys, enableJoinCoinToPlayTest:True"};
    // Starting at -1 lets the first line be at index 0.
    int previous = -1;
    for (const std::string& line : order) {
        const int at = IndexOf(lines, line);
        EXPECT_GT(at, previous) << line;
        previous = at;
    }
    EXPECT_TRUE(log.ContainsFragment("Destroy startup objects frameCount:"));
    EXPECT_TRUE(log.ContainsFragment("mvProfile: Setup coin system completed, time used:00:00:00."));
    EXPECT_TRUE(log.Messages(LogLevel::Exception).empty()) << "nothing timed out";
}

// The first five fields set up the start-up, the rest say what must come of it. The waiting time
// has to be at least the lower bound and below the upper one.
struct WaitCase {
    const char* what;
    bool analyticsAnswers;
    bool newPlayer;
    bool network;
    bool coinSystemOn;
    float readyAfterAtLeast;  // seconds of start-up waiting
    float readyBefore;
    std::vector<std::string> exceptions;
    const char* coinLog;  // null: no coin log at all
    int value;            // the coin-to-play-later value at the end; -2: none set
};

// Takes the whole fixture over and adds the rows.
class AppWaitTest : public AppTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(AppWaitTest, TheBoundedWaitsEndTheStartUp) {
    const WaitCase& c = GetParam();
    if (!c.newPlayer) {
        // A returning player is made by running a full first start and then restarting on the data
        // it left behind.
        RestartAndBoot();  // a first launch
        Restart();
    }
    // Both switches are set before Boot, so the start-up meets them from its first frame.
    if (!c.network) NetworkHelper::SetReachability(NetworkHelper::Reachability::NotReachable);
    if (!c.analyticsAnswers) MorvuFirebase::isInitializing = true;  // started, never ends
    LogCapture log;
    Boot();
    CoinSystem* coins = CoinSystem::Instance();
    ASSERT_NE(coins, nullptr);
    // The coin system exists only once the scene is built, and no frame has run since, so the
    // switch is in place before the start-up reads it.
    coins->m_isCoinSystemEnabled = c.coinSystemOn;
    // A returning player may have a value from the first start. For -2 the row therefore asks that
    // this state is unchanged, not that it is unset.
    const bool wasSet = coins->IsEnableCoinToPlayLaterInited();
    RunUntilInit();
    // The wait is measured from the end of the initialisation, on unscaled time, so the frames
    // before it do not count.
    const float initAt = Engine::Time::unscaledTime();
    RunUntilReady();
    const float waited = Engine::Time::unscaledTime() - initAt;
    EXPECT_GE(waited, c.readyAfterAtLeast) << c.what;
    EXPECT_LT(waited, c.readyBefore) << c.what;
    // The whole list is compared, so an extra, missing or reordered timeout fails the row.
    EXPECT_EQ(log.Messages(LogLevel::Exception), c.exceptions) << c.what;
    if (c.coinLog) {
        EXPECT_TRUE(log.Contains(LogLevel::Info, c.coinLog)) << c.what;
    } else {
        EXPECT_FALSE(log.ContainsFragment("Setup coinsys")) << c.what;
        EXPECT_FALSE(log.ContainsFragment("Setup coin system completed")) << c.what;
    }
    if (c.value == -2) {
        EXPECT_EQ(coins->IsEnableCoinToPlayLaterInited(), wasSet) << c.what << ": no value set";
    } else {
        EXPECT_TRUE(coins->IsEnableCoinToPlayLaterInited()) << c.what;
        EXPECT_EQ(coins->m_data->enableCoinToPlayLaterValue, c.value) << c.what;
    }
}

// The second row adds both waits, 3 + 4 = 7 s; the half second up to its upper bound leaves room
// for the frames in between. Without a network the 4 s wait drops out and 3 s remain. Test names
// may hold only letters, digits and underscores, so the rows are named by index and the sentence
// goes into the failure messages.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppWaitTest,
    ::testing::Values(
        WaitCase{"everything answers", true, true, true, true, 0.0f, 0.5f, {}, "Setup coinsys, enableJoinCoinToPlayTest:True", -1},
        WaitCase{"silent analytics: 3 s, then the wanted test waits 4 s for a setting that never comes",
                 false, true, true, true, 7.0f, 7.5f,
                 {"Wait for analytics timeout!", "Setup coin system timeout!"}, "Setup coinsys, enableJoinCoinToPlayTest:True", 0},
        WaitCase{"a first launch with no network sets 0 at once", true, true, false, true, 0.0f, 0.5f, {},
                 "Setup coinsys, enableJoinCoinToPlayTest:False", 0},
        WaitCase{"silent analytics without network waits only the 3 s", false, true, false, true, 3.0f, 3.5f,
                 {"Wait for analytics timeout!"}, "Setup coinsys, enableJoinCoinToPlayTest:False", 0},
        WaitCase{"a returning player skips the test", true, false, true, true, 0.0f, 0.5f, {},
                 "Setup coinsys, enableJoinCoinToPlayTest:False", -2},
        WaitCase{"the coin system switched off writes no log and no value", true, true, true, false, 0.0f, 0.5f, {},
                 nullptr, -2}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(AppTest, PauseFocusAndQuitSaveOnlyAfterTheInitialisation) {
    Boot();
    Runtime::Frame();
    // Counting starts afresh, so nothing from before this point is mistaken for a save by the
    // events below.
    m_saves = 0;
    LogCapture log;
    Send(Engine::InputEventType::Pause);
    Send(Engine::InputEventType::FocusLost);
    // The quit is broadcast directly, without ending the run, so the same application object can
    // go on to the second half.
    Engine::World::BroadcastQuit();
    EXPECT_EQ(m_saves, 0) << "nothing saved before the initialisation";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "OnApplicationPause: True"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "OnApplicationFocus: False"));

    RunUntilReady();
    m_saves = 0;
    Send(Engine::InputEventType::Pause);
    EXPECT_EQ(m_saves, 1);
    Send(Engine::InputEventType::Resume);
    Send(Engine::InputEventType::FocusGained);
    EXPECT_EQ(m_saves, 1) << "resuming and regaining focus do nothing else";
    Send(Engine::InputEventType::FocusLost);
    EXPECT_EQ(m_saves, 2);
    // The focus loss has already used this frame's save. A new frame is needed, or the save on
    // quitting would be skipped.
    Runtime::Frame();
    Engine::World::BroadcastQuit();
    EXPECT_EQ(m_saves, 3);
}

TEST_F(AppTest, ASecondUnforcedSaveInOneFrameIsSkippedAndAForcedOneIsNot) {
    App* app = Boot();
    RunUntilReady();
    Runtime::Frame();
    m_saves = 0;
    LogCapture log;
    // Both events are queued before one frame, so they arrive together. Send would give each a
    // frame of its own and both would save.
    Engine::Input::Inject({Engine::InputEventType::Pause});
    Engine::Input::Inject({Engine::InputEventType::Pause});
    Runtime::Frame();
    EXPECT_EQ(m_saves, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Skip CollectAndSaveData"));
    // The frame number has not moved on since the frame above, so this is still the same frame;
    // only the force flag lets the save through.
    app->CollectAndSaveData(true);
    EXPECT_EQ(m_saves, 2) << "a forced save in the same frame still saves";
}

TEST_F(AppTest, SceneSwitchesAndRewardedVideosSaveAlsoDuringTheStartUp) {
    Boot();
    ASSERT_FALSE(App::Instance()->m_isInitCompleted());
    Runtime::Frame();
    m_saves = 0;
    // Unlike pause, focus and quit, this event saves without waiting for the initialisation.
    GameSceneManager::s_onSceneTransitionEvent.Invoke();
    EXPECT_EQ(m_saves, 1);
    // A new frame lifts the limit of one save a frame, so the video click can save again.
    Runtime::Frame();
    RewardVideoHelper::s_onClickRewardVideoEvent.Invoke("main");
    EXPECT_EQ(m_saves, 2);
    // No frame has passed since the click, so the limit holds across the two events and not for
    // each on its own.
    GameSceneManager::s_onSceneTransitionEvent.Invoke();
    EXPECT_EQ(m_saves, 2) << "once a frame";
}

TEST_F(AppTest, QuittingSavesWhatTheNextStartReadsBack) {
    Boot();
    RunUntilReady();
    // The test does not save the preferences itself; the value can be read after the restart only
    // if quitting writes it out.
    Engine::Preferences::SetString("probe", "kept");
    Engine::Application::Quit();
    Runtime::Frame();  // the quit is handed out at the end of the frame
    Restart();
    EXPECT_EQ(Engine::Preferences::GetString("probe"), "kept");
    EXPECT_TRUE(Engine::Preferences::HasKey(LastOnlineTimeStampSystem::kOnlineTimeStamp));
}

TEST_F(AppTest, TheDebugVersionNeedsFourPartsAndTheSetting) {
    EXPECT_TRUE(App::IsFourPartVersion("1.2.3.4"));
    EXPECT_FALSE(App::IsFourPartVersion("1.2.3"));
    EXPECT_FALSE(App::IsFourPartVersion("1.2.3.4.5"));
    // A version with four parts is not enough while the setting is off.
    Engine::Application::setVersion("1.2.3.4");
    EXPECT_FALSE(App::IsDebugVersion()) << "the setting is off by default";
    Engine::Application::setVersion("1.0.0");
    EXPECT_FALSE(App::IsDebugVersion());
    EXPECT_TRUE(App::IsHighEndDevice());
}

// The offline stamp.

TEST_F(AppTest, TheFirstRunHasNoOfflineTimeAndWritesTheStamp) {
    LogCapture log;
    Boot();
    RunUntilReady();
    EXPECT_TRUE(Engine::Preferences::HasKey(LastOnlineTimeStampSystem::kOnlineTimeStamp));
    // With no earlier stamp there is nothing to measure from, so no handover is made, not even one
    // of zero.
    EXPECT_TRUE(m_probe->handedOver.empty());
    EXPECT_FALSE(log.ContainsFragment("RestoreOfflineTime"));
}

TEST_F(AppTest, TimeAwayIsHandedOverOnceAfterTheInitialisation) {
    Boot();
    RunUntilReady();
    PlayFor(1.0f);
    // The broadcast makes the application stamp the time, which is where the ten minutes begin.
    Engine::World::BroadcastQuit();
    Runtime::Frame();
    LocalClock::Advance(600.0);  // ten minutes without the app
    Restart();
    m_saveListener = GameSystemManager::s_onCollectSaveDataEvent.Add([this] { ++m_saves; });
    LogCapture log;
    Boot();
    Runtime::Frame();
    // At this point the time is only held by the stamp system. It must wait there, because the
    // other systems take no calls before the initialisation is complete.
    ASSERT_NEAR(App::Instance()->m_lastOnlineTimeStampSystem->m_offlineTime, 600.0f, 0.02f)
        << "gathered at the first frame";
    RunUntilInit();
    EXPECT_TRUE(m_probe->handedOver.empty());
    Runtime::Frame();
    EXPECT_EQ(m_probe->handedOver.size(), 1u) << "handed over in the first frame after the initialisation";
    ASSERT_FALSE(m_probe->handedOver.empty());
    EXPECT_NEAR(m_probe->handedOver[0], 600.0f, 0.02f);
    // The held time is cleared when it is handed over, which is what keeps the ten frames below
    // from handing it over again.
    EXPECT_EQ(App::Instance()->m_lastOnlineTimeStampSystem->m_offlineTime, 0.0f);
    EXPECT_TRUE(log.ContainsFragment("RestoreOfflineTime 600"));
    Runtime::RunFrames(10);
    EXPECT_EQ(m_probe->handedOver.size(), 1u);
}

TEST_F(AppTest, TheLastSessionsPlayTimeIsNotCountedAtTheNextStart) {
    Boot();
    RunUntilReady();
    // If the stamp were still the one from the start, the next session would count 120 + 30 = 150
    // s instead of 30.
    PlayFor(120.0f);  // two minutes of play, with no pause
    Engine::Application::Quit();
    Runtime::Frame();
    LocalClock::Advance(30.0);
    RestartAndBoot();
    ASSERT_EQ(m_probe->handedOver.size(), 1u);
    EXPECT_NEAR(m_probe->handedOver[0], 30.0f, 0.05f) << "only the time since the quit";
}

TEST_F(AppTest, TheFirstPauseStampsSoForegroundPlayIsNotCountedAtResume) {
    Boot();
    RunUntilReady();
    PlayFor(60.0f);
    LastOnlineTimeStampSystem* stamp = App::Instance()->m_lastOnlineTimeStampSystem.get();
    // No pause has happened yet, so the state must change at the first one for the stamp to be
    // taken.
    ASSERT_EQ(stamp->m_state, LastOnlineTimeStampSystem::State::None);
    Send(Engine::InputEventType::Pause);
    EXPECT_EQ(stamp->m_state, LastOnlineTimeStampSystem::State::Pause);
    // No frame runs during this jump, so nothing refreshes the stamp. With the stamp from the
    // start the result would be 60 + 50 = 110 s.
    LocalClock::Advance(50.0);  // fifty seconds in the background, frames stopped
    Send(Engine::InputEventType::Resume);
    // One more frame, so that the time gathered at the resume has been handed over when it is
    // checked.
    Runtime::Frame();
    ASSERT_EQ(m_probe->handedOver.size(), 1u);
    EXPECT_NEAR(m_probe->handedOver[0], 50.0f, 0.05f) << "not the minute played before the pause";

    // The first resume has ended the pause, so this one has no stretch of time to count.
    Send(Engine::InputEventType::Resume);  // a second resume in a row
    Runtime::Frame();
    EXPECT_EQ(m_probe->handedOver.size(), 1u);
}

TEST_F(AppTest, ABackgroundThatKeepsTheFramesGoingIsNotCountedTwice) {
    Boot();
    RunUntilReady();
    Send(Engine::InputEventType::Pause);
    // The clock and the frames move together here, unlike a jump of the clock alone. The systems
    // have already lived through these 40 s in their ticks, so the resume must add nothing.
    PlayFor(40.0f);  // minimised, but the frames and the ticks go on
    Send(Engine::InputEventType::Resume);
    Runtime::Frame();
    EXPECT_TRUE(m_probe->handedOver.empty());
}

TEST_F(AppTest, FocusLossStampsToo) {
    Boot();
    RunUntilReady();
    PlayFor(30.0f);
    Send(Engine::InputEventType::FocusLost);
    // No quit is sent, so the stamp from the focus loss is the last one on disk. The 30 s played
    // before it must not show up in the result.
    Restart();  // the process ends without a quit after losing focus
    LocalClock::Advance(20.0);
    m_saveListener = GameSystemManager::s_onCollectSaveDataEvent.Add([this] { ++m_saves; });
    Boot();
    RunUntilReady();
    Runtime::Frame();
    ASSERT_EQ(m_probe->handedOver.size(), 1u);
    EXPECT_NEAR(m_probe->handedOver[0], 20.0f, 0.05f);
}

TEST_F(AppTest, AClockMovedBackGivesNoOfflineTimeAndAnEarlierStamp) {
    Boot();
    RunUntilReady();
    Engine::World::BroadcastQuit();
    Runtime::Frame();
    const std::string before = Engine::Preferences::GetString(LastOnlineTimeStampSystem::kOnlineTimeStamp);
    // The stored stamp is now an hour in the future. The difference is negative and must be
    // dropped, not handed over.
    LocalClock::Advance(-3600.0);
    RestartAndBoot();
    EXPECT_TRUE(m_probe->handedOver.empty());
    const std::string after = Engine::Preferences::GetString(LastOnlineTimeStampSystem::kOnlineTimeStamp);
    // The stamp is stored as the text of a 64-bit number. Both are turned back into times, since
    // comparing the texts would go by digits and not by value. The new stamp replaces the later
    // one, so later starts measure from the corrected clock.
    EXPECT_LT(DateTime::FromBinary(std::stoll(after)), DateTime::FromBinary(std::stoll(before)));
}

TEST_F(AppTest, AnUnreadableStampCountsAsNow) {
    // The texts cover no number at all, a number with letters after it, and one too large for 64
    // bits. Each has to be turned down as a whole; taking the 12 from the third would give a time
    // far in the past.
    for (const char* text : {"", "soon", "12abc", "99999999999999999999999"}) {
        Engine::Preferences::SetString(LastOnlineTimeStampSystem::kOnlineTimeStamp, text);
        // No quit happens in this test, so the text has to be written out by hand before the
        // restart.
        Engine::Preferences::Save();
        Restart();
        // The stamp system runs alone here, without the application object, so nothing else can
        // take or clear its offline time.
        auto* stamp = Engine::GameObject::Create("Stamp")->AddComponent<LastOnlineTimeStampSystem>();
        // Exact equality works because the local clock is set by hand and does not move between
        // the two calls.
        EXPECT_EQ(stamp->GetLastOnlineTimeStamp(), DateTime::Now()) << text;
        Runtime::Frame();
        EXPECT_EQ(stamp->m_offlineTime, 0.0f) << text;
    }
}

}  // namespace
}  // namespace Morvu
