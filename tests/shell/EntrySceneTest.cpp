/*
 * Tests the start-up from two sides: the entry scene's progress bar alone, and the whole hand-over
 * from the app scene to the first scene the player sees. The bar tests load the entry scene, start
 * its bar routine themselves and set the ready flag at chosen times. The hand-over tests write a
 * save file, or none, before booting, because the saved level statuses decide between the first
 * level and the map. The last test watches the frames in between, while the other scenes load
 * behind the entry scene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/GameSceneManager.h"
#include "engine/core/Log.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "core/ScenePanelManager.h"
#include "engine/ui/Image.h"
#include "shell/AppScene.h"
#include "shell/BubbleSceneManager.h"
#include "shell/EntryScene.h"
#include "shell/EntrySceneManager.h"
#include "shell/LevelMap.h"
#include "shell/LevelSceneManager.h"
#include "shell/LevelStartPanel.h"
#include "shell/WorldMap.h"
#include "tests/support/TempFolder.h"
#include "tests/support/RenderedFrame.h"

using namespace Engine;
using namespace Morvu;

namespace {

class EntrySceneBarTest : public ::testing::Test {
protected:
    // The entry scene is loaded without the app scene, so the test sets the ready flag itself. The
    // bar routine is started only after the scene has been set up, because it works on the scene's
    // fill image.
    void SetUp() override {
        Runtime::Init();
        EntryScene::Register();
        SceneManager::LoadSceneImmediate(EntrySceneManager::kSceneName);
        m_entry = static_cast<EntryScene*>(EntrySceneManager::s_entryScene);
        ASSERT_NE(m_entry, nullptr);
        Runtime::RunFrames(2);
        ASSERT_TRUE(m_entry->IsSetup());
        m_entry->StartRoutine(m_entry->ProgressBarCo());
    }
    void TearDown() override {
        Runtime::Shutdown();
        SceneManager::ClearRegistry();
    }
    float Fill() const { return m_entry->m_progressFillImage->fillAmount(); }
    // Turns seconds into frames of 1/60 s. The added half rounds to the nearest frame, as a float
    // product just under a whole number would otherwise lose one: 0.25 s plus two frames gives 17.
    static void RunSeconds(float seconds) { Runtime::RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    EntryScene* m_entry = nullptr;
};

// The checks fall at 2.5, 5.1, 15.2 and 18.2 seconds. The extra tenths let each fill end before
// its value is read.
TEST_F(EntrySceneBarTest, FillsToEightTenthsInFiveSecondsThenToNineteenTwentiethsInTen) {
    RunSeconds(2.5f);
    EXPECT_GT(Fill(), 0.2f);
    EXPECT_LT(Fill(), 0.8f);
    RunSeconds(2.6f);
    EXPECT_NEAR(Fill(), 0.8f, 0.01f);
    RunSeconds(10.1f);
    EXPECT_NEAR(Fill(), 0.95f, 0.01f);
    RunSeconds(3.0f);
    EXPECT_NEAR(Fill(), 0.95f, 0.01f);  // and waits there for the start-up
}

// The flag comes at one second, inside the first fill. The later check, at about 2.3 seconds, is
// still within that fill's five seconds, so it would catch the old fill pulling the bar back.
TEST_F(EntrySceneBarTest, ReadyDuringTheFirstFillFinishesWithinAQuarterSecond) {
    RunSeconds(1.0f);
    m_entry->m_skipProgressBarFill = true;
    RunSeconds(0.25f + 2.0f / 60.0f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
}

// Seven seconds is two seconds into the slow fill. The quick finish gets 8 frames here, six for
// the tenth of a second and two spare.
TEST_F(EntrySceneBarTest, ReadyDuringTheSlowFillFinishesWithinATenthAndStaysFull) {
    RunSeconds(7.0f);
    ASSERT_GT(Fill(), 0.8f);
    m_entry->m_skipProgressBarFill = true;
    RunSeconds(0.1f + 2.0f / 60.0f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    RunSeconds(9.0f);  // the slow fill would have gone on until here
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
}

/// The whole start-up, from the boot scene to the first scene the player sees.
class EntrySceneHandOverTest : public ::testing::Test {
protected:
    // The app scene is not loaded here, because a test first has to put its save file in place;
    // Boot reads it.
    void SetUp() override { Runtime::Init(); }
    void TearDown() override {
        Runtime::Shutdown();
        SceneManager::ClearRegistry();
    }
    void Boot() {
        AppScene::Register();
        SceneManager::LoadSceneImmediate("App");
        ASSERT_TRUE(Runtime::RunUntil(
            [] {
                // The manager and its current scene can be null early in the boot, so both are
                // tested first. The hand-over counts as done once the entry scene has gone,
                // another scene is current and no transition is running.
                const GameSceneManager* scenes = GameSceneManager::Instance();
                return EntrySceneManager::s_entryScene == nullptr && scenes && scenes->m_currentScene() &&
                       scenes->m_currentScene() != EntrySceneManager::Instance() && !scenes->m_isInTransition();
            },
            2000));
        Runtime::RunFrames(2);
    }

    TestSupport::TempDataFolder m_data;
};

// The data folder is empty, so there is no saved progress. The log capture is created before Boot
// because the messages about caching come during it.
TEST_F(EntrySceneHandOverTest, ANewPlayerGoesStraightIntoTheFirstLevel) {
    LogCapture log;
    Boot();
    EXPECT_EQ(GameSceneManager::Instance()->m_currentScene(), BubbleSceneManager::Instance());
    EXPECT_EQ(BubbleSceneManager::Instance()->GetPlayingLevel(), LevelName(0, 0));
    EXPECT_FALSE(SceneManager::IsSceneLoaded(EntrySceneManager::kSceneName));
    // Both scenes were loaded ahead and stopped; the map stays loaded behind the game.
    EXPECT_TRUE(log.Contains("mvProfile: Start cache scene, oldPriority:BelowNormal"));
    EXPECT_TRUE(log.ContainsFragment("mvProfile: End cache level scene, "));
    EXPECT_TRUE(log.ContainsFragment("mvProfile: End cache bubble scene, "));
    EXPECT_TRUE(SceneManager::IsSceneLoaded(LevelSceneManager::kSceneName));
    // Loaded but not started: the map waits behind the game without running.
    EXPECT_FALSE(LevelSceneManager::s_sceneIsStarted);
}

// Three plays and three losses without a win: having a save file and an unlocked level is not
// enough to be sent to the map.
TEST_F(EntrySceneHandOverTest, AFirstLevelPlayedAndLostBeforeStillLeadsIntoIt) {
    nlohmann::json statuses = nlohmann::json::array();
    statuses.push_back({{"unlock", 1}, {"rate", 0}, {"score", 0}, {"winCount", 0}, {"loseCount", 3}, {"playCount", 3}});
    TestSupport::TempFolder::WriteText(m_data.File("LD_Main"),
                                       nlohmann::json{{"m_levelStatus", statuses}, {"m_version", 1}, {"levelName", "Main"}}.dump());
    Boot();
    EXPECT_EQ(GameSceneManager::Instance()->m_currentScene(), BubbleSceneManager::Instance());
}

TEST_F(EntrySceneHandOverTest, AReturningPlayerGoesToTheMapWithTheNextLevelOpen) {
    // Levels 0 to 2 are saved as won and level 3 has no entry at all, so its opening has to come
    // from the map's first show.
    nlohmann::json statuses = nlohmann::json::array();
    for (int i = 0; i < 3; ++i)
        statuses.push_back({{"unlock", 1}, {"rate", 2}, {"score", 900}, {"winCount", 1}, {"loseCount", 0}, {"playCount", 1}});
    TestSupport::TempFolder::WriteText(m_data.File("LD_Main"),
                                       nlohmann::json{{"m_levelStatus", statuses}, {"m_version", 1}, {"levelName", "Main"}}.dump());
    Boot();
    EXPECT_EQ(GameSceneManager::Instance()->m_currentScene(), LevelSceneManager::Instance());
    EXPECT_FALSE(SceneManager::IsSceneLoaded(EntrySceneManager::kSceneName));
    auto* map = LevelMapNS::LevelMap::Instance();
    ASSERT_NE(map, nullptr);
    // The two indices below are read only after the launch has completed, since the show is what
    // moves them to level 3.
    ASSERT_TRUE(Runtime::RunUntil([map] { return map->m_levelMapContext.launchIsCompleted; }, 100));
    // The last unlocked level was won: the first show opens the next one and focuses it.
    EXPECT_EQ(map->m_lastUnlockedLevelIndex, 3);
    EXPECT_EQ(map->m_enterSceneFocusedLevelIndex, 3);

    // A tap on an open entry opens its start panel; Play starts that level in the game scene and stops the map.
    ASSERT_TRUE(Runtime::RunUntil([map] { return !map->IsBusy(); }, 200));
    // Level 2 is one already won, not the one just opened, so the level name checked later proves
    // that the tapped entry was used and not the focused one.
    LevelMapNS::BaseLevelEntryItemView* entry = map->m_worldMap->FindLevelEntryView(2);
    ASSERT_NE(entry, nullptr);
    map->OnLevelEntryClick(entry);
    Morvu::LevelStartPanel* panel = nullptr;
    ASSERT_TRUE(Runtime::RunUntil(
        [&] {
            // An active panel may still be opening or busy, so Play is pressed only when it is
            // fully shown and idle.
            panel = map->m_scenePanelManager->GetActivePanel<Morvu::LevelStartPanel>();
            return panel && panel->IsShowCompleted() && !panel->m_isBusy;
        },
        200));
    EXPECT_EQ(panel->m_levelName, LevelName(0, 2));
    panel->OnPlayClick();
    ASSERT_TRUE(Runtime::RunUntil([] { return !LevelSceneManager::s_sceneIsStarted; }, 200));
    EXPECT_EQ(GameSceneManager::Instance()->m_currentScene(), BubbleSceneManager::Instance());
    EXPECT_EQ(BubbleSceneManager::Instance()->GetPlayingLevel(), LevelName(0, 2));
    // The start panel's hold on the map must be given back even though the map has been stopped.
    EXPECT_FALSE(map->IsBusy());
}

}  // namespace

namespace {
// The entry scene's backdrop.
constexpr Engine::Color kBackdrop{0.10f, 0.14f, 0.26f, 1.0f};
}  // namespace

// The map and the game scene are loaded behind the entry scene and stopped; until they are, nothing of
// theirs (the game's top bar and booster buttons, at the top and bottom of the screen) shows over it.
TEST_F(EntrySceneHandOverTest, TheScenesLoadedAheadDoNotShowOverTheEntryScene) {
    // Runs its own frame loop instead of Boot, since every frame between the overlay's end and the
    // last cached scene has to be looked at.
    LogCapture log;
    AppScene::Register();
    SceneManager::LoadSceneImmediate("App");
    int frames = 0;
    int checked = 0;
    while (!log.ContainsFragment("mvProfile: End cache bubble scene, ") && frames < 600) {
        Runtime::Frame();
        ++frames;
        // From when the start-up overlay has gone and the entry scene shows.
        if (!log.ContainsFragment("Destroy startup objects")) continue;
        ++checked;
        Testing::RenderedFrame frame;
        ASSERT_TRUE(frame.ok());
        const float w = static_cast<float>(frame.width()), h = static_cast<float>(frame.height());
        // Each band is a tenth of the screen, and the count must match it exactly, so a single
        // foreign pixel fails. A 720 by 1280 frame has 92160 pixels in a band.
        const int band = static_cast<int>(w * h * 0.1f);
        EXPECT_EQ(frame.CountNear({0, h * 0.9f, w, h * 0.1f}, kBackdrop, 0.02f), band) << "frame " << frames;
        EXPECT_EQ(frame.CountNear({0, 0, w, h * 0.1f}, kBackdrop, 0.02f), band) << "frame " << frames;
    }
    // Fewer than 600 frames means the loop ended on the log message and not on its limit. The
    // count of checked frames guards against a pass in which no picture was examined.
    EXPECT_LT(frames, 600);
    EXPECT_GT(checked, 3);
    EXPECT_TRUE(BubbleSceneManager::s_bubbleGame != nullptr);
}
