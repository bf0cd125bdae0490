/*
 * Drives the scrolling level map through its whole life: loading the scene, showing it, scrolling,
 * focusing a level, unlocking the next one and stopping. The layout tests compute positions from
 * map data alone, while the fixture tests load the real scene over 1,800 levels and step the
 * runtime frame by frame. The usual path is to write level progress, show the map, run frames and
 * then compare views, flags and scroll position with values worked out independently. Progress has
 * to be written before a show, because the show reads it to choose what to unlock and focus. Show
 * count and the init callback are static, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "board/LevelMapStartContext.h"
#include "core/GameLevelContainer.h"
#include "core/LevelManager.h"
#include "core/RedDotView.h"
#include "data/RewardVideoHelper.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/kernel/Input.h"
#include "shell/LevelEntryIndicator.h"
#include "shell/LevelMap.h"
#include "shell/LevelMapPhysics.h"
#include "shell/LevelSceneManager.h"
#include "shell/MapScrollView.h"
#include "shell/WorldMap.h"
#include "tests/support/TempFolder.h"

using namespace Engine;
using namespace Morvu;
using namespace Morvu::LevelMapNS;
using BubbleGameNS::LevelMapStartContext;

namespace {

// With 30 entry points on a layout page this fills exactly 60 pages, so the last level, 1799, is
// point 29 of page 59.
constexpr int kLevelCount = 1800;

/// The level map over a main group of 1,800 levels (without level definitions), set up and not shown.
class LevelMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Init();
        // The count is static and outlives a scene. Without the reset, a test's first show would
        // be treated as a later one, which unlocks levels differently.
        LevelMap::s_sceneShowCount = 0;
        LevelMap::s_isAppInitCompleted = [] { return true; };
        GameObject* app = GameObject::Create("App");
        m_levels = app->AddComponent<LevelManager>();
        GameLevelContainer main;
        main.m_levelName = "Main";
        main.m_levels.resize(kLevelCount);
        m_levels->AddLevel(main, 0);
        // TearDown clears the scene registry, so the scene has to be registered again for each
        // test, and before it is loaded by name.
        LevelMap::RegisterScene();
        SceneManager::LoadSceneAsync(LevelSceneManager::kSceneName);
        // Loading is asynchronous, so frames run until the map exists and has finished its own
        // setup. A fatal failure here makes gtest skip the test body, which would otherwise use a
        // null m_map.
        ASSERT_TRUE(Runtime::RunUntil([] { return LevelMap::Instance() && LevelMap::Instance()->IsSetup(); }, 30));
        m_map = LevelMap::Instance();
    }
    void TearDown() override {
        // Drops the static callback so that it does not carry over into later tests.
        LevelMap::s_isAppInitCompleted = nullptr;
        Runtime::Shutdown();
        SceneManager::ClearRegistry();
    }

    LevelStatus& Status(int index) { return *m_levels->GetMainLevel(index)->status; }
    /// Levels 0..last unlocked, all won but the last, which is won when `lastWon`.
    void Progress(int last, bool lastWon) {
        // Writes levels up to `last` and leaves the rest as they were. Progress(9, true) gives
        // levels 0 to 9 one win and two stars each while level 10 stays locked, so there is a
        // level to unlock. Progress(9, false) leaves level 9 open, unwon and without stars, so
        // there is none.
        for (int i = 0; i <= last; ++i) {
            Status(i).unlock = 1;
            Status(i).winCount = i < last || lastWon ? 1 : 0;
            Status(i).rate = i < last || lastWon ? 2 : 0;
        }
        m_levels->GetLevelInfo(0)->lastUnlockedLevelIndex = last;
    }
    void Show(std::shared_ptr<LevelMapStartContext> context = nullptr) {
        m_map->ShowScene(std::move(context));
        // A failed assertion in a helper returns from the helper alone. The test goes on after it,
        // so the checks that follow may fail as well.
        ASSERT_TRUE(Runtime::RunUntil([this] { return m_map->m_levelMapContext.launchIsCompleted; }, 60));
        Runtime::Frame();  // the culling of the last frame
    }
    WorldMap::ItemUpdater& Updater() { return *m_map->m_worldMap->m_itemUpdate(); }
    std::set<int> ShownEntries() {
        std::set<int> shown;
        // A set compares which levels are shown and ignores order. Two views of one level would
        // collapse into a single index.
        for (BaseLevelEntryItemView* view : Updater().visibleLevelEntries()) shown.insert(view->m_index);
        return shown;
    }
    /// Entries whose collider circle overlaps the screen's box in the content.
    std::set<int> EntriesOnScreen() {
        // Works out the expected entries without the physics query, by brute force over all
        // levels, so that the culling is checked against an independent answer.
        const Bounds b = m_map->m_worldMap->CalculateVisibleBounds();
        std::set<int> expected;
        const float r = m_map->m_mapResources->m_entryColliderRadius;
        for (int i = 0; i < kLevelCount; ++i) {
            const Vector2 p = m_map->m_worldMap->GetLevelEntryMapPosition(i);
            // Distance from the entry's centre to the box along one axis, zero while the centre
            // lies within the box's span. With a half width of 1 and a centre 1.3 away, dx is 0.3;
            // with dy 0.4 the circle touches the box when its radius is at least 0.5.
            const float dx = std::max(0.0f, std::abs(p.x - b.center.x) - b.extents.x);
            const float dy = std::max(0.0f, std::abs(p.y - b.center.y) - b.extents.y);
            if (dx * dx + dy * dy <= r * r) expected.insert(i);
        }
        return expected;
    }

    // Both pointers refer to components that the runtime's objects hold, so they are valid from
    // SetUp until Runtime::Shutdown.
    LevelManager* m_levels = nullptr;
    LevelMap* m_map = nullptr;
    // A fixture member, so the temporary folder exists before SetUp and is removed after TearDown,
    // around the runtime's whole life.
    TestSupport::TempDataFolder m_data;
};

TEST(WorldMapLayout, HundredLevelsOnTwelvePointPagesOfHeightTen) {
    WorldMapData data;
    data.mapSize = {3.0f, 10.0f};
    // Point 3 gets x = 0.3, y = 0.5 + 3 * 0.75 = 2.75 and theme 3 % 3 = 0. Level 99 is 8 * 12 + 3,
    // so it sits 8 pages of height 10 further up, at 82.75.
    for (int i = 0; i < 12; ++i) data.levelEntryPoints.push_back({{0.1f * i, 0.5f + 0.75f * i}, i % 3});
    // Level 99 is point 3 of page 8.
    EXPECT_FLOAT_EQ(data.GetPointPosition(99).x, 0.3f);
    EXPECT_FLOAT_EQ(data.GetPointPosition(99).y, 80.0f + 2.75f);
    EXPECT_EQ(data.GetPointData(99).themeIndex, 0);
    // The map ends 4 units above its last entry, not at the end of that entry's page.
    EXPECT_FLOAT_EQ(WorldMap::CalculateMapHeight(data, 100), 80.0f + 2.75f + 4.0f);
    // A position is the centre of a 5.12 high tile: tile -1 lies just below the map, centred at
    // -5.12 + 2.56.
    EXPECT_FLOAT_EQ(WorldMap::GetBackgroundPosition(-1).y, -2.56f);
    EXPECT_FLOAT_EQ(WorldMap::GetBackgroundPosition(3).y, 3 * 5.12f + 2.56f);
}

TEST(WorldMapLayout, ShippedLayoutJoinsTheArtPagesIntoOnePage) {
    Runtime::Init();
    const WorldMapData data = WorldMapData::LoadShipped();
    ASSERT_EQ(data.levelEntryPoints.size(), 30u);
    // Layout pixels become world units at 375 pixels per unit: a 1080 by 1920 art page is 2.88
    // wide and 5.12 high, and three of them stacked make one layout page.
    EXPECT_FLOAT_EQ(data.mapSize.x, 1080.0f / 375.0f);
    EXPECT_FLOAT_EQ(data.mapSize.y, 3 * 5.12f);
    // The first entry of the first art page: (517, 1802) pixels from the page's top left.
    EXPECT_NEAR(data.levelEntryPoints[0].position.x, (517.0f - 540.0f) / 375.0f, 1e-5f);
    // Pixel rows count down from the top while world y counts up from the bottom, hence the
    // subtraction: (1920 - 1802) / 375 is about 0.315. The x is measured from the page's middle at
    // 540.
    EXPECT_NEAR(data.levelEntryPoints[0].position.y, (1920.0f - 1802.0f) / 375.0f, 1e-5f);
    // The first entry of the second art page sits on the second tile and takes its theme.
    EXPECT_NEAR(data.levelEntryPoints[10].position.y, 5.12f + (1920.0f - 1806.0f) / 375.0f, 1e-5f);
    EXPECT_EQ(data.levelEntryPoints[10].themeIndex, 1);
    Runtime::Shutdown();
}

TEST(WorldMapLayout, UnreadableLayoutIsLoggedAndEmpty) {
    TestSupport::TempFolder folder;
    // A page size with one number instead of two is valid JSON but no usable layout. Loading it
    // reports an error that names the file and returns data without entry points rather than
    // throwing.
    TestSupport::TempFolder::WriteText(folder.File("layout.json"), "{\"pageSize\": [1080]}");
    // The capture has to exist before the load, or the message would be missed.
    LogCapture log;
    EXPECT_TRUE(WorldMapData::Load(folder.File("layout.json")).levelEntryPoints.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot read the map layout " + folder.File("layout.json")));
}

TEST_F(LevelMapTest, MapSizeAndCollidersFollowTheLevelCount) {
    const WorldMapData& data = m_map->m_mapResources->m_worldMapData;
    const float height = WorldMap::CalculateMapHeight(data, kLevelCount);
    // Level 1799 is point 29 of page 59, so the height is 59 full pages of 15.36, the point's own
    // y and the margin of 4.
    EXPECT_FLOAT_EQ(m_map->m_worldMap->m_mapSize().y, 15.36f * (1799 / 30) + data.levelEntryPoints[1799 % 30].position.y + 4.0f);
    EXPECT_FLOAT_EQ(m_map->m_worldMap->m_mapSize().y, height);
    // The value is the index of the last page, 59, and not the number of pages, 60.
    EXPECT_EQ(m_map->m_worldMap->m_pageCount(), 1799 / 30);
    // One collider per level and one per page tile from -1 to ceil(height / 5.12) + 1.
    auto* physics = static_cast<LevelMapPhysics*>(LevelSceneManager::levelMapPhysics);
    int entries = 0, pages = 0;
    for (const auto& child : physics->rootTransform->children()) {
        if (auto* entry = child->GetComponent<LevelEntryItemCollider>()) {
            ++entries;
            // One entry is enough to check placement: 1234 is 41 * 30 + 4, so its collider stands
            // at point 4 of page 41.
            if (entry->m_index == 1234) {
                EXPECT_FLOAT_EQ(child->transform().localPosition().y, data.GetPointPosition(1234).y);
            }
        }
        if (child->GetComponent<BackgroundItemCollider>()) ++pages;
    }
    EXPECT_EQ(entries, kLevelCount);
    // Counting from -1 to n + 1 inclusive gives n + 3 tiles. A height of 912 would be 178.125
    // tiles, rounded up to 179, and so 182 colliders.
    EXPECT_EQ(pages, static_cast<int>(std::ceil(height / 5.12f)) + 3);
}

TEST_F(LevelMapTest, CameraAndWorldBoundsComeFromTheWindow) {
    // The map's width of 2.88 units always fills the window's width, so the visible height follows
    // from the aspect. At an aspect of 0.5625 the half height would be 2.88 / 0.5625 / 2 = 2.56.
    const float w = 1080.0f / 375.0f;
    const float a = m_map->m_camera->aspect();
    EXPECT_FLOAT_EQ(m_map->m_camera->orthographicSize(), w / a / 2);
    EXPECT_FLOAT_EQ(m_map->m_worldBounds.extents.x, w / 2);
    EXPECT_FLOAT_EQ(m_map->m_worldBounds.extents.y, w / a / 2);
}

TEST_F(LevelMapTest, CullingShowsExactlyTheEntriesOnScreenAndPoolsTheirViews) {
    Progress(900, false);
    Show();
    // Both sides are computed for the same frame: one from the views the updater activated, the
    // other from geometry.
    EXPECT_EQ(ShownEntries(), EntriesOnScreen());
    EXPECT_TRUE(ShownEntries().count(900));
    const int created = Updater().createdEntryViewCount();
    // Scroll through a stretch of the map and back: views come from the pool, set up for their level.
    for (int step = 0; step < 120; ++step) {
        // Sixty steps of 0.4 go 24 units up and sixty more return to the start. The sets are
        // compared after each frame, so a view recycled too early or too late shows up at its
        // step.
        m_map->m_worldScrollView->ScrollBy(step < 60 ? 0.4f : -0.4f);
        Runtime::Frame();
        ASSERT_EQ(ShownEntries(), EntriesOnScreen()) << "step " << step;
    }
    // Allows a few extra views, since some stretches of the road hold more entries than the start.
    // Without reuse the number would grow with every level passed.
    EXPECT_LE(Updater().createdEntryViewCount(), created + 12);
    for (BaseLevelEntryItemView* view : Updater().visibleLevelEntries()) {
        ASSERT_NE(view->m_levelItem, nullptr);
        EXPECT_EQ(view->m_levelItem->levelName.index(), view->m_index);
        // Anchored positions are in UI pixels and map positions in world units, so one is
        // converted before they are compared.
        const Vector2 at = view->m_rectTransform->anchoredPosition() / kPixelsPerUnit;
        EXPECT_NEAR(at.y, m_map->m_worldMap->GetLevelEntryMapPosition(view->m_index).y, 1e-3f);
    }
}

TEST_F(LevelMapTest, PagesUseViewZeroBelowTheMapAndRepeatTheOthers) {
    // Five page views: the ground, then four that repeat.
    auto& views = Updater().m_mapItemViews;
    ASSERT_EQ(views.size(), 4u);
    views.push_back(views[1]);  // stands for a fifth template: only its place in the array matters here
    // Page -1 takes view 0, and page p from 0 up takes view p % 4 + 1, so page 4 wraps round to
    // view 1 and page 5 to view 2. The appended view is the same object as view 1, so it is
    // m_indexInMap that tells page 3 from page 4.
    const std::vector<std::pair<int, int>> cases = {{-1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 2}};
    for (auto [page, view] : cases) {
        // A small box at the tile's centre hits that one tile and no neighbour: for page 2 the
        // centre is 2 * 5.12 + 2.56 = 12.8.
        const Bounds at({0.0f, page * 5.12f + 2.56f, 0.0f}, {0.2f, 0.2f, 0.0f});
        Updater().UpdateItem(at);
        ASSERT_EQ(Updater().visibleBackgrounds().size(), 1u) << "page " << page;
        EXPECT_EQ(Updater().visibleBackgrounds()[0], views[static_cast<size_t>(view)]) << "page " << page;
        EXPECT_EQ(Updater().visibleBackgrounds()[0]->m_indexInMap, page);
    }
}

TEST_F(LevelMapTest, AFrameWithoutEntryHitsKeepsTheShownEntries) {
    Show();
    const std::set<int> before = ShownEntries();
    // With nothing shown beforehand, the comparison at the end would hold trivially.
    ASSERT_FALSE(before.empty());
    // Far to the side of the road: only page tiles are hit.
    Updater().UpdateItem(Bounds({2.5f, 3.0f, 0.0f}, {1.0f, 1.0f, 0.0f}));
    // Proves that the query did hit something, so the entries are kept because none of the hits
    // was an entry and not because the query came back empty.
    EXPECT_GT(Updater().colliderCount(), 0);
    EXPECT_EQ(ShownEntries(), before);
}

TEST_F(LevelMapTest, AtMostAHundredHitsCountInAFrame) {
    // The box covers hundreds of units of road at about 30 entries per 15.36 units, far more
    // colliders than the buffer holds. The count stops at the buffer size.
    Updater().UpdateItem(Bounds({0.0f, 300.0f, 0.0f}, {3.0f, 600.0f, 0.0f}));
    EXPECT_EQ(Updater().colliderCount(), WorldMap::ItemUpdater::kColliderBufferSize);
}

TEST_F(LevelMapTest, EntrySpritesFollowLockHardMarkAndRate) {
    // Leaves levels 0 to 2 won, level 3 open and levels 4 and up locked. The lines below then
    // adjust rates and hard marks on both sides of that border.
    Progress(3, false);
    Status(0).rate = 3;
    Status(1).rate = 7;  // out of range: clamped to three stars
    m_levels->GetMainLevel(2)->isHardLevel = true;
    m_levels->GetMainLevel(5)->isHardLevel = true;
    LevelEntryItemView* entry = LevelEntryItemView::Create(&m_map->m_worldMap->m_mapContentTransform->transform(),
                                                           m_map->m_mapResources->m_levelItemViewDef);
    const LevelItemViewDefAsset& def = *m_map->m_mapResources->m_levelItemViewDef;
    struct Case {
        int index;
        std::shared_ptr<Sprite> background;
        bool stars;
        int starSprite;
    };
    // The star sprite is picked by the rate, so level 2 keeps the two stars that Progress gave it.
    // A -1 marks a locked level, whose star image is hidden and whose sprite is not compared.
    const std::vector<Case> cases = {{0, def.bg_unlockSprite_normal, true, 3}, {1, def.bg_unlockSprite_normal, true, 3},
                                     {2, def.bg_unlockSprite_hard, true, 2},   {4, def.bg_lockedSprite_normal, false, -1},
                                     {5, def.bg_lockedSprite_hard, false, -1}};
    for (const Case& c : cases) {
        entry->SetLevelIndex(c.index, m_levels->GetMainLevel(c.index));
        EXPECT_EQ(entry->m_backgroundImage->sprite(), c.background) << "level " << c.index;
        EXPECT_EQ(entry->m_starRenderer->gameObject()->activeSelf(), c.stars) << "level " << c.index;
        if (c.starSprite >= 0) EXPECT_EQ(entry->m_starRenderer->sprite(), def.m_stars[static_cast<size_t>(c.starSprite)]);
        EXPECT_EQ(entry->m_indexLable->text(), std::to_string(c.index + 1));
        EXPECT_TRUE(entry->m_indexLable->enabled());
    }
    // Without level data the entry falls back to the plain locked look and hides its number.
    entry->SetLevelIndex(7, nullptr);
    EXPECT_EQ(entry->m_backgroundImage->sprite(), def.bg_lockedSprite_normal);
    EXPECT_FALSE(entry->m_indexLable->enabled());
}

TEST_F(LevelMapTest, FirstShowUnlocksTheNextLevelAtOnceAndFocusesIt) {
    // Level 9 is won but level 10 is still locked, so an open level 10 after the show can only be
    // the show's own work.
    Progress(9, true);
    Show();
    EXPECT_TRUE(Status(10).isUnlock());
    EXPECT_EQ(m_map->m_lastUnlockedLevelIndex, 10);
    EXPECT_EQ(m_map->m_enterSceneFocusedLevelIndex, 10);
    EXPECT_EQ(m_map->GetLevelToUnlock(), -1);  // nothing left for the unlock-and-play step
    EXPECT_FLOAT_EQ(m_map->m_worldScrollView->verticalNormalizedPosition(), m_map->GetVerticalNormalizedPosition(10));
}

TEST_F(LevelMapTest, LaterShowsFocusTheLevelToUnlockWithoutUnlockingIt) {
    // The first show uses up the first-show case. Level 4 is not won, so there is nothing to
    // unlock yet.
    Progress(4, false);
    Show();
    m_map->OnSceneStop();
    // Written between the two shows, as if levels had been won while the map was stopped. The
    // context then reports level 9 as the one just played.
    Progress(9, true);
    auto won = std::make_shared<LevelMapStartContext>();
    won->playingLevel = LevelName(0, 9);
    won->levelResultStatus = LevelResultStatus::Win;
    Show(won);
    // Unlocked by the last step of the show, with the indicator's move, not at once by its second step.
    EXPECT_TRUE(Status(10).isUnlock());
    // The show counts as complete while the indicator is still on its way to level 10, and that
    // move keeps the map busy.
    EXPECT_TRUE(m_map->m_levelIndicator->m_isMoving);
    EXPECT_TRUE(m_map->IsBusy());
    EXPECT_EQ(m_map->m_enterSceneFocusedLevelIndex, 10);
    EXPECT_EQ(m_map->m_levelMapContext.levelName, LevelName(0, 9));
    EXPECT_EQ(m_map->m_levelMapContext.lastPlayLevelStatus, LevelResultStatus::Win);
}

TEST_F(LevelMapTest, FocusedLevelFollowsThePlayedLevelWithItsFallbacks) {
    Progress(20, false);
    // Set by hand because no show runs here to fill it in. It is the level that the fallback cases
    // expect.
    m_map->m_lastUnlockedLevelIndex = 20;
    struct Case {
        const char* what;
        LevelName played;
        int focused;
    };
    // Level 21 is locked, so a played level 20 keeps the focus, while level 13 is open and takes
    // it over from level 12.
    const std::vector<Case> cases = {
        {"a lost level before the last stays focused unless the next is open", LevelName(0, 20), 20},
        {"a level whose next one is open moves on", LevelName(0, 12), 13},
        {"no level falls back to the last unlocked", LevelName::InvalidLevelName, 20},
        {"a level of another group falls back to the last unlocked", LevelName(1, 3), 20},
    };
    for (const Case& c : cases) EXPECT_EQ(m_map->GetFocusedLevelIndex(c.played), c.focused) << c.what;
}

TEST_F(LevelMapTest, TheLastLevelWonHasNothingToUnlockAndTheFocusIsClamped) {
    Progress(kLevelCount - 1, true);
    m_map->m_lastUnlockedLevelIndex = kLevelCount - 1;
    EXPECT_EQ(m_map->GetLevelToUnlock(), -1);
    // Level 1799 has no successor to unlock, and indexes past the end such as 1805 are clamped to
    // it.
    EXPECT_EQ(m_map->GetFocusedLevelIndex(LevelName(0, kLevelCount + 5)), kLevelCount - 1);
    m_map->MoveToLevelInstant(kLevelCount + 100);
    EXPECT_FLOAT_EQ(m_map->m_worldScrollView->verticalNormalizedPosition(), m_map->GetVerticalNormalizedPosition(kLevelCount - 1));
    EXPECT_GT(m_map->m_worldScrollView->verticalNormalizedPosition(), 0.99f);
}

TEST_F(LevelMapTest, FocusPutsTheLevelAThirdUpTheViewAndGlidesThereInAQuarterSecond) {
    Progress(600, false);
    Show();
    const float viewport = m_map->m_worldScrollView->m_viewportHeight;
    const float y = m_map->m_worldMap->GetLevelEntryPosition(600).y;
    // The scroll offset is the content position at the bottom of the view, so subtracting a third
    // of its height places the level a third of the way up.
    EXPECT_NEAR(m_map->m_worldScrollView->scrollOffset(), y - viewport / 3, 1e-3f);

    // Starts the glide from the bottom of the map, so that a position short of the target can be
    // told from an arrival.
    m_map->MoveToLevelInstant(0);
    EXPECT_FLOAT_EQ(m_map->GetVerticalNormalizedPosition(0), 0.0f);  // clamped at the content's start
    m_map->FocusLastUnlockedLevelWithAnimation();
    EXPECT_TRUE(m_map->m_isFocusingLevel);
    Runtime::Frame();
    EXPECT_FALSE(m_map->m_worldScrollView->enabled());  // no world input while the focus runs
    Runtime::RunFrames(13);                            // 14 frames of 1/60 s: not yet at 0.25 s
    EXPECT_TRUE(m_map->m_isFocusingLevel);
    EXPECT_LT(m_map->m_worldScrollView->verticalNormalizedPosition(), m_map->GetVerticalNormalizedPosition(600));
    // Sixteen frames are about 0.267 s, past the quarter second, so the glide has ended exactly on
    // its target.
    Runtime::RunFrames(2);
    EXPECT_FALSE(m_map->m_isFocusingLevel);
    EXPECT_FLOAT_EQ(m_map->m_worldScrollView->verticalNormalizedPosition(), m_map->GetVerticalNormalizedPosition(600));
    // The scroll view's enabled state is refreshed once per frame, so input opens one frame after
    // the focus ends.
    Runtime::Frame();
    EXPECT_TRUE(m_map->m_worldScrollView->enabled());
}

TEST_F(LevelMapTest, ShowSequenceRunsItsStepsInOrderAndOpensInputAtTheEnd) {
    Progress(30, false);
    // Calls ShowScene directly instead of the fixture's Show, which would run past the steps
    // observed here.
    m_map->ShowScene(nullptr);
    EXPECT_TRUE(LevelSceneManager::s_sceneIsStarted);
    EXPECT_FALSE(m_map->m_camera->gameObject()->activeSelf());
    // Frame by frame: the focus (2), then after a fixed step the camera (3), then the show count (6),
    // then the end of the show (12), each on a later frame than the one before.
    int focusedAt = -1, cameraAt = -1, countedAt = -1, completedAt = -1;
    // Notes the first frame on which each step's effect is visible. The checks compare their order
    // and not exact frame numbers, and the limit of 20 frames ends the loop if the show never
    // completes.
    for (int frame = 1; frame <= 20 && completedAt < 0; ++frame) {
        Runtime::Frame();
        if (focusedAt < 0 && m_map->m_shouldUpdateLevelItem) focusedAt = frame;
        if (cameraAt < 0 && m_map->m_camera->gameObject()->activeSelf()) cameraAt = frame;
        if (countedAt < 0 && LevelMap::s_sceneShowCount == 1) countedAt = frame;
        if (completedAt < 0 && m_map->m_levelMapContext.launchIsCompleted) completedAt = frame;
        if (completedAt < 0) EXPECT_FALSE(m_map->m_worldScrollView->enabled()) << "frame " << frame;
    }
    EXPECT_GT(focusedAt, 0);
    EXPECT_GT(cameraAt, focusedAt);
    EXPECT_GT(countedAt, cameraAt);
    EXPECT_GT(completedAt, countedAt);
    EXPECT_FLOAT_EQ(m_map->m_camera->depth(), LevelMap::kCameraDepth);
    Runtime::Frame();
    EXPECT_TRUE(m_map->m_worldScrollView->enabled());
}

TEST_F(LevelMapTest, AShowWaitsWhileTheMapIsBusy) {
    // A lock taken before the show holds the sequence back: ten frames later it has not reached
    // the show count. Releasing the lock lets the same request finish without a second call.
    m_map->m_levelMapContext.AddLock();
    m_map->ShowScene(nullptr);
    Runtime::RunFrames(10);
    EXPECT_EQ(LevelMap::s_sceneShowCount, 0);
    m_map->m_levelMapContext.ReleaseLock();
    ASSERT_TRUE(Runtime::RunUntil([this] { return m_map->m_levelMapContext.launchIsCompleted; }, 30));
    EXPECT_EQ(LevelMap::s_sceneShowCount, 1);
}

TEST_F(LevelMapTest, RedDotsHideAtShowAndFollowTheVideoAfterIdle) {
    GameObject* dotObject = GameObject::Create("Dot");
    GameObject* dotView = GameObject::Create("View", &dotObject->transform());
    auto* dot = dotObject->AddComponent<RedDotView>();
    dot->m_viewGameObject = dotView;
    // Starts with the dots visible, so that finding them hidden after the show proves the show hid
    // them.
    RedDotView::SetVisible(true);
    Show();
    EXPECT_FALSE(dotView->activeSelf());
    // Input keeps the map from idling.
    for (int i = 0; i < 60; ++i) {
        Input::InjectPointerDown({10, 10});
        Runtime::Frame();
        Input::InjectPointerUp({10, 10});
        Runtime::Frame();
    }
    EXPECT_FALSE(dotView->activeSelf());
    // The expected value is read from the helper, so the check holds whether or not a video is
    // available.
    const bool video = RewardVideoHelper::HasRewardVideo("main");
    Runtime::RunFrames(60);  // idle for a second
    EXPECT_EQ(dotView->activeSelf(), video);
    EXPECT_EQ(RedDotView::IsVisible(), video);
}

TEST_F(LevelMapTest, BusyMarkClosesWorldInput) {
    Show();
    EXPECT_TRUE(m_map->m_worldScrollView->enabled());
    // The lock is taken in the name of an object and released with the same one. The scroll view
    // reacts on the next frame, hence a frame after each change.
    m_map->m_levelMapContext.AddLock(m_map->gameObject());
    Runtime::Frame();
    EXPECT_FALSE(m_map->m_worldScrollView->enabled());
    m_map->m_levelMapContext.ReleaseLock(m_map->gameObject());
    Runtime::Frame();
    EXPECT_TRUE(m_map->m_worldScrollView->enabled());
}

TEST_F(LevelMapTest, WheelAndDragScrollTheMap) {
    // Starting around level 300 leaves room to scroll both ways, so clamping at an end cannot
    // distort the distances.
    Progress(300, false);
    Show();
    const float before = m_map->m_worldScrollView->scrollOffset();
    Input::InjectScroll({270, 480}, 2.0f);
    Runtime::Frame();
    EXPECT_NEAR(m_map->m_worldScrollView->scrollOffset(), before + 2 * MapScrollView::kWheelStep, 1e-4f);
    // Dragging the map down shows what lies above... and up, what lies below.
    const float atWheel = m_map->m_worldScrollView->scrollOffset();
    Input::InjectPointerDown({270, 600});
    Runtime::Frame();
    // Fifteen moves of 20 pixels, one per frame, make a gradual drag. The pointer's y falls while
    // the scroll offset grows.
    for (int y = 580; y >= 300; y -= 20) {
        Input::InjectPointerMove({270, static_cast<float>(y)});
        Runtime::Frame();
    }
    Input::InjectPointerUp({270, 300});
    Runtime::Frame();
    EXPECT_GT(m_map->m_worldScrollView->scrollOffset(), atWheel);
}

TEST_F(LevelMapTest, StoppingKeepsTheSceneLoadedAndReadyForTheNextShow) {
    Show();
    m_map->OnSceneStop();
    EXPECT_FALSE(LevelSceneManager::s_sceneIsStarted);
    EXPECT_FALSE(m_map->enabled());
    EXPECT_FALSE(m_map->m_camera->gameObject()->activeSelf());
    EXPECT_FALSE(m_map->m_mainWorld->activeSelf());
    EXPECT_FALSE(LevelSceneManager::levelMapPhysics->gameObject()->activeSelf());
    // Stopping switches the scene's objects off but does not unload them. The frames give a
    // pending unload the chance to happen before the check.
    Runtime::RunFrames(3);
    EXPECT_TRUE(SceneManager::IsSceneLoaded(LevelSceneManager::kSceneName));
    EXPECT_EQ(LevelMap::Instance(), m_map);
    Show();
    // The same map instance is shown again, and the count goes on from the first show.
    EXPECT_EQ(LevelMap::s_sceneShowCount, 2);
    EXPECT_TRUE(m_map->m_mainWorld->activeSelf());
    EXPECT_FALSE(ShownEntries().empty());
}

}  // namespace
