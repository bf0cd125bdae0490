/*
 * Exercises how a scene manager is registered, found, switched to and destroyed, with probe scenes
 * in place of real ones. Probes and the transition listener write into one shared trace, and each
 * entry ends in the frame number, so a single comparison checks both the order of steps and the
 * frame they fall on. The fixture starts a fresh runtime per test, puts the switcher and two
 * probes on one object, and counts frames from 0. Tests then call StartScene, step the runtime by
 * hand and compare the trace with the expected timeline.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BaseGameScene.h"
#include "core/GameSceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/Runtime.h"

using namespace Engine;
using namespace Morvu;

namespace {

using Trace = std::vector<std::string>;

// Stamps an entry with the current frame: "load" written in frame 0 becomes "load@0". The expected
// traces below depend on this exact form.
std::string At(const std::string& what) { return what + "@" + std::to_string(Time::frameCount()); }

/// A scene manager whose load takes a set number of frames; it writes what it is asked into a trace.
template <typename T>
class ProbeScene : public BaseGameScene<T> {
public:
    // The trace is borrowed, not owned. It belongs to the fixture and has to outlive the probe,
    // which writes to it until it is destroyed.
    ProbeScene(Trace* trace, SceneName name, int loadFrames) : m_trace(trace), m_name(name), m_loadFrames(loadFrames) {}

    Trace* m_trace;
    SceneName m_name;
    int m_loadFrames;
    bool m_loaded = false;
    // Set by DestroyScene, which leaves m_loaded as it was. A destroyed probe therefore still
    // reports itself loaded, and tests of unloading have to look at this flag.
    bool m_unloaded = false;
    // Samples the switcher's state at the moment of showing, which a test cannot read from outside
    // because load, show and event run inside Runtime frames.
    bool m_inTransitionAtShow = false;

    SceneName m_sceneName() const override { return m_name; }
    // The context is not passed on to the load; the probe sees it in ShowScene.
    Routine LoadSceneCo(GameStartParamPtr context) override { return LoadCo(); }
    void ShowScene(GameStartParamPtr context) override {
        // The base call comes first because the tests read m_gameStartContext, which the probe
        // itself does not set.
        BaseGameScene<T>::ShowScene(context);
        m_inTransitionAtShow = GameSceneManager::Instance()->m_isInTransition();
        m_trace->push_back(At(std::string("show ") + (context ? "with parameter" : "without parameter")));
    }
    void DestroyScene() override {
        m_unloaded = true;
        m_trace->push_back(At("destroy"));
    }
    bool IsSceneIsLoaded() const override { return m_loaded; }

private:
    // Writes "load" before the loaded check, so a repeated load still leaves a trace entry but no
    // "loaded" and takes no frame. With m_loadFrames 2 and a start in frame 0 it writes "load@0",
    // suspends twice and writes "loaded@2". With 0 frames it would finish without suspending.
    Routine LoadCo() {
        m_trace->push_back(At("load"));
        if (m_loaded) co_return;
        for (int i = 0; i < m_loadFrames; ++i) co_await NextFrame();
        m_loaded = true;
        m_trace->push_back(At("loaded"));
    }
};

// A separate type per scene gives each its own BaseGameScene<T> base and so its own Instance();
// two probes of one type would compete for the same one.
class MapScene : public ProbeScene<MapScene> {
    using ProbeScene::ProbeScene;
};
class GameScene : public ProbeScene<GameScene> {
    using ProbeScene::ProbeScene;
};

class GameSceneManagerTest : public ::testing::Test {
protected:
    // Runtime::Init has to come before any object is created. The map probe is added before the
    // game probe, and the registration test relies on that order. Their load times differ, 2
    // frames against 1, so that the traces show which scene is loading.
    void SetUp() override {
        Runtime::Init();
        GameObject* boot = GameObject::Create("App");
        m_switcher = boot->AddComponent<GameSceneManager>();
        m_map = boot->AddComponent<MapScene>(&m_trace, SceneName::Level, 2);
        m_game = boot->AddComponent<GameScene>(&m_trace, SceneName::BubbleGame, 1);
        // The listener captures this fixture while the event is static, so the id is kept for
        // TearDown to remove it. It notes whether the switch still counts as running when the
        // event is raised.
        m_events = GameSceneManager::s_onSceneTransitionEvent.Add([this] {
            m_trace.push_back(At(m_switcher->m_isInTransition() ? "event in transition" : "event"));
        });
    }
    void TearDown() override {
        // Removed before the fixture goes away; otherwise the static event would keep a callback
        // into a dead object and the next test would call it.
        GameSceneManager::s_onSceneTransitionEvent.Remove(m_events);
        Runtime::Shutdown();
    }

    Trace m_trace;
    GameSceneManager* m_switcher = nullptr;
    MapScene* m_map = nullptr;
    GameScene* m_game = nullptr;
    ListenerId m_events = 0;
};

TEST_F(GameSceneManagerTest, ManagersRegisterInOrderOfCreation) {
    EXPECT_EQ(GameSceneManager::s_scenes, (std::vector<BaseGameScene<>*>{m_map, m_game}));
    EXPECT_EQ(GameSceneManager::GetScene(SceneName::Level), m_map);
    EXPECT_EQ(GameSceneManager::GetScene(SceneName::BubbleGame), m_game);
    EXPECT_EQ(MapScene::Instance(), m_map);
    EXPECT_EQ(GameScene::Instance(), m_game);
    // Registration alone makes no scene current; that takes a StartScene.
    EXPECT_EQ(m_switcher->m_currentScene(), nullptr);
}

TEST_F(GameSceneManagerTest, UnregisteredNameIsNotFound) {
    EXPECT_EQ(GameSceneManager::GetScene(SceneName::Entry), nullptr);
    EXPECT_EQ(GameSceneManager::GetScene(SceneName::None), nullptr);
}

TEST_F(GameSceneManagerTest, DestroyedManagerIsNoLongerFoundAndItsInstanceIsNull) {
    Destroy(m_game);
    // Destroy takes effect with the frame, so the lookups are checked after one has run.
    Runtime::Frame();
    EXPECT_EQ(GameSceneManager::GetScene(SceneName::BubbleGame), nullptr);
    EXPECT_EQ(GameScene::Instance(), nullptr);
    EXPECT_EQ(GameSceneManager::s_scenes, (std::vector<BaseGameScene<>*>{m_map}));
}

// Timeline for a two-frame load started in frame 0: the load begins inside StartScene itself, ends
// in frame 2, the scene is shown in that same frame, and the event follows in frame 3. The switch
// still counts as running during both show and event, and is over once the four frames have run.
TEST_F(GameSceneManagerTest, SwitchLoadsThenShowsThenRaisesTheEventAFrameLater) {
    auto param = std::make_shared<GameStartParam>();
    m_switcher->StartScene(SceneName::Level, param);
    EXPECT_TRUE(m_switcher->m_isInTransition());
    EXPECT_EQ(m_trace, (Trace{"load@0"}));
    Runtime::RunFrames(4);
    EXPECT_EQ(m_trace, (Trace{"load@0", "loaded@2", "show with parameter@2", "event in transition@3"}));
    EXPECT_FALSE(m_switcher->m_isInTransition());
    EXPECT_TRUE(m_map->m_inTransitionAtShow);
    EXPECT_EQ(m_switcher->m_currentScene(), m_map);
    EXPECT_EQ(m_map->m_gameStartContext, param);
}

TEST_F(GameSceneManagerTest, SwitchToALoadedSceneStillShowsIt) {
    m_switcher->StartScene(m_game, nullptr);
    // The one-frame load, the show and the event take frames 1 and 2, so after three frames the
    // first switch is through and the counter stands at 3.
    Runtime::RunFrames(3);
    m_trace.clear();

    m_switcher->StartScene(m_game, nullptr);
    // An already loaded scene costs no load frame, so load and show both happen inside StartScene.
    // Just the event waits for the next frame.
    EXPECT_EQ(m_trace, (Trace{"load@3", "show without parameter@3"}));
    EXPECT_TRUE(m_switcher->m_isInTransition());
    Runtime::Frame();
    EXPECT_EQ(m_trace, (Trace{"load@3", "show without parameter@3", "event in transition@4"}));
    EXPECT_FALSE(m_switcher->m_isInTransition());
    EXPECT_EQ(m_game->m_gameStartContext, nullptr);
}

TEST_F(GameSceneManagerTest, SwitchLeavesThePreviousSceneAlone) {
    m_switcher->StartScene(m_map, nullptr);
    Runtime::RunFrames(4);
    m_switcher->StartScene(m_game, nullptr);
    Runtime::RunFrames(3);
    EXPECT_FALSE(m_map->m_unloaded);
    EXPECT_TRUE(m_map->IsSceneIsLoaded());
    EXPECT_EQ(m_switcher->m_currentScene(), m_game);
}

// Unloading does not clear the current scene: m_currentScene keeps pointing at the manager, which
// still exists although its scene content is gone.
TEST_F(GameSceneManagerTest, CurrentSceneStaysWhenItsSceneIsUnloaded) {
    m_switcher->StartScene(m_game, nullptr);
    Runtime::RunFrames(3);
    GameSceneManager::DestroyScene(SceneName::BubbleGame);
    EXPECT_TRUE(m_game->m_unloaded);
    EXPECT_EQ(m_switcher->m_currentScene(), m_game);
}

TEST_F(GameSceneManagerTest, DestroySceneByNameReachesTheFirstRegisteredManager) {
    // A second manager under a name that is taken. It registers after m_game, so lookups by name
    // keep finding m_game.
    auto* second = GameObject::Create("other")->AddComponent<GameScene>(&m_trace, SceneName::BubbleGame, 0);
    GameSceneManager::DestroyScene(SceneName::BubbleGame);
    EXPECT_TRUE(m_game->m_unloaded);
    EXPECT_FALSE(second->m_unloaded);
    GameSceneManager::DestroyScene(SceneName::Entry);  // nothing registered: nothing happens
    EXPECT_EQ(GameSceneManager::GetScene(SceneName::BubbleGame), m_game);
}

// A start during a running switch is held back, not run in parallel. The map takes frames 0 to 3,
// and the waiting game scene begins its load in frame 3, right after the map's event. It loads and
// shows in frame 4 and raises its event in frame 5. After four frames the transition flag is
// therefore still set, and after six it is clear.
TEST_F(GameSceneManagerTest, AStartDuringASwitchFollowsItAndTheSwitchLastsUntilBothAreThrough) {
    m_switcher->StartScene(m_map, nullptr);
    m_switcher->StartScene(m_game, nullptr);
    EXPECT_EQ(m_trace, (Trace{"load@0"})) << "the second start must not load beside the first";
    Runtime::RunFrames(4);
    EXPECT_TRUE(m_switcher->m_isInTransition());
    Runtime::RunFrames(2);
    EXPECT_EQ(m_trace, (Trace{"load@0", "loaded@2", "show without parameter@2", "event in transition@3", "load@3", "loaded@4",
                              "show without parameter@4", "event in transition@5"}));
    EXPECT_EQ(m_switcher->m_currentScene(), m_game);
    EXPECT_FALSE(m_switcher->m_isInTransition());
}

// There is room for one waiting start. The start with `first` is replaced by the one with
// `newest`, so the trace holds a single game load and the scene receives `newest`. The replacement
// is logged. It also shows that starts by manager and by name share the same waiting place.
TEST_F(GameSceneManagerTest, OfTheStartsAskedForDuringASwitchTheNewestFollowsIt) {
    LogCapture log;
    auto first = std::make_shared<GameStartParam>();
    auto newest = std::make_shared<GameStartParam>();
    m_switcher->StartScene(m_map, nullptr);
    m_switcher->StartScene(m_game, first);
    m_switcher->StartScene(SceneName::BubbleGame, newest);
    Runtime::RunFrames(6);
    EXPECT_EQ(m_trace, (Trace{"load@0", "loaded@2", "show without parameter@2", "event in transition@3", "load@3", "loaded@4",
                              "show with parameter@4", "event in transition@5"}));
    EXPECT_EQ(m_game->m_gameStartContext, newest);
    EXPECT_EQ(m_switcher->m_currentScene(), m_game);
    EXPECT_TRUE(log.Contains("A scene start waiting for the running switch is replaced by a newer one"));
}

TEST_F(GameSceneManagerTest, NoEventWithoutListenersAndNoHarm) {
    // TearDown removes the same id again, so Remove has to accept an id that is already gone.
    GameSceneManager::s_onSceneTransitionEvent.Remove(m_events);
    m_switcher->StartScene(m_game, nullptr);
    Runtime::RunFrames(3);
    EXPECT_FALSE(m_switcher->m_isInTransition());
    EXPECT_EQ(m_trace, (Trace{"load@0", "loaded@1", "show without parameter@1"}));
}

TEST_F(GameSceneManagerTest, SwitchToAnUnregisteredSceneIsAnError) {
    LogCapture log;
    m_switcher->StartScene(SceneName::BubbleEditor, nullptr);
    EXPECT_FALSE(m_switcher->m_isInTransition());
    // The message gives the scene as its enum number, so renumbering SceneName would break this
    // check.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No scene manager is registered for scene 4"));
}

// The first switcher keeps the Instance; the later one is reported as an error and does not take
// over.
TEST_F(GameSceneManagerTest, SecondSwitcherIsADuplicate) {
    LogCapture log;
    GameObject::Create("second")->AddComponent<GameSceneManager>();
    EXPECT_EQ(GameSceneManager::Instance(), m_switcher);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Singleton Duplicate"));
}

}  // namespace
