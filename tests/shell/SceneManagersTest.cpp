#include <gtest/gtest.h>

#include "core/GameSceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "board/Board.h"
#include "board/BubbleGameStartParam.h"
#include "board/LevelMapStartContext.h"
#include "core/BubbleEditorStartContext.h"
#include "shell/BubbleSceneManager.h"
#include "shell/EntrySceneManager.h"
#include "shell/LevelSceneManager.h"
#include "tests/support/StandInScene.h"

using namespace Engine;
using namespace Morvu;
using TestSupport::RegisterStandInScene;
using TestSupport::StandInScene;

namespace {

/// Stands in for the component of the "BoardPhysics" scene.
class BoardPhysicsStandIn : public Component {
protected:
    // Publishes itself in the static slot as soon as it is created, which is how a test can tell
    // that the physics scene has loaded.
    void Awake() override { BubbleSceneManager::boardPhysicsScene = this; }
    void OnDestroy() override {
        // Clears the slot only if it still points here, so the late destruction of an old instance
        // can't wipe out a newer one.
        if (BubbleSceneManager::boardPhysicsScene == this) BubbleSceneManager::boardPhysicsScene = nullptr;
    }
};

class SceneManagersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Init();
        RegisterStandInScene(EntrySceneManager::kSceneName, &EntrySceneManager::s_entryScene, 1);
        RegisterStandInScene(LevelSceneManager::kSceneName, &LevelSceneManager::s_levelMap, 3);
        RegisterStandInScene(BubbleSceneManager::kSceneName, &BubbleSceneManager::s_bubbleGame, 2);
        // Only registered here, not loaded. The tests that need the physics scene load it
        // themselves, which leaves room for a test of the game scene without it.
        SceneManager::Register(BubbleSceneManager::kBoardPhysicsSceneName, [](Scene&) {
            GameObject::Create("BoardPhysics")->AddComponent<BoardPhysicsStandIn>();
        });
        SceneManager::Register("App", [](Scene&) {
            GameObject* app = GameObject::Create("App");
            app->AddComponent<GameSceneManager>();
            app->AddComponent<EntrySceneManager>();
            app->AddComponent<LevelSceneManager>();
            app->AddComponent<BubbleSceneManager>();
        });
        // The managers exist only after this load, so nothing may ask for an Instance() before it.
        Scene* boot = SceneManager::LoadSceneImmediate("App");
        // Keeps the managers alive when scenes are loaded and unloaded around them. Without it the
        // switcher pointer taken next could be left dangling by the very switches under test.
        DontDestroyOnLoad(boot->FindRoot("App"));
        m_switcher = GameSceneManager::Instance();
    }
    void TearDown() override {
        Runtime::Shutdown();
        SceneManager::ClearRegistry();
    }

    static StandInScene* Main(GameSceneObject* slot) { return static_cast<StandInScene*>(slot); }

    GameSceneManager* m_switcher = nullptr;
};

/// One switchable scene of the shell: its manager, its scene name and its main component's field.
struct ShellScene {
    const char* label;
    // A function and not a pointer, because the table is built before any test runs and the
    // managers are created anew in each SetUp.
    BaseGameScene<>* (*manager)();
    const char* sceneName;
    // The address of the manager's static field, not its value: the field is filled only once the
    // scene has loaded.
    GameSceneObject** slot;
    int setupFrames;
    /// A parameter of the type the scene expects (the entry scene takes none), or null.
    GameStartParamPtr (*expectedParam)();
};

const ShellScene kShellScenes[] = {
    {"Entry", [] { return static_cast<BaseGameScene<>*>(EntrySceneManager::Instance()); },
     EntrySceneManager::kSceneName, &EntrySceneManager::s_entryScene, 1, [] { return GameStartParamPtr(); }},
    {"Level", [] { return static_cast<BaseGameScene<>*>(LevelSceneManager::Instance()); },
     LevelSceneManager::kSceneName, &LevelSceneManager::s_levelMap, 3,
     [] { return GameStartParamPtr(std::make_shared<Morvu::BubbleGameNS::LevelMapStartContext>()); }},
    {"BubbleGame", [] { return static_cast<BaseGameScene<>*>(BubbleSceneManager::Instance()); },
     BubbleSceneManager::kSceneName, &BubbleSceneManager::s_bubbleGame, 2,
     [] { return GameStartParamPtr(std::make_shared<Morvu::BubbleGameNS::BubbleGameStartParam>()); }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShellScene. It makes failure messages show the label instead of the raw bytes of the struct.
void PrintTo(const ShellScene& scene, std::ostream* os) { *os << scene.label; }

class ShellSceneTest : public SceneManagersTest, public ::testing::WithParamInterface<ShellScene> {};

TEST_P(ShellSceneTest, SwitchLoadsTheSceneAndShowsItOnceItIsSetUp) {
    const ShellScene& s = GetParam();
    EXPECT_FALSE(SceneManager::IsSceneLoaded(s.sceneName));
    GameStartParamPtr expected = s.expectedParam();
    // The entry scene expects no parameter, so it is given a plain one. The scene must then be
    // shown with null while its manager still keeps the object it was given, and this is why
    // `expected` and `param` are checked apart.
    GameStartParamPtr param = expected ? expected : std::make_shared<GameStartParam>();
    m_switcher->StartScene(s.manager(), param);
    Runtime::Frame();  // the load completes
    ASSERT_TRUE(SceneManager::IsSceneLoaded(s.sceneName));
    StandInScene* main = Main(*s.slot);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->gameObject()->scene()->name(), s.sceneName);

    // Remembers the first frame in which the scene had been shown, looked at after every frame of
    // the transition. For the set-up times in the table the result is frame 3 for the entry scene
    // (2 + 1), 5 for the map (2 + 3) and 4 for the game (2 + 2).
    int shownAt = -1;
    ASSERT_TRUE(Runtime::RunUntil([&] {
        if (main->m_showCount > 0 && shownAt < 0) shownAt = Time::frameCount();
        return !m_switcher->m_isInTransition();
    }));
    // Loaded in frame 1 and set up `setupFrames` later; the switch, an older routine, sees it a frame after.
    EXPECT_EQ(shownAt, 2 + s.setupFrames);
    EXPECT_TRUE(main->m_setupWhenShown);
    // Checked after the transition is over, so a second show later in the same switch would be
    // caught as well.
    EXPECT_EQ(main->m_showCount, 1);
    EXPECT_EQ(main->m_shownWith, expected);
    EXPECT_EQ(s.manager()->m_gameStartContext, param) << "the manager keeps what it was given";
    EXPECT_EQ(m_switcher->m_currentScene(), s.manager());
}

TEST_P(ShellSceneTest, SwitchToTheLoadedSceneOnlyShowsIt) {
    const ShellScene& s = GetParam();
    m_switcher->StartScene(s.manager(), nullptr);
    Runtime::RunUntil([&] { return !m_switcher->m_isInTransition(); });
    // Taken after the first switch, so an equal count later proves that the second start loaded no
    // further copy.
    int scenes = SceneManager::sceneCount();

    // No frame is run between this start and the next check: with the scene already loaded, the
    // show happens inside the call.
    m_switcher->StartScene(s.manager(), nullptr);
    EXPECT_EQ(Main(*s.slot)->m_showCount, 2);  // the load ended at once
    Runtime::RunFrames(2);
    EXPECT_EQ(SceneManager::sceneCount(), scenes);
    EXPECT_EQ(Main(*s.slot)->m_shownWith, nullptr);
}

TEST_P(ShellSceneTest, AParameterOfAnotherTypeIsHandedOnAsNull) {
    const ShellScene& s = GetParam();
    // This type is expected by none of the three scenes. Each must be shown with null instead of a
    // wrongly cast pointer, while its manager keeps the original.
    auto other = std::make_shared<Morvu::BubbleEditorStartContext>();
    m_switcher->StartScene(s.manager(), other);
    Runtime::RunUntil([&] { return !m_switcher->m_isInTransition(); });
    EXPECT_EQ(Main(*s.slot)->m_showCount, 1);
    EXPECT_EQ(Main(*s.slot)->m_shownWith, nullptr);
    EXPECT_EQ(s.manager()->m_gameStartContext, other);
}

// Swaps the two parameter types, giving each scene one that is valid for the other. Telling a
// known type from an unknown one isn't enough here; each manager has to check for its own.
TEST_F(SceneManagersTest, TheLevelMapGetsNoGameParameterAndTheGameNoMapContext) {
    m_switcher->StartScene(SceneName::Level, std::make_shared<Morvu::BubbleGameNS::BubbleGameStartParam>());
    Runtime::RunUntil([&] { return !m_switcher->m_isInTransition(); });
    EXPECT_EQ(Main(LevelSceneManager::s_levelMap)->m_shownWith, nullptr);
    m_switcher->StartScene(SceneName::BubbleGame, std::make_shared<Morvu::BubbleGameNS::LevelMapStartContext>());
    Runtime::RunUntil([&] { return !m_switcher->m_isInTransition(); });
    EXPECT_EQ(Main(BubbleSceneManager::s_bubbleGame)->m_shownWith, nullptr);
}

TEST_F(SceneManagersTest, TheGameSceneManagerRaisesItsFrameEventWhileActive) {
    int frames = 0;
    // The event is static and the listener captures a local by reference, so it must be removed
    // before the test ends. A later frame would otherwise write to a dead variable.
    Engine::ListenerId id = BubbleSceneManager::s_updateEvent.Add([&] { ++frames; });
    Runtime::RunFrames(3);
    EXPECT_EQ(frames, 3);
    // A disabled component gets no updates, so the count has to stay at 3 through the next two
    // frames.
    BubbleSceneManager::Instance()->setEnabled(false);
    Runtime::RunFrames(2);
    EXPECT_EQ(frames, 3);
    BubbleSceneManager::s_updateEvent.Remove(id);
}

// The label becomes the suffix of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, ShellSceneTest, ::testing::ValuesIn(kShellScenes),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SceneManagersTest, EntrySceneUnloadsItselfAndTheBootObjectsStay) {
    m_switcher->StartScene(EntrySceneManager::Instance(), nullptr);
    Runtime::RunUntil([&] { return !m_switcher->m_isInTransition(); });
    EntrySceneManager* entry = EntrySceneManager::Instance();
    EXPECT_TRUE(entry->IsSceneIsLoaded());
    EXPECT_FALSE(entry->IsSceneUnloaded());

    // Only asks for the unload. The frame that follows carries it out, and the slot is null after
    // that.
    GameSceneManager::DestroyScene(SceneName::Entry);
    Runtime::Frame();
    EXPECT_FALSE(SceneManager::IsSceneLoaded(EntrySceneManager::kSceneName));
    EXPECT_EQ(EntrySceneManager::s_entryScene, nullptr);
    EXPECT_FALSE(entry->IsSceneIsLoaded());
    EXPECT_TRUE(entry->IsSceneUnloaded());
    // The switcher and the managers must outlive the scene, since they hold the state from which
    // it can be started again.
    EXPECT_EQ(GameSceneManager::Instance(), m_switcher);
    EXPECT_EQ(GameSceneManager::GetScene(SceneName::Entry), entry);

    entry->DestroyScene();  // nothing left to unload
    Runtime::Frame();
}

TEST_F(SceneManagersTest, GameSceneUnloadsItselfAndItsPhysicsScene) {
    BubbleSceneManager* game = BubbleSceneManager::Instance();
    m_switcher->StartScene(SceneName::BubbleGame, nullptr);
    SceneManager::LoadSceneAsync(BubbleSceneManager::kBoardPhysicsSceneName);  // as the game scene's set-up does
    Runtime::RunUntil([&] { return !m_switcher->m_isInTransition(); });
    ASSERT_NE(BubbleSceneManager::boardPhysicsScene, nullptr);
    EXPECT_TRUE(game->IsSceneIsLoaded());
    EXPECT_FALSE(game->IsSceneUnloaded());

    game->DestroyScene();
    // The scene is still loaded at this point, so the manager may not report it as unloaded merely
    // because that was asked for.
    EXPECT_FALSE(game->IsSceneUnloaded());  // unloads run at the end of the frame
    Runtime::Frame();
    EXPECT_FALSE(SceneManager::IsSceneLoaded(BubbleSceneManager::kSceneName));
    EXPECT_FALSE(SceneManager::IsSceneLoaded(BubbleSceneManager::kBoardPhysicsSceneName));
    EXPECT_FALSE(game->IsSceneIsLoaded());
    EXPECT_TRUE(game->IsSceneUnloaded());

    // Shows that the unloaded state isn't final: the manager reports the scene as loaded again
    // after another start.
    m_switcher->StartScene(SceneName::BubbleGame, nullptr);  // loads it again
    Runtime::RunUntil([&] { return !m_switcher->m_isInTransition(); });
    EXPECT_TRUE(game->IsSceneIsLoaded());
}

TEST_F(SceneManagersTest, GameSceneIsNotUnloadedWhileItsPhysicsSceneRemains) {
    BubbleSceneManager* game = BubbleSceneManager::Instance();
    m_switcher->StartScene(SceneName::BubbleGame, nullptr);
    SceneManager::LoadSceneAsync(BubbleSceneManager::kBoardPhysicsSceneName);
    Runtime::RunUntil([&] { return !m_switcher->m_isInTransition(); });
    // Goes past the manager's own DestroyScene, which would take the physics scene along. The game
    // scene is then no longer loaded but doesn't count as unloaded either, so the two queries
    // aren't opposites and code waiting for the unload must use the second.
    SceneManager::UnloadSceneAsync(BubbleSceneManager::kSceneName);
    Runtime::Frame();
    EXPECT_FALSE(game->IsSceneIsLoaded());
    EXPECT_FALSE(game->IsSceneUnloaded());
}

TEST_F(SceneManagersTest, GameSceneWithoutPhysicsSceneUnloadsAlone) {
    BubbleSceneManager* game = BubbleSceneManager::Instance();
    m_switcher->StartScene(SceneName::BubbleGame, nullptr);
    Runtime::RunUntil([&] { return !m_switcher->m_isInTransition(); });
    // The physics scene was never loaded here, so the unload must finish without waiting for it.
    game->DestroyScene();
    Runtime::Frame();
    EXPECT_TRUE(game->IsSceneUnloaded());
}

TEST_F(SceneManagersTest, LevelMapStaysLoaded) {
    LevelSceneManager* map = LevelSceneManager::Instance();
    m_switcher->StartScene(SceneName::Level, nullptr);
    Runtime::RunUntil([&] { return !m_switcher->m_isInTransition(); });
    // Asking the map to destroy itself leaves its scene and slot in place, even after the game
    // takes over. Both manager queries are false at the end, so neither tells whether the map's
    // scene is in memory; SceneManager does.
    map->DestroyScene();
    m_switcher->StartScene(SceneName::BubbleGame, nullptr);
    Runtime::RunUntil([&] { return !m_switcher->m_isInTransition(); });
    EXPECT_TRUE(SceneManager::IsSceneLoaded(LevelSceneManager::kSceneName));
    EXPECT_NE(LevelSceneManager::s_levelMap, nullptr);
    EXPECT_FALSE(map->IsSceneIsLoaded());
    EXPECT_FALSE(map->IsSceneUnloaded());
}

TEST_F(SceneManagersTest, MissingSceneIsLoggedAndNothingIsShown) {
    // Done after the managers have been booted, so the switcher works as usual and only the scene
    // itself can't be found.
    SceneManager::ClearRegistry();
    LogCapture log;
    m_switcher->StartScene(SceneName::Entry, nullptr);
    Runtime::RunFrames(2);
    // The transition has to end even though the load failed, or the switcher would stay busy for
    // good.
    EXPECT_FALSE(m_switcher->m_isInTransition());
    EXPECT_EQ(EntrySceneManager::s_entryScene, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'EntryScene' couldn't be loaded because it is not registered"));
}

}  // namespace

namespace {
using Morvu::BubbleGameNS::Board;
using Morvu::BubbleGameNS::BubbleGameStartParam;

struct WidthCase {
    int asked;      // numberCellInRow of the start parameter; -1: a parameter of another type
    int expected;
};

class GameSceneWidthTest : public SceneManagersTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(GameSceneWidthTest, TheBoardTakesTheWidthTheStartParameterAsksFor) {
    // Starts from 13, which differs from the usual 11, so the cases expecting 11 prove that the
    // width was set back and not just left alone.
    Board::SetCellNumberInRow(13);
    GameStartParamPtr param;
    if (GetParam().asked >= 0) {
        auto start = std::make_shared<BubbleGameStartParam>();
        start->numberCellInRow = GetParam().asked;
        param = start;
    } else {
        param = std::make_shared<Morvu::BubbleEditorStartContext>();
    }
    m_switcher->StartScene(SceneName::BubbleGame, param);
    // Read without running a frame: the width is set during StartScene, before the scene and its
    // board can exist.
    EXPECT_EQ(Board::sNumberCellInRow, GetParam().expected);
    // The width is static and outlives the fixture, so it is put back for the tests that run after
    // this one.
    Board::SetCellNumberInRow(11);
}

// A width of 15 is taken as asked, while 0 and a parameter of another type both give 11. The last
// case asks for the 13 already in force and must keep it.
INSTANTIATE_TEST_SUITE_P(Widths, GameSceneWidthTest,
                         ::testing::Values(WidthCase{15, 15}, WidthCase{0, 11}, WidthCase{-1, 11}, WidthCase{13, 13}));

// No scene has been started, so the manager must answer with the invalid name instead of reaching
// into a game that isn't there.
TEST_F(SceneManagersTest, NoGameMeansNoPlayingLevel) {
    EXPECT_EQ(BubbleSceneManager::Instance()->GetPlayingLevel(), Morvu::LevelName::InvalidLevelName);
}
}  // namespace
