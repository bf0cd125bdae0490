/*
 * Runs the rescue level manager against a real level archive that the fixture writes to a
 * temporary folder and has the LevelManager read back. Settings, triggers and groups are built as
 * JSON by small helpers, so a test states only what differs. Data flows from that archive through
 * LoadLevel into both managers, which share the unlock and win state of the levels: a test unlocks
 * or wins through one and asks the other. Load has to come before any access to a rescue level's
 * status.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LevelArchive.h"
#include "core/LevelDefBaseAsset.h"
#include "core/LevelManager.h"
#include "core/LevelStatusSave.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "play/SaveAliceLevelManager.h"
#include "support/TempFolder.h"

namespace {
using namespace Morvu;
using Morvu::BubbleGameNS::SaveAliceLevelManager;
using Json = nlohmann::ordered_json;

/// A level record without a board, enough for the registry.
class RescueTestLevelAsset : public LevelDefBaseAsset {
public:
    // Made up front so that GetLevelDef has an object to return although no board was read.
    std::shared_ptr<LevelDef> m_def = std::make_shared<LevelDef>();
    std::shared_ptr<LevelDef> GetLevelDef() override { return m_def; }
    Json ToRecord() const override { return {{"type", "RescueTestLevelAsset"}}; }
};

Json Group(const std::string& name, int count) {
    Json levels = Json::array();
    for (int i = 0; i < count; ++i) levels.push_back({{"type", "RescueTestLevelAsset"}});
    return {{"m_levelName", name}, {"m_levels", levels}};
}

// Ammunition alternates with the index: even entries are unlimited, odd ones are not. For {90, 45,
// 0} the entries 0 and 2 are unlimited and entry 1 isn't, which lets a test tell neighbouring
// entries apart.
Json Levels(std::vector<int> seconds) {
    Json list = Json::array();
    for (size_t i = 0; i < seconds.size(); ++i) list.push_back({{"timeInSeconds", seconds[i]}, {"infinityAmmo", i % 2 == 0}});
    return list;
}

Json Triggers(std::vector<std::pair<int, int>> triggers) {
    Json list = Json::array();
    for (auto [after, index] : triggers) list.push_back({{"afterLevel", after}, {"levelIndex", index}});
    return list;
}

/// A main group of 12 levels and the rescue group "DuviRevad" of 3, with the rescue settings given.
Json Archive(const Json& settings) {
    Json root = Json::object();
    // A null value leaves the key out altogether instead of writing a null, which is how the test
    // of an archive without settings gets its input.
    if (!settings.is_null()) root["SaveAliceLevelDef"] = settings;
    root["LevelBundleInfo"] = {{"guid", "5a1e0000-0000-4000-8000-000000000001"},
                               {"levels", Json::array({Group("Main", 12), Group("DuviRevad", 3)})},
                               {"packDate", "2026-12-26"}};
    return root;
}

Json Settings(Json levels, Json triggers, const std::string& group = "DuviRevad") {
    return {{"levelDefs", std::move(levels)}, {"triggerDefs", std::move(triggers)}, {"m_levelName", group}};
}

class SaveAliceLevelManagerTest : public ::testing::Test {
protected:
    // The position of the rescue group in the archive's level list, where it follows the main
    // group at 0.
    static constexpr int kRescue = 1;

    void SetUp() override {
        Engine::Log::SetEcho(false);
        // The name must equal the "type" written by Group, because the record's type is what
        // selects the factory when the archive is read.
        LevelDefBaseAsset::RegisterType("RescueTestLevelAsset", [](const Json&, std::string&) -> std::unique_ptr<LevelDefBaseAsset> {
            return std::make_unique<RescueTestLevelAsset>();
        });
        Engine::Runtime::Init();
        m_previousStreaming = Engine::Paths::streamingAssetsPath();
        // The path is process-wide. It is pointed at the temporary folder before the managers
        // exist, and the previous value is kept so that TearDown can put it back for later tests.
        Engine::Paths::SetStreamingAssetsPath(m_streaming.path());
        Engine::GameObject* app = Engine::GameObject::Create("App");
        m_levels = app->AddComponent<LevelManager>();
        m_rescue = app->AddComponent<SaveAliceLevelManager>();
        Engine::Runtime::Frame();
    }
    void TearDown() override {
        Engine::Runtime::Shutdown();
        Engine::Paths::SetStreamingAssetsPath(m_previousStreaming);
        Engine::Log::SetEcho(true);
    }

    void Load(const Json& settings) {
        Engine::Paths::EnsureDirectory(m_streaming.File("Platform"));
        std::string error;
        // The archive goes exactly where the LevelManager says it will look, so the folder has to
        // exist first. Loading then finishes over several frames, hence the wait of at most 10
        // frames. A failed assertion leaves only this helper, not the calling test.
        ASSERT_TRUE(LevelArchive::Write(m_levels->GetLevelBundle(), Archive(settings), error)) << error;
        m_levels->LoadLevel();
        ASSERT_TRUE(Engine::Runtime::RunUntil([this] { return m_levels->m_isLevelLoaded; }, 10));
    }
    // Dereferences without a check, so it needs a loaded archive and an index from 0 to 2.
    LevelStatus& Rescue(int index) { return *m_levels->GetLevel(LevelName(kRescue, index))->status; }

    TestSupport::TempDataFolder m_data;
    TestSupport::TempFolder m_streaming;
    std::string m_previousStreaming;
    Engine::LogCapture log;
    LevelManager* m_levels = nullptr;
    SaveAliceLevelManager* m_rescue = nullptr;
};

TEST_F(SaveAliceLevelManagerTest, MatchingSettingsAreTakenWhenTheArchiveIsRead) {
    Load(Settings(Levels({90, 45, 0}), Triggers({{9, 0}})));
    ASSERT_TRUE(m_rescue->HasData());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Duvi Revad level is loaded"));
    EXPECT_TRUE(m_rescue->IsSaveAliceLevel(LevelName(kRescue, 2)));
    EXPECT_FALSE(m_rescue->IsSaveAliceLevel(LevelName(0, 2)));
    EXPECT_FALSE(m_rescue->IsSaveAliceLevel(LevelName::InvalidLevelName));
    ASSERT_NE(m_rescue->GetLevelDef(1), nullptr);
    EXPECT_EQ(m_rescue->GetLevelDef(1)->timeInSeconds, 45);
    EXPECT_FALSE(m_rescue->GetLevelDef(1)->infinityAmmo);
    EXPECT_TRUE(m_rescue->GetLevelDef(0)->infinityAmmo);
    EXPECT_EQ(m_rescue->GetLevelDef(3), nullptr) << "an index at the list's count has no settings";
    EXPECT_EQ(m_rescue->GetLevelDef(-1), nullptr);
}

TEST_F(SaveAliceLevelManagerTest, SettingsThatDoNotFitTheGroupAreDroppedWhole) {
    struct Case {
        const char* what;
        Json settings;
    };
    // Each case breaks one condition and keeps the rest valid. In the second, the trigger {9, 0}
    // is fine by itself, but index 3 is outside a group of three levels, and that one entry costs
    // the whole settings.
    const std::vector<Case> cases = {
        {"a level list one entry short", Settings(Levels({90, 90}), Triggers({{9, 0}}))},
        {"a trigger at the group's level count", Settings(Levels({90, 90, 90}), Triggers({{9, 0}, {10, 3}}))},
        {"a negative trigger index", Settings(Levels({90, 90, 90}), Triggers({{9, -1}}))},
        {"a group the archive does not have", Settings(Levels({90, 90, 90}), Triggers({}), "Elsewhere")},
        {"no level list", Json{{"triggerDefs", Triggers({})}, {"m_levelName", "DuviRevad"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, so each case first tears that state down and
        // builds a new one. The last case's state is left for the framework's own TearDown.
        TearDown();
        SetUp();
        Load(c.settings);
        EXPECT_FALSE(m_rescue->HasData());
        EXPECT_FALSE(log.Contains("Duvi Revad level is loaded"));
        EXPECT_TRUE(log.ContainsFragment("The rescue-mode level settings are not used: "));
        EXPECT_FALSE(m_rescue->IsSaveAliceLevel(LevelName(kRescue, 0))) << "the rescue levels play as Classic levels";
        EXPECT_EQ(m_rescue->GetLevelDef(0), nullptr);
        EXPECT_EQ(m_rescue->GetTriggerLevelName(11), LevelName::InvalidLevelName);
        // The level really is open and not won, so the answers below can only come from the
        // missing settings and not from a lock.
        m_levels->UnlockLevel(LevelName(kRescue, 0));
        EXPECT_FALSE(m_rescue->HasAnyLevelCanPlay());
        EXPECT_EQ(m_rescue->GetFirstPlayableLevelName(), LevelName::InvalidLevelName);
    }
}

TEST_F(SaveAliceLevelManagerTest, AnArchiveWithoutSettingsLeavesTheManagerQuietlyWithoutData) {
    Load(Json());
    EXPECT_FALSE(m_rescue->HasData());
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
    m_rescue->SyncLevel(12);
    EXPECT_FALSE(Rescue(0).isUnlock());
}

// A trigger counts once the level won is at or above its afterLevel, and the first in the list
// whose rescue level is still locked is returned. With level 9, the triggers at 5 and 9 both
// count: rescue level 0 comes first, then 1 once 0 is open. Level 10 finds nothing left, as the
// last trigger needs 11.
TEST_F(SaveAliceLevelManagerTest, OneWinOpensTheFirstLockedTriggeredLevel) {
    Load(Settings(Levels({90, 90, 90}), Triggers({{5, 0}, {9, 1}, {11, 2}})));
    EXPECT_EQ(m_rescue->GetTriggerLevelName(4), LevelName::InvalidLevelName) << "no trigger follows level 4";
    const LevelName first = m_rescue->GetTriggerLevelName(9);
    EXPECT_EQ(first, LevelName(kRescue, 0));
    EXPECT_FALSE(Rescue(0).isUnlock()) << "the query opens nothing itself";
    m_levels->UnlockLevel(first);
    EXPECT_EQ(m_rescue->GetTriggerLevelName(9), LevelName(kRescue, 1)) << "the next win of level 9 or above";
    m_levels->UnlockLevel(LevelName(kRescue, 1));
    EXPECT_EQ(m_rescue->GetTriggerLevelName(10), LevelName::InvalidLevelName) << "level 11's trigger needs a higher level";
    EXPECT_EQ(m_rescue->GetTriggerLevelName(11), LevelName(kRescue, 2));
}

// Both triggers are reached by level 7. The first in the list points to an open level, so the
// search must go on to the second instead of stopping with no result.
TEST_F(SaveAliceLevelManagerTest, ATriggerWhoseLevelIsOpenAlreadyIsSkipped) {
    Load(Settings(Levels({90, 90, 90}), Triggers({{3, 2}, {5, 0}})));
    m_levels->UnlockLevel(LevelName(kRescue, 2));
    EXPECT_EQ(m_rescue->GetTriggerLevelName(7), LevelName(kRescue, 0));
}

TEST_F(SaveAliceLevelManagerTest, TheStartUpCatchUpOpensTheLevelsOfTriggersBelowItsLevel) {
    Load(Settings(Levels({90, 90, 90}), Triggers({{5, 0}, {8, 1}, {9, 2}})));
    // Ten main levels passed: the app asks with 9, so the trigger after level 9 is left to the win path.
    m_rescue->SyncLevel(9);
    EXPECT_TRUE(Rescue(0).isUnlock());
    EXPECT_TRUE(Rescue(1).isUnlock());
    EXPECT_FALSE(Rescue(2).isUnlock());
    EXPECT_EQ(Rescue(1).unlock, 1) << "not a cheat unlock";
    EXPECT_EQ(m_levels->GetLastUnlockedLevelIndex(kRescue), 1);
    EXPECT_TRUE(m_levels->GetSave(kRescue)->m_dirty);
}

TEST_F(SaveAliceLevelManagerTest, OnlyOpenLevelsNeverWonArePlayable) {
    Load(Settings(Levels({90, 90, 90}), Triggers({})));
    EXPECT_FALSE(m_rescue->HasAnyLevelCanPlay());
    m_levels->UnlockLevel(LevelName(kRescue, 1));
    EXPECT_TRUE(m_rescue->HasAnyLevelCanPlay());
    EXPECT_EQ(m_rescue->GetFirstPlayableLevelName(), LevelName(kRescue, 1));
    // Winning is recorded directly in the shared status, so the manager has to read it at the time
    // of the question and can't rely on an answer it gave before.
    Rescue(1).winCount = 1;
    EXPECT_FALSE(m_rescue->HasAnyLevelCanPlay()) << "a won level stays open but is no longer playable";
    EXPECT_TRUE(Rescue(1).isUnlock());
    m_levels->UnlockLevel(LevelName(kRescue, 2));
    // Level 2 was opened before level 0, so the expected answer of 0 shows that the order of
    // unlocking plays no part.
    m_levels->UnlockLevel(LevelName(kRescue, 0));
    EXPECT_EQ(m_rescue->GetFirstPlayableLevelName(), LevelName(kRescue, 0)) << "group order";
}

TEST_F(SaveAliceLevelManagerTest, TheDebugResetLocksEveryRescueLevelAndKeepsBestScores) {
    Load(Settings(Levels({90, 90, 90}), Triggers({})));
    for (int i = 0; i < 3; ++i) {
        m_levels->UnlockLevel(LevelName(kRescue, i));
        // The fields are filled with non-zero values in order, the score third, so that a field
        // the reset forgets shows up in the sum below. The scores 1000, 1001 and 1002 differ to
        // reveal a mix-up between levels.
        Rescue(i) = LevelStatus{1, 3, 1000 + i, 2, 1, 4};
        // The level entry carries win and lose counts of its own beside those in its status, and
        // the reset has to clear both sets.
        m_levels->GetLevel(LevelName(kRescue, i))->winCount = 2;
        m_levels->GetLevel(LevelName(kRescue, i))->loseCount = 1;
    }
    // Unlocking has marked the save as changed. Clearing the mark first lets the check at the end
    // show that the reset itself doesn't set it again.
    m_levels->GetSave(kRescue)->m_dirty = false;
    m_rescue->ResetLevel();
    for (int i = 0; i < 3; ++i) {
        const LevelStatus& status = Rescue(i);
        EXPECT_EQ(status.unlock + status.rate + status.winCount + status.loseCount + status.playCount, 0) << i;
        EXPECT_EQ(status.score, 1000 + i) << "the best score stays";
        EXPECT_EQ(m_levels->GetLevel(LevelName(kRescue, i))->winCount, 0);
        EXPECT_EQ(m_levels->GetLevel(LevelName(kRescue, i))->loseCount, 0);
    }
    EXPECT_EQ(m_levels->GetLastUnlockedLevelIndex(kRescue), -1);
    EXPECT_FALSE(m_levels->GetSave(kRescue)->m_dirty);
    EXPECT_TRUE(m_levels->GetLevel(LevelName(0, 0))->status->isUnlock()) << "the main group is untouched";
}

}  // namespace
