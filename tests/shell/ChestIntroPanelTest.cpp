/*
 * Checks the two chest introductions of the level map: what they show, how they animate and how
 * they are answered. A tap opens a panel and makes the map busy; the answer sets the panel's
 * completion code, after which the map closes the panel and is free again. The tests drive this by
 * running frames until a condition holds or a limit is reached. Level progress has to be set
 * before the level panel opens, and each panel has to be gone before the next tap, since a busy
 * map drops taps. The last test reads pixels from saved pictures.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/BackKeyBehaviour.h"
#include "core/GameLevelContainer.h"
#include "core/LevelManager.h"
#include "core/ScenePanelManager.h"
#include "data/GameStorage.h"
#include "data/LanguageManager.h"
#include "data/LevelChestSystem.h"
#include "data/Player.h"
#include "data/StarChestSystem.h"
#include "engine/core/Log.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/LevelChestIntroPanel.h"
#include "shell/LevelMap.h"
#include "shell/LevelSceneManager.h"
#include "shell/MapScrollView.h"
#include "shell/StarChestIntroPanel.h"
#include "tests/support/RenderedFrame.h"
#include "tests/support/TempFolder.h"

using namespace Engine;
using namespace Morvu;
using namespace Morvu::LevelMapNS;

namespace {

// With 40 levels there are still levels after the last chest on index 35, which the "Completed"
// case at 36 passed levels depends on.
constexpr int kLevelCount = 40;

/// The level map over a main group of 40 levels (chests on 3, 11, 19, 27 and 35), with the player and
/// both chest systems, shown and idle.
class ChestIntroPanelTest : public ::testing::Test {
protected:
    // Builds the managers by hand before the map scene is loaded, in place of the whole app start.
    // The show count is a static that outlives a test, so it goes back to 0 here. No start-up runs
    // in this fixture, so the init check is replaced by one that answers true at once.
    void SetUp() override {
        Runtime::Init();
        LevelMap::s_sceneShowCount = 0;
        LevelMap::s_isAppInitCompleted = [] { return true; };
        GameObject* app = GameObject::Create("App");
        m_levels = app->AddComponent<LevelManager>();
        app->AddComponent<BackKeyBehaviour>();
        GameLevelContainer main;
        main.m_levelName = "Main";
        main.m_levels.resize(kLevelCount);
        m_levels->AddLevel(main, 0);
        GameObject::Create("Player")->AddComponent<Player>();
        LanguageManager::Create();
        GameObject* systems = GameObject::Create("GameSystems");
        m_levelChest = systems->AddComponent<LevelChestSystem>();
        m_starChest = systems->AddComponent<StarChestSystem>();
        LevelMap::RegisterScene();
        SceneManager::LoadSceneAsync(LevelSceneManager::kSceneName);
        // Loading is asynchronous and the instance may still be null on the first frames, so it is
        // tested before IsSetup is asked. A fatal failure here keeps the test body from running,
        // so the tests can use m_map without a check.
        ASSERT_TRUE(Runtime::RunUntil([] { return LevelMap::Instance() && LevelMap::Instance()->IsSetup(); }, 30));
        m_map = LevelMap::Instance();
    }
    // The init check is a static and must not stay set for later tests. The registry is cleared
    // after the shutdown so that the next SetUp registers its scene afresh.
    void TearDown() override {
        LevelMap::s_isAppInitCompleted = nullptr;
        Runtime::Shutdown();
        SceneManager::ClearRegistry();
    }

    /// The first `passed` levels won and the next one open; the chest system loads the group.
    void Passed(int passed) {
        // The bound is inclusive because level number `passed` is the open one: with 7, levels 0
        // to 6 get a win and level 7 is unlocked without one. Levels above that are not touched,
        // so a test that calls this several times has to go upwards, or old wins remain.
        for (int i = 0; i <= passed && i < kLevelCount; ++i) {
            m_levels->GetMainLevel(i)->status->unlock = 1;
            m_levels->GetMainLevel(i)->status->winCount = i < passed ? 1 : 0;
        }
        // When all 40 are passed there is no level 40 to unlock, so the index stops at 39.
        m_levels->GetMainLevelInfo()->lastUnlockedLevelIndex = std::min(passed, kLevelCount - 1);
        // Called last, once the statuses and the last unlocked index agree, because the chest
        // system takes its counts from them.
        m_levelChest->OnLevelLoaded();
    }
    void Show() {
        // A show spreads its launch over several frames. Taps and checks have to wait for the
        // launch to complete, and one more frame runs after it.
        m_map->ShowScene(nullptr);
        ASSERT_TRUE(Runtime::RunUntil([this] { return m_map->m_levelMapContext.launchIsCompleted; }, 60));
        Runtime::Frame();
    }
    template <typename Panel>
    Panel* OpenedPanel() {
        // The panel is looked up again on every frame because it may not exist yet after the tap.
        // ASSERT macros need a void function, so a panel that is missing or still opening after
        // 120 frames is reported as null, and the callers assert on that.
        Panel* panel = nullptr;
        Runtime::RunUntil([&] {
            panel = m_map->m_scenePanelManager->GetActivePanel<Panel>();
            return panel && panel->IsShowCompleted();
        }, 120);
        return panel && panel->IsShowCompleted() ? panel : nullptr;
    }
    /// Runs until the level chest panel's label appears, then until the bar has filled.
    LevelChestIntroPanel* LevelChestPanelFilled() {
        m_map->OnLevelTreasureClick();
        LevelChestIntroPanel* panel = OpenedPanel<LevelChestIntroPanel>();
        if (!panel) return nullptr;
        // Thirty frames are half a second, twice the quarter second that the label and bar tweens
        // take, which leaves room for the frame between their starts.
        Runtime::RunFrames(30);
        return panel;
    }
    /// Screen pixels (origin bottom left) of a rectangle on a panel canvas drawn by the map camera.
    Rect ScreenRect(Component* c) const {
        // Corners 0 and 2 lie diagonally opposite, bottom left and top right, so their difference
        // on the screen is the width and height.
        Vector3 corners[4];
        c->GetComponent<RectTransform>()->GetWorldCorners(corners);
        const Vector3 a = m_map->m_camera->WorldToScreenPoint(corners[0]);
        const Vector3 b = m_map->m_camera->WorldToScreenPoint(corners[2]);
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    static std::string PicturePath(const std::string& name) {
        return (std::filesystem::temp_directory_path() / name).string();
    }

    // These components belong to their game objects; the pointers are borrowed and end with
    // Runtime::Shutdown.
    LevelManager* m_levels = nullptr;
    LevelChestSystem* m_levelChest = nullptr;
    StarChestSystem* m_starChest = nullptr;
    LevelMap* m_map = nullptr;
    // As a member it is built before SetUp and destroyed after TearDown, so the data folder is
    // there for the runtime's whole life, shutdown included.
    TestSupport::TempDataFolder m_data;
};

// Each case opens a fresh panel and compares the label with the fill, which must tell the same
// fraction: 3/8 is 0.375. The chest on index 3 needs four wins, so 7 passed levels leave 7 - 4 = 3
// towards the chest on index 11, eight levels further on.
TEST_F(ChestIntroPanelTest, LevelChestIntroShowsTheLevelsSinceThePreviousChest) {
    struct Case {
        int passed;
        const char* label;
        float fill;
    };
    // The passed counts must rise from case to case, because Passed does not take back wins above
    // its argument.
    const std::vector<Case> cases = {
        {0, "0/4", 0.0f},           // a new player: the first chest is four levels away
        {2, "2/4", 0.5f},
        {4, "0/8", 0.0f},           // the chest level itself starts the next count
        {7, "3/8", 0.375f},         // three levels past the previous chest, eight between the two
        {36, "Completed", 1.0f},    // past the last chest point
    };
    // The map is shown once and progress changes underneath it, so the panel has to read the chest
    // state at each opening.
    Show();
    for (const Case& c : cases) {
        Passed(c.passed);
        LevelChestIntroPanel* panel = LevelChestPanelFilled();
        ASSERT_NE(panel, nullptr) << c.passed;
        EXPECT_EQ(panel->m_progressLabel->text(), c.label) << c.passed;
        EXPECT_FLOAT_EQ(panel->m_fillImage->fillAmount(), c.fill) << c.passed;
        EXPECT_FLOAT_EQ(panel->m_progressLabel->color().a, 1.0f) << c.passed;
        panel->OnCloseClick();
        // The next case taps the chest again, and that tap would be lost while the map is still
        // closing this panel.
        ASSERT_TRUE(Runtime::RunUntil([this] { return !m_map->IsBusy(); }, 120)) << c.passed;
    }
}

// Steps through the opening frame by frame: the label is enabled at alpha 0 while the bar is still
// inactive, and the bar comes one frame later with its fill below the target.
TEST_F(ChestIntroPanelTest, LevelChestLabelFadesInOnceOpenAndTheBarFillsTheNextFrame) {
    Passed(7);
    Show();
    m_map->OnLevelTreasureClick();
    EXPECT_TRUE(m_map->IsBusy());
    Runtime::Frame();
    LevelChestIntroPanel* panel = m_map->m_scenePanelManager->GetActivePanel<LevelChestIntroPanel>();
    ASSERT_NE(panel, nullptr);
    // Until the panel is open, the label and the bar stay hidden.
    ASSERT_TRUE(Runtime::RunUntil([panel] { return panel->m_progressLabel->enabled() || panel->IsShowCompleted(); }, 120));
    // The wait can end on the frame that completes the opening, before the label has been enabled.
    // One more frame brings both cases to the same point, so the checks below see the label's
    // first frame.
    if (!panel->m_progressLabel->enabled()) Runtime::Frame();
    ASSERT_TRUE(panel->IsShowCompleted());
    ASSERT_TRUE(panel->m_progressLabel->enabled());
    EXPECT_FALSE(panel->m_progressBar->activeSelf());
    EXPECT_EQ(panel->m_progressLabel->text(), "3/8");
    EXPECT_FLOAT_EQ(panel->m_progressLabel->color().a, 0.0f);
    EXPECT_EQ(panel->m_progressLabel->color().r, 1.0f);
    Runtime::Frame();
    EXPECT_TRUE(panel->m_progressBar->activeSelf());
    EXPECT_LT(panel->m_fillImage->fillAmount(), 0.375f);
    // Both tweens take a quarter second: 15 frames of 1/60 s, then a frame for the tween to end.
    Runtime::RunFrames(17);
    EXPECT_FLOAT_EQ(panel->m_fillImage->fillAmount(), 0.375f);
    EXPECT_FLOAT_EQ(panel->m_progressLabel->color().a, 1.0f);
}

// Both ways of answering must end alike. The completion code changes within the click itself,
// while closing and destroying the panel takes the map further frames.
TEST_F(ChestIntroPanelTest, CloseButtonAndBackKeyAnswerCloseAndTheMapClosesThePanel) {
    Passed(5);
    Show();
    for (bool backKey : {false, true}) {
        m_map->OnLevelTreasureClick();
        LevelChestIntroPanel* panel = OpenedPanel<LevelChestIntroPanel>();
        ASSERT_NE(panel, nullptr);
        // The reference turns false once the panel is destroyed, where the raw pointer would
        // dangle. The wait below relies on that.
        Ref<LevelChestIntroPanel> ref(panel);
        EXPECT_TRUE(m_map->IsBusy());
        // The map's scrolling is checked a frame after the panel has opened, and likewise a frame
        // after it has gone.
        Runtime::Frame();
        EXPECT_FALSE(m_map->m_worldScrollView->enabled());
        EXPECT_EQ(panel->m_completionCode, LevelChestIntroPanel::CompletionCode::None);
        if (backKey) BackKeyBehaviour::OnBackKeyClick();
        else panel->m_closeButton->onClick.Invoke();
        EXPECT_EQ(panel->m_completionCode, LevelChestIntroPanel::CompletionCode::Close);
        ASSERT_TRUE(Runtime::RunUntil([&ref] { return !ref; }, 120)) << "closed and destroyed";
        Runtime::Frame();
        EXPECT_FALSE(m_map->IsBusy());
        EXPECT_TRUE(m_map->m_worldScrollView->enabled());
    }
}

// The lock is taken directly on the context, so the map is busy without any panel. After the
// release the map must be free at once, which shows that the taps took no lock of their own.
TEST_F(ChestIntroPanelTest, ChestTapsDoNothingWhileTheMapIsBusy) {
    Show();
    m_map->m_levelMapContext.AddLock();
    m_map->OnLevelTreasureClick();
    m_map->PlayerClickStarChestIcon();
    Runtime::RunFrames(5);
    EXPECT_EQ(m_map->m_scenePanelManager->GetActivePanel<LevelChestIntroPanel>(), nullptr);
    EXPECT_EQ(m_map->m_scenePanelManager->GetActivePanel<StarChestIntroPanel>(), nullptr);
    m_map->m_levelMapContext.ReleaseLock();
    EXPECT_FALSE(m_map->IsBusy());
}

// The chest is unlocked before the show, and its star count is left at the start value of an empty
// data folder, so the tap leads to the introduction and not to the full chest's path.
TEST_F(ChestIntroPanelTest, StarChestBelowTwentyShowsItsIntroductionUntilContinue) {
    m_starChest->SetUnlock();
    Show();
    m_map->PlayerClickStarChestIcon();
    EXPECT_TRUE(m_map->IsBusy());
    StarChestIntroPanel* panel = OpenedPanel<StarChestIntroPanel>();
    ASSERT_NE(panel, nullptr);
    Ref<StarChestIntroPanel> ref(panel);
    EXPECT_TRUE(m_map->IsBusy());
    panel->m_continueButton->onClick.Invoke();
    EXPECT_EQ(panel->m_completionCode, StarChestIntroPanel::CompletionCode::Close);
    panel->m_closeButton->onClick.Invoke();  // one answer only
    EXPECT_EQ(panel->m_completionCode, StarChestIntroPanel::CompletionCode::Close);
    ASSERT_TRUE(Runtime::RunUntil([&ref] { return !ref; }, 120));
    Runtime::Frame();
    EXPECT_FALSE(m_map->IsBusy());
    // The back key answers the same way.
    m_map->PlayerClickStarChestIcon();
    panel = OpenedPanel<StarChestIntroPanel>();
    ASSERT_NE(panel, nullptr);
    BackKeyBehaviour::OnBackKeyClick();
    EXPECT_EQ(panel->m_completionCode, StarChestIntroPanel::CompletionCode::Close);
}

// With the chest full, the tap must log an error, open no introduction and leave no lock behind,
// or the map would stay busy with nothing on screen to answer. The log capture has to exist before
// the tap to hold the message.
TEST_F(ChestIntroPanelTest, AFullStarChestShowsNoIntroductionAndReleasesTheMap) {
    m_starChest->SetUnlock();
    GameStorage::GetData().starsInChest = StarChestSystem::kStarFullNumber;
    Show();
    LogCapture log;
    m_map->PlayerClickStarChestIcon();
    Runtime::RunFrames(5);
    EXPECT_EQ(m_map->m_scenePanelManager->GetActivePanel<StarChestIntroPanel>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The star chest is full, but the map has no chest-opening screen to open it"));
    EXPECT_FALSE(m_map->IsBusy());
}

// The two marks are independent. An unlocked chest wants its hint until that was shown, even when
// full, as the case with 23 stars expects; the open tutorial also needs a full chest, so 12 stars
// do not mark it.
TEST_F(ChestIntroPanelTest, EachShowMarksTheStarChestTutorialsStillToCome) {
    struct Case {
        const char* what;
        bool unlock;
        int stars;
        bool hintShown, openShown;
        bool hint, open;
    };
    const std::vector<Case> cases = {
        {"a locked chest", false, 5, false, false, false, false},
        {"an unlocked chest", true, 12, false, false, true, false},
        {"an unlocked chest whose hint was shown", true, 12, true, false, false, false},
        {"a full chest", true, 20, true, false, false, true},
        {"a full chest whose open tutorial was shown", true, 23, false, true, true, false},
    };
    for (const Case& c : cases) {
        // Every case writes all four fields, so nothing carries over from the case before.
        GameStorage::Data& data = GameStorage::GetData();
        data.starChestIsUnlocked = c.unlock;
        data.starsInChest = c.stars;
        data.isStarChestHintTutorialShow = c.hintShown;
        data.isStarChestOpenTutorialShow = c.openShown;
        Show();
        EXPECT_EQ(m_map->m_levelMapContext.starChestShowHintTutorial, c.hint) << c.what;
        EXPECT_EQ(m_map->m_levelMapContext.starChestShowOpenTutorial, c.open) << c.what;
        // Stopping the scene ends this show, so that the next case's Show works the marks out
        // again from the new data.
        m_map->OnSceneStop();
    }
}

/// The texts of a panel's labels, from the top of the panel down.
std::vector<std::string> Texts(Component* panel) {
    // Empty and disabled labels are left out. The callers compare whole lists, so an extra label
    // or a changed order fails as much as a wrong text.
    std::vector<Text*> labels;
    panel->gameObject()->GetComponentsInChildren<Text>(labels, true);
    std::vector<std::string> texts;
    for (Text* text : labels)
        if (!text->text().empty() && text->enabled()) texts.push_back(text->text());
    return texts;
}

// The language is switched before either panel is opened, and both are opened anew for each
// language. The count "3/8" is the same in both, as it comes from the seven passed levels and not
// from a term.
TEST_F(ChestIntroPanelTest, PanelTextsComeFromTheTermTable) {
    Passed(7);
    Show();
    struct Case {
        const char* language;
        std::vector<std::string> level, star;
    };
    const std::vector<Case> cases = {
        {"en",
         {"Level Chest", "Pass levels to reach the next chest. Every chest holds coins and a booster!", "3/8"},
         {"Star Chest", "Win stars on the levels to fill the star chest. Once it holds 20 stars, open it for a reward!",
          "Continue"}},
        {"fr",
         {"Coffre de niveau",
          "Réussissez des niveaux pour atteindre le prochain coffre. Chaque coffre contient des pièces et un bonus !", "3/8"},
         {"Coffre à étoiles",
          "Gagnez des étoiles dans les niveaux pour remplir le coffre. À 20 étoiles, ouvrez-le pour une récompense !",
          "Continuer"}},
    };
    for (const Case& c : cases) {
        LanguageManager2::Instance().SetCurrentLanguageCode(c.language);
        LevelChestIntroPanel* level = LevelChestPanelFilled();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(Texts(level), c.level) << c.language;
        level->OnCloseClick();
        ASSERT_TRUE(Runtime::RunUntil([this] { return !m_map->IsBusy(); }, 120));
        m_map->PlayerClickStarChestIcon();
        StarChestIntroPanel* star = OpenedPanel<StarChestIntroPanel>();
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(Texts(star), c.star) << c.language;
        star->OnCloseClick();
        ASSERT_TRUE(Runtime::RunUntil([this] { return !m_map->IsBusy(); }, 120));
    }
}

TEST_F(ChestIntroPanelTest, PicturesOfBothPanelsOverTheMap) {
    Passed(7);
    Show();
    LevelChestIntroPanel* level = LevelChestPanelFilled();
    ASSERT_NE(level, nullptr);
    const std::string levelPath = PicturePath("morvu_level_chest_intro.png");
    ASSERT_TRUE(Display::SaveFramePng(levelPath));
    {
        // The frame is read back from the saved picture, so the file and the checks show the same
        // pixels.
        Testing::RenderedFrame frame(levelPath);
        ASSERT_TRUE(frame.ok());
        // The bar: its filled three eighths are the fill's orange-yellow, the rest the frame's dark blue.
        const Rect bar = ScreenRect(level->m_progressBar->GetComponent<RectTransform>());
        // A narrow bar would leave too few pixels for the counts below to mean much.
        ASSERT_GT(bar.width, 100.0f);
        const float y = bar.y + bar.height / 2;
        // This strip runs from 6% to 31% of the bar, inside the fill that ends at 37.5%; the empty
        // one runs from 55% to 90%. Both keep clear of the fill's edge and the bar's ends.
        const Rect filled(bar.x + bar.width * 0.06f, y - 2, bar.width * 0.25f, 4);
        const Rect empty(bar.x + bar.width * 0.55f, y - 2, bar.width * 0.35f, 4);
        // The strip is four pixels high, so width * 2 asks for more than half of it: a strip 50
        // pixels wide has 200 pixels and needs over 100.
        EXPECT_GT(frame.CountNear(filled, {1.0f, 0.76f, 0.12f, 1.0f}, 0.35f), static_cast<int>(filled.width * 2));
        EXPECT_EQ(frame.CountNear(empty, {1.0f, 0.76f, 0.12f, 1.0f}, 0.35f), 0);
    }
    level->OnCloseClick();
    ASSERT_TRUE(Runtime::RunUntil([this] { return !m_map->IsBusy(); }, 120));

    m_map->PlayerClickStarChestIcon();
    StarChestIntroPanel* star = OpenedPanel<StarChestIntroPanel>();
    ASSERT_NE(star, nullptr);
    Runtime::Frame();
    const std::string starPath = PicturePath("morvu_star_chest_intro.png");
    ASSERT_TRUE(Display::SaveFramePng(starPath));
    Testing::RenderedFrame frame(starPath);
    ASSERT_TRUE(frame.ok());
    // The continue button is the art set's green button.
    const Rect button = ScreenRect(star->m_continueButton.get());
    // A quarter of the button's area is enough, since the caption and the shading also take up
    // pixels.
    EXPECT_GT(frame.CountNear(button, {0.25f, 0.75f, 0.31f, 1.0f}, 0.25f), static_cast<int>(button.width * button.height / 4));
}

}  // namespace
