/*
 * Loads the packed level archive through the level manager and checks its content, so a failure
 * here usually points at level data rather than at game code. The set-up loads the archive anew
 * for each test and keeps the manager, the rescue settings found in the archive and the errors
 * logged on the way. Group 0 holds the main levels and group 1 the rescue levels, whose settings
 * are matched to them by index. One test reads the source files instead and ties their number to
 * the packed levels. The set-up does not itself fail when loading does, so tests assert that the
 * archive is loaded before they rely on it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "board/BubbleLevelDef.h"
#include "board/BubbleLevelPacker.h"
#include "board/BubbleLevelValidator.h"
#include "core/LevelArchive.h"
#include "core/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "support/TempFolder.h"

namespace {
using namespace Morvu;
using namespace Morvu::BubbleGameNS;
using Json = nlohmann::ordered_json;

// A lower bound rather than the exact number, so that adding main levels does not break the test.
constexpr int kMinimumMainLevels = 100;
constexpr const char* kRescueGroup = "DuviRevad";

/// The level archive the build packed, loaded by the registry the way the game loads it.
class ShippedLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Init();
        m_manager = Engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        // Added before LoadLevel, since the event is raised while the archive loads. The settings
        // are copied into the fixture, so they do not depend on the archive root after the
        // callback.
        m_manager->m_onLevelLoadedFromBundleEvent.Add([this](LevelArchive*, LevelArchiveRoot* root) {
            if (const Json* settings = root->GetComponent(BubbleLevelPacker::kRescueSettingsName)) m_rescue = *settings;
        });
        // Capturing starts right before the load and ends with this function, so the error
        // messages are copied out for the tests to print.
        Engine::LogCapture log;
        m_manager->LoadLevel();
        Engine::Runtime::RunUntil([this] { return m_manager->m_isLevelLoaded; }, 10);
        m_errors = log.Messages(Engine::LogLevel::Error);
    }
    void TearDown() override { Engine::Runtime::Shutdown(); }

    // Gives null for a missing item as well as for a definition of another type, so one null check
    // covers both.
    static std::shared_ptr<BubbleLevelDef> Def(const LevelItemData* item) {
        return item ? std::dynamic_pointer_cast<BubbleLevelDef>(item->levelDef) : nullptr;
    }

    // Being a member, the folder is made before SetUp starts the runtime and removed after
    // TearDown has shut it down.
    TestSupport::TempDataFolder m_data;
    LevelManager* m_manager = nullptr;
    Json m_rescue;
    std::vector<std::string> m_errors;
};

TEST_F(ShippedLevelsTest, TheArchiveLoadsEveryLevelWithoutAnError) {
    ASSERT_TRUE(m_manager->m_isLevelLoaded) << ::testing::PrintToString(m_errors);
    EXPECT_TRUE(m_errors.empty()) << ::testing::PrintToString(m_errors);
    EXPECT_FALSE(m_manager->m_guid.empty());
    ASSERT_NE(m_manager->GetMainLevelInfo(), nullptr);
    EXPECT_EQ(m_manager->GetMainLevelInfo(), m_manager->GetLevelInfo(0));
    EXPECT_GE(m_manager->GetLevelCount(0), kMinimumMainLevels);
    // Other tests address the groups by the fixed indices 0 and 1, so a third group or a changed
    // order has to show up here.
    ASSERT_EQ(m_manager->GetGroupCount(), 2);
    EXPECT_EQ(m_manager->GetLevelInfo(1)->name, kRescueGroup);
    for (int group = 0; group < m_manager->GetGroupCount(); ++group)
        for (int i = 0; i < m_manager->GetLevelCount(group); ++i)
            EXPECT_NE(Def(m_manager->GetLevel(LevelName(group, i))), nullptr) << LevelName(group, i).ToString();
}

TEST_F(ShippedLevelsTest, EveryPackedLevelValidates) {
    ASSERT_TRUE(m_manager->m_isLevelLoaded);
    for (int group = 0; group < m_manager->GetGroupCount(); ++group) {
        for (int i = 0; i < m_manager->GetLevelCount(group); ++i) {
            auto def = Def(m_manager->GetLevel(LevelName(group, i)));
            ASSERT_NE(def, nullptr);
            BubbleLevelValidator::Options options;
            // Unlimited shots are set in the rescue settings and not in the level, so the
            // validator has to be told. Entry i of levelDefs belongs to level i of the group; if
            // the two orders differed, levels would be checked under the wrong rule.
            if (group == 1) options.infiniteShots = m_rescue["levelDefs"][i]["infinityAmmo"].get<bool>();
            // The validator works on JSON, so the loaded definition is written back first. This
            // checks the level as it came out of the archive, not its source text.
            auto reasons = BubbleLevelValidator::Validate(def->ToJson(), options);
            EXPECT_TRUE(reasons.empty()) << LevelName(group, i).ToString() << ": " << ::testing::PrintToString(reasons);
        }
    }
}

TEST_F(ShippedLevelsTest, EverySourceFileValidates) {
    const std::string root = Engine::Paths::Combine(Engine::Paths::sourceAssetsPath(), "levels");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // The manifest is a JSON file too but describes no level, so it would fail validation and
        // upset the count below.
        if (entry.path().extension() != ".json" || entry.path().filename() == BubbleLevelPacker::kManifestName) continue;
        ++files;
        auto reasons = BubbleLevelPacker::ValidateFile(entry.path().string());
        EXPECT_TRUE(reasons.empty()) << entry.path() << ": " << ::testing::PrintToString(reasons);
    }
    // A source file left out of the archive, or a packed level without a file, makes the two
    // numbers differ.
    EXPECT_EQ(files, m_manager->GetLevelCount(0) + m_manager->GetLevelCount(1));
}

TEST_F(ShippedLevelsTest, HardLevelsAreWhereTheRegistryMarksThem) {
    ASSERT_TRUE(m_manager->m_isLevelLoaded);
    int hard = 0;
    for (int i = 0; i < m_manager->GetLevelCount(0); ++i) {
        const LevelItemData* item = m_manager->GetMainLevel(i);
        EXPECT_EQ(Def(item)->isHard, item->isHardLevel) << "main level index " << i;
        // Adds 1 for each hard level. The check after the loop keeps the comparison from passing
        // merely because no level is marked on either side.
        hard += item->isHardLevel;
    }
    EXPECT_GE(hard, 1);
    for (int i = 0; i < m_manager->GetLevelCount(1); ++i) EXPECT_FALSE(Def(m_manager->GetLevel(LevelName(1, i)))->isHard);
}

TEST_F(ShippedLevelsTest, TheRescueSettingsMatchTheirGroup) {
    ASSERT_TRUE(m_manager->m_isLevelLoaded);
    ASSERT_TRUE(m_rescue.is_object());
    EXPECT_EQ(m_rescue["m_levelName"], kRescueGroup);
    const int count = m_manager->GetLevelCount(1);
    ASSERT_EQ(static_cast<int>(m_rescue["levelDefs"].size()), count);
    for (const Json& level : m_rescue["levelDefs"]) EXPECT_GT(level["timeInSeconds"].get<int>(), 0);
    ASSERT_FALSE(m_rescue["triggerDefs"].empty());
    // Collects the distinct levels that triggers open. As each index is checked to lie within 0
    // and count - 1, a set of count entries means that none is missing. With three levels,
    // triggers for 0, 1 and 1 give a size of 2 and fail.
    std::set<int> opened;
    for (const Json& trigger : m_rescue["triggerDefs"]) {
        opened.insert(trigger["levelIndex"].get<int>());
        EXPECT_GE(trigger["levelIndex"].get<int>(), 0);
        EXPECT_LT(trigger["levelIndex"].get<int>(), count);
        EXPECT_LT(trigger["afterLevel"].get<int>(), m_manager->GetLevelCount(0));
    }
    EXPECT_EQ(static_cast<int>(opened.size()), count) << "every rescue level is opened by a trigger";
}

TEST_F(ShippedLevelsTest, TheMainPathStartsPlainAndBringsInOneNewKindOrTagAtATime) {
    constexpr int kCollectableTutorialIndex = 6;
    ASSERT_TRUE(m_manager->m_isLevelLoaded);
    // Plain colour bubbles are known from the start, so they never count as something new.
    std::set<int> seen = {static_cast<int>(BubbleKind::Type::Color)};
    size_t colours = 0;
    for (int i = 0; i < m_manager->GetLevelCount(0); ++i) {
        auto def = Def(m_manager->GetMainLevel(i));
        std::set<int> fresh;
        for (const BubbleDef& bubble : def->bubbles) {
            int kind = static_cast<int>(bubble.kindType);
            if (!seen.count(kind)) fresh.insert(kind);
            // Walks the 32 tag bits; the shift after the highest bit gives 0 and ends the loop.
            // Tags share the set with the kinds and are moved up by 1000 to keep them apart: tag
            // bit 4 is stored as 1004, kind 4 as 4. A bubble with both a new kind and a new tag
            // therefore brings in two things.
            for (uint32_t bit = 1; bit != 0; bit <<= 1)
                if (static_cast<uint32_t>(bubble.tags) & bit && !seen.count(1000 + static_cast<int>(bit)))
                    fresh.insert(1000 + static_cast<int>(bit));
        }
        EXPECT_LE(fresh.size(), 1u) << "main level index " << i << " brings in several new kinds";
        // The first ten levels are plain colours, but for the gems that level 7 brings in with the
        // collectable tutorial.
        if (i < 10) {
            std::set<int> allowed;
            if (i == kCollectableTutorialIndex) allowed.insert(static_cast<int>(BubbleKind::Type::GemCollect));
            for (int kind : fresh) EXPECT_TRUE(allowed.count(kind)) << "main level index " << i << " is not plain colours";
        }
        if (i == kCollectableTutorialIndex)
            EXPECT_GT(def->gemCount, 0) << "the collectable tutorial's level has gems to show";
        // Done after the checks, since fresh must be measured against the earlier levels alone. It
        // also keeps a kind that failed once from being reported again for later levels.
        seen.insert(fresh.begin(), fresh.end());
        EXPECT_GE(def->bubbleColors.size(), colours) << "main level index " << i << " has fewer colours than before";
        // Keeps the largest palette so far, so a level is held against all those before it: sizes
        // 3, 4, 3 fail at the third level.
        colours = std::max(colours, def->bubbleColors.size());
    }
    // Counts kinds and tags together, including the plain colour put in at the start, so the main
    // path has to bring in at least nine more.
    EXPECT_GE(seen.size(), 10u);
}

}  // namespace
