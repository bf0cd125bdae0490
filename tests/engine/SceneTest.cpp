/*
 * Checks loading, unloading and switching scenes, keeping objects across an unload, and shutdown.
 * The fixture registers two scene builders, and tracer hooks, the end of Level's build and
 * active-scene changes all go into one trace, so their order can be compared. Asynchronous loads
 * and unloads finish when a frame is run, so tests look at the state right after the call and
 * again after Runtime::Frame. Several clear the trace after their preparation to leave just the
 * step under test.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/Routine.h"
#include "engine/kernel/Scene.h"
#include "engine/kernel/World.h"
#include "tests/engine/EngineFixture.h"

using namespace Engine;
using namespace EngineTests;

namespace {

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Objects a builder creates land in the scene being built, even while another scene is
        // active.
        SceneManager::Register("Boot", [this](Scene&) {
            GameObject* keeper = GameObject::Create("keeper");
            keeper->AddComponent<Tracer>(&m_trace, "keeper");
            GameObject::Create("plain");
        });
        SceneManager::Register("Level", [this](Scene&) {
            GameObject* root = GameObject::Create("level root");
            root->AddComponent<Tracer>(&m_trace, "level");
            GameObject::Create("level child", &root->transform())->AddComponent<Tracer>(&m_trace, "child");
            // Written last in the builder, so a hook that ran during the build would show up
            // before it.
            m_trace.push_back("built");
        });
        m_changes = SceneManager::s_activeSceneChanged.Add([this](Scene* from, Scene* to) {
            // `from` is null on the first load and also after the active scene has been unloaded.
            m_trace.push_back("active " + (from ? from->name() : std::string("none")) + " -> " +
                              (to ? to->name() : std::string("none")));
        });
    }
    void TearDown() override {
        // The event is static and its listener captures this fixture, as the builders do, so both
        // are dropped before the fixture goes away.
        SceneManager::s_activeSceneChanged.Remove(m_changes);
        SceneManager::ClearRegistry();
        EngineTest::TearDown();
    }

    ListenerId m_changes = 0;
};

TEST_F(SceneTest, AdditiveLoadCompletesOnALaterFrame) {
    SceneManager::LoadSceneImmediate("Boot");
    m_trace.clear();
    auto op = SceneManager::LoadSceneAsync("Level");
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(SceneManager::IsSceneLoading("Level"));
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Level"));
    EXPECT_TRUE(m_trace.empty());

    Runtime::Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Level"));
    // The whole scene is built before any of it wakes.
    ASSERT_GE(m_trace.size(), 5u);
    // Later hooks of the same frame may follow, so only the first five entries are compared.
    // Boot's keeper is alive too, so `built` coming first shows that the load completes before the
    // frame's updates.
    EXPECT_EQ(Trace(m_trace.begin(), m_trace.begin() + 5),
              (Trace{"built", "level.Awake", "level.OnEnable", "child.Awake", "child.OnEnable"}));
    Scene* level = SceneManager::GetSceneByName("Level");
    EXPECT_EQ(level->FindRoot("level root")->scene(), level);
    EXPECT_NE(level->FindComponent<Tracer>(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Boot");
}

TEST_F(SceneTest, RoutineWaitingForALoadGoesOnInTheFrameItCompletes) {
    class Loader : public Component {};
    auto* loader = GameObject::Create("loader")->AddComponent<Loader>();
    int doneFrame = -1;
    auto co = [&]() -> Routine {
        auto op = SceneManager::LoadSceneAsync("Level");
        auto loaded = [op] { return op->isDone; };  // owns a shared_ptr: a local, not made in the co_await
        co_await WaitUntil(loaded);
        doneFrame = Time::frameCount();
    };
    // Moves on to frame 1, so the load is requested there and the expected 2 is the very next
    // frame.
    Runtime::Frame();
    loader->StartRoutine(co());
    Runtime::RunFrames(2);
    EXPECT_EQ(doneFrame, 2);
}

TEST_F(SceneTest, UnloadTearsTheSceneDownAtTheEndOfTheFrame) {
    SceneManager::LoadSceneImmediate("Boot");
    SceneManager::LoadSceneAsync("Level");
    Runtime::Frame();
    // The Ref turns false once its object is destroyed, so the root can still be asked about after
    // the unload.
    Ref<GameObject> root(SceneManager::GetSceneByName("Level")->FindRoot("level root"));
    std::vector<std::string> unloaded;
    Subscription sub(SceneManager::s_sceneUnloaded, [&](const std::string& name) { unloaded.push_back(name); });
    m_trace.clear();

    auto op = SceneManager::UnloadSceneAsync("Level");
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone);
    // The scene cannot be found by name from the request on, so a second unload returns null
    // although the first is not done yet.
    EXPECT_EQ(SceneManager::GetSceneByName("Level"), nullptr);
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Level"), nullptr);
    Runtime::Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(root);
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Level"));
    EXPECT_EQ(unloaded, (std::vector<std::string>{"Level"}));
    // Updates may come earlier in the trace. The whole tree is disabled, parent first, before any
    // of it is destroyed.
    Trace tail(m_trace.end() - 4, m_trace.end());
    EXPECT_EQ(tail, (Trace{"level.OnDisable", "child.OnDisable", "level.OnDestroy", "child.OnDestroy"}));
}

TEST_F(SceneTest, KeptRootsSurviveTheUnloadOfTheirScene) {
    Scene* boot = SceneManager::LoadSceneImmediate("Boot");
    GameObject* keeper = boot->FindRoot("keeper");
    Ref<GameObject> plain(boot->FindRoot("plain"));
    // Moves the keeper out of Boot at once, so unloading Boot no longer reaches it.
    DontDestroyOnLoad(keeper);
    EXPECT_EQ(keeper->scene(), SceneManager::DontDestroyScene());
    SceneManager::LoadSceneAsync("Level");
    Runtime::Frame();
    m_trace.clear();

    SceneManager::UnloadSceneAsync("Boot");
    Runtime::Frame();
    EXPECT_FALSE(plain);
    EXPECT_TRUE(keeper->activeInHierarchy());
    Runtime::Frame();
    // One update in the frame of the unload and one in the next: the keeper misses none.
    EXPECT_EQ(std::count(m_trace.begin(), m_trace.end(), "keeper.Update"), 2);
    EXPECT_EQ(std::count(m_trace.begin(), m_trace.end(), "keeper.OnDestroy"), 0);
}

TEST_F(SceneTest, OnlyRootsCanBeKept) {
    LogCapture log;
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform());
    DontDestroyOnLoad(child);
    EXPECT_NE(child->scene(), SceneManager::DontDestroyScene());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "DontDestroyOnLoad only works for root GameObjects"));
}

TEST_F(SceneTest, ActiveSceneChangesAreAnnounced) {
    SceneManager::LoadSceneImmediate("Boot");
    SceneManager::LoadSceneAsync("Level");
    Runtime::Frame();
    // Boot becomes active before its keeper wakes, so this entry comes ahead of the hooks.
    EXPECT_EQ(Trace(m_trace.begin(), m_trace.begin() + 1), (Trace{"active none -> Boot"}));
    m_trace.clear();

    EXPECT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("Level")));
    EXPECT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("Level")));  // no change, no news
    EXPECT_EQ(m_trace, (Trace{"active Boot -> Level"}));
    EXPECT_EQ(GameObject::Create("new")->scene()->name(), "Level");

    m_trace.clear();
    // Boot becomes active again without a call to SetActiveScene, and the news comes after Level's
    // teardown hooks.
    SceneManager::UnloadSceneAsync("Level");
    Runtime::Frame();
    EXPECT_EQ(m_trace.back(), "active none -> Boot");  // the unloaded scene is gone by then
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Boot");
}

TEST_F(SceneTest, UnknownSceneIsAnError) {
    LogCapture log;
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'Nowhere' couldn't be loaded because it is not registered"));
}

TEST_F(SceneTest, ShutdownTearsEverySceneDownWithItsHooks) {
    Scene* boot = SceneManager::LoadSceneImmediate("Boot");
    DontDestroyOnLoad(boot->FindRoot("keeper"));
    SceneManager::LoadSceneAsync("Level");
    Runtime::Frame();
    m_trace.clear();
    Runtime::Shutdown();
    // The kept object is outside both loaded scenes, yet it must be torn down too, and exactly
    // once.
    EXPECT_EQ(std::count(m_trace.begin(), m_trace.end(), "keeper.OnDestroy"), 1);
    EXPECT_EQ(std::count(m_trace.begin(), m_trace.end(), "level.OnDestroy"), 1);
    EXPECT_EQ(World::LiveCount(), 0);
    EXPECT_EQ(Routines::RunningCount(), 0);
    // The test shut the engine down itself, so it is brought up again before the fixture's
    // tear-down.
    Runtime::Init();
}

}  // namespace
