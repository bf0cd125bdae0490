/*
 * Loads level archives and saved statuses from temporary folders through a running engine, then
 * checks groups, unlock states, ratings and the files left on disk. Small helpers build the
 * archive and status JSON, and the fixture swaps in its own streaming path and puts the old one
 * back afterwards. A test writes its status file before loading, because statuses are read and
 * normalised during the load. Unlocks mark a group dirty, and a save, pause, scene change or quit
 * then writes it.
 */
#include <gtest/gtest.h>

#include "core/GameLevelContainer.h"
#include "core/LevelArchive.h"
#include "core/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/kernel/Application.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Input.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "support/TempFolder.h"

namespace {
using namespace Morvu;
using Json = nlohmann::ordered_json;
using TestSupport::TempFolder;

/// A level asset without board content, enough for the registry.
class PlainLevelAsset : public LevelDefBaseAsset {
public:
    std::shared_ptr<LevelDef> m_def = std::make_shared<LevelDef>();
    std::shared_ptr<LevelDef> GetLevelDef() override { return m_def; }
    Json ToRecord() const override { return {{"type", "PlainLevelAsset"}, {"levelType", static_cast<int>(levelType)}}; }
};

// The factory reports failure by filling error and returning null, so a test can plant an
// unreadable record by adding a "broken" member. Other records give a default asset, and their
// levelType is not read.
void RegisterPlainLevelAsset() {
    LevelDefBaseAsset::RegisterType("PlainLevelAsset", [](const Json& record, std::string& error) -> std::unique_ptr<LevelDefBaseAsset> {
        if (record.contains("broken")) {
            error = "the record is broken";
            return nullptr;
        }
        return std::make_unique<PlainLevelAsset>();
    });
}

Json Group(const std::string& name, int count) {
    Json levels = Json::array();
    for (int i = 0; i < count; ++i) levels.push_back({{"type", "PlainLevelAsset"}, {"levelType", 0}});
    return {{"m_levelName", name}, {"m_levels", levels}};
}

// Members of extra become siblings of LevelBundleInfo in the root object, which is how tests add
// further root components.
Json Bundle(std::vector<Json> groups, Json extra = Json::object()) {
    Json root = extra;
    root["LevelBundleInfo"] = {{"guid", "1f6e4c1a-0000-4000-8000-000000000001"}, {"levels", groups}, {"packDate", "2024-05-01"}};
    return root;
}

// The six numbers follow the order in the file: {1, 5, 10, 1, 0, 1} is an unlocked level with rate
// 5, score 10, one win and one play. The position in the list is the level index.
std::string StatusJson(const std::vector<std::array<int, 6>>& statuses, const std::string& group = "Main") {
    Json list = Json::array();
    for (const auto& s : statuses)
        list.push_back({{"unlock", s[0]}, {"rate", s[1]}, {"score", s[2]}, {"winCount", s[3]}, {"loseCount", s[4]}, {"playCount", s[5]}});
    return Json{{"m_levelStatus", list}, {"m_version", 1}, {"levelName", group}}.dump();
}

class LevelManagerTest : public ::testing::Test {
protected:
    // The old streaming path is read before it is replaced so that TearDown can restore it. The
    // closing frame runs before the test body, so tests that count frames start from there.
    void SetUp() override {
        Engine::Log::SetEcho(false);
        RegisterPlainLevelAsset();
        Engine::Runtime::Init();
        m_previousStreaming = Engine::Paths::streamingAssetsPath();
        Engine::Paths::SetStreamingAssetsPath(m_streaming.path());
        m_manager = Engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        Engine::Runtime::Frame();
    }
    // Path, version and log echo are shared by the whole process and would otherwise leak into
    // later tests. The folder members are destroyed after this method, so they outlive the
    // runtime.
    void TearDown() override {
        Engine::Runtime::Shutdown();
        Engine::Paths::SetStreamingAssetsPath(m_previousStreaming);
        Engine::Application::setVersion("1.0.0");
        Engine::Log::SetEcho(true);
    }

    void WriteArchive(const Json& root) {
        Engine::Paths::EnsureDirectory(m_streaming.File("Platform"));
        std::string error;
        ASSERT_TRUE(LevelArchive::Write(m_manager->GetLevelBundle(), root, error)) << error;
    }
    void Load(const Json& root) {
        WriteArchive(root);
        LoadNow();
    }
    // RunUntil stops once the flag is set; the limit of 10 ends the wait when a load fails and the
    // flag stays false, which the tests of missing and damaged archives depend on.
    void LoadNow() {
        m_manager->LoadLevel();
        Engine::Runtime::RunUntil([this] { return m_manager->m_isLevelLoaded; }, 10);
    }
    std::string StatusFile(const std::string& group = "Main") { return m_data.File("LD_" + group); }
    // Takes the index first and the group second, the reverse of LevelName: Status(0, 1) is level
    // 0 of group 1. The level has to be registered, since GetLevel gives null otherwise.
    LevelStatus& Status(int index, int group = 0) { return *m_manager->GetLevel(LevelName(group, index))->status; }
    void Pause() {
        Engine::Input::Inject({Engine::InputEventType::Pause});
        Engine::Runtime::Frame();
    }

    TestSupport::TempDataFolder m_data;
    TempFolder m_streaming;
    std::string m_previousStreaming;
    LevelManager* m_manager = nullptr;
};

// With no status file, loading unlocks level 0 of the main group and nothing in Rescue, hence the
// indices 0 and -1. That automatic unlock does not make the group dirty, so neither the pause nor
// the save creates a file.
TEST_F(LevelManagerTest, FirstRunUnlocksOnlyTheFirstMainLevelAndWritesNothing) {
    Load(Bundle({Group("Main", 5), Group("Rescue", 3)}));
    ASSERT_TRUE(m_manager->m_isLevelLoaded);
    EXPECT_EQ(m_manager->m_guid, "1f6e4c1a-0000-4000-8000-000000000001");
    EXPECT_EQ(m_manager->GetGroupCount(), 2);
    EXPECT_EQ(m_manager->GetLevelCount(0), 5);
    EXPECT_EQ(m_manager->GetLevelInfo(1)->name, "Rescue");
    EXPECT_EQ(Status(0).unlock, 1);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(Status(i).unlock, 0) << i;
    EXPECT_EQ(Status(0, 1).unlock, 0);
    EXPECT_EQ(m_manager->GetLastUnlockedLevelIndex(0), 0);
    EXPECT_EQ(m_manager->GetLastUnlockedLevelIndex(1), -1);
    Pause();
    m_manager->Save();
    EXPECT_FALSE(TempFolder::Exists(StatusFile()));
    EXPECT_FALSE(TempFolder::Exists(StatusFile("Rescue")));
}

// The flag is still false after LoadLevel returns and after one frame, and turns true in the
// second. The later archive with 7 levels is ignored because the registry is already loaded.
TEST_F(LevelManagerTest, LoadingTakesFramesAndHappensOnce) {
    WriteArchive(Bundle({Group("Main", 2)}));
    m_manager->LoadLevel();
    EXPECT_FALSE(m_manager->m_isLevelLoaded);
    Engine::Runtime::Frame();
    EXPECT_FALSE(m_manager->m_isLevelLoaded);
    Engine::Runtime::Frame();
    EXPECT_TRUE(m_manager->m_isLevelLoaded);
    WriteArchive(Bundle({Group("Main", 7)}));
    LoadNow();
    EXPECT_EQ(m_manager->GetLevelCount(0), 2);
}

// Unlock 2, or a higher value read as 2, survives as a normal unlock only if the level was won and
// lies before the first locked level; otherwise the entry is zeroed. Entries 3 and 7 are both won
// debug unlocks, and only their side of the gap at 5 makes the difference.
TEST_F(LevelManagerTest, StatusesAreNormalisedOnLoad) {
    // unlock, rate, score, winCount, loseCount, playCount
    TempFolder::WriteText(StatusFile(), StatusJson({
        {1, 5, 10, 1, 0, 1},   // 0: rate 5 -> 3
        {1, -2, 0, 1, 0, 1},   // 1: rate -2 -> 0
        {0, 0, 0, 0, 1, 1},    // 2: one loss -> unlocked
        {2, 2, 50, 1, 0, 2},   // 3: debug unlock, won, before the gap -> 1
        {7, 1, 40, 1, 0, 1},   // 4: 7 is read as 2, won -> 1
        {2, 1, 30, 0, 0, 4},   // 5: debug unlock never won -> all zero, the gap starts here
        {1, 1, 20, 1, 0, 1},   // 6: after the gap
        {2, 3, 90, 3, 1, 5},   // 7: debug unlock won after the gap -> all zero
    }));
    Load(Bundle({Group("Main", 8)}));
    EXPECT_EQ(Status(0).rate, 3);
    EXPECT_EQ(Status(1).rate, 0);
    EXPECT_EQ(Status(2).unlock, 1);
    EXPECT_EQ(Status(3).unlock, 1);
    EXPECT_EQ(Status(3).score, 50);
    EXPECT_EQ(Status(4).unlock, 1);
    EXPECT_EQ(Status(5).unlock, 0);
    EXPECT_EQ(Status(5).playCount, 0);
    EXPECT_EQ(Status(5).score, 0);
    EXPECT_EQ(Status(6).unlock, 1);
    EXPECT_EQ(Status(7).unlock, 0);
    EXPECT_EQ(Status(7).winCount, 0);
    EXPECT_EQ(Status(7).score, 0);
    // Levels 0 to 4 are unlocked without a break; level 6 is unlocked too but lies behind the gap.
    // Its rate still counts in the sum below.
    EXPECT_EQ(m_manager->GetLastUnlockedLevelIndex(0), 4);
    EXPECT_EQ(m_manager->GetMainLevelRateCount(), 3 + 0 + 0 + 2 + 1 + 0 + 1 + 0);
}

// Levels 0 to 10 are unlocked in a row and 11 is locked, so the search gives 10 and the win on 12
// does not pull it forward. Being unlocked is enough: level 10 has no win.
TEST_F(LevelManagerTest, TheLastUnlockedIndexStopsAtTheFirstGap) {
    std::vector<std::array<int, 6>> statuses;
    for (int i = 0; i < 10; ++i) statuses.push_back({1, 3, 100, 1, 0, 1});
    statuses.push_back({1, 0, 0, 0, 0, 1});  // 10 unlocked, not won
    statuses.push_back({0, 0, 0, 0, 0, 0});  // 11 locked
    statuses.push_back({1, 2, 100, 1, 0, 1});  // 12 won
    TempFolder::WriteText(StatusFile(), StatusJson(statuses));
    Load(Bundle({Group("Main", 15)}));
    EXPECT_EQ(m_manager->GetLastUnlockedLevelIndex(0), 10);
    EXPECT_TRUE(m_manager->IsCurrentLevel(LevelName(0, 10)));
    EXPECT_EQ(m_manager->GetLastUnlockedLevel(0), LevelName(0, 10));
}

TEST_F(LevelManagerTest, EveryTenthLevelFromTheThirtyNinthOfTheMainGroupIsHard) {
    Load(Bundle({Group("Main", 60), Group("Rescue", 60)}));
    for (int i = 0; i < 60; ++i) {
        // Indices are zero-based, so the 39th, 49th and 59th levels are 38, 48 and 58. Indices 8,
        // 18 and 28 fit the same step but lie before its start.
        bool hard = i == 38 || i == 48 || i == 58;
        EXPECT_EQ(m_manager->GetMainLevel(i)->isHardLevel, hard) << i;
        EXPECT_FALSE(m_manager->GetLevel(LevelName(1, i))->isHardLevel) << i;
    }
}

// The version is set after writing and before loading, so all 1760 records are in the archive and
// the cut happens during the load. Index 1749 is the last one registered.
TEST_F(LevelManagerTest, OneAppVersionRegistersOnlyTheFirst1750Levels) {
    WriteArchive(Bundle({Group("Main", 1760)}));
    Engine::Application::setVersion("1.38.5086");
    LoadNow();
    EXPECT_EQ(m_manager->GetLevelCount(0), 1750);
    EXPECT_EQ(m_manager->GetMainLevel(1750), nullptr);
}

TEST_F(LevelManagerTest, OtherVersionsRegisterEveryLevel) {
    WriteArchive(Bundle({Group("Main", 1760)}));
    Engine::Application::setVersion("1.38.5087");
    LoadNow();
    EXPECT_EQ(m_manager->GetLevelCount(0), 1760);
}

// Unlocking level 20 again changes nothing, so the group stays not dirty and no needless write
// follows. Unlocking 30 moves the index from 25 straight to 30, although levels 26 to 29 have no
// saved unlock: here the index follows the unlocked level, while a load stops at the first gap.
TEST_F(LevelManagerTest, UnlockingMarksTheGroupAndMovesTheLastUnlockedIndexForward) {
    std::vector<std::array<int, 6>> statuses;
    for (int i = 0; i < 26; ++i) statuses.push_back({1, 1, 10, 1, 0, 1});
    TempFolder::WriteText(StatusFile(), StatusJson(statuses));
    Load(Bundle({Group("Main", 40)}));
    ASSERT_EQ(m_manager->GetLastUnlockedLevelIndex(0), 25);
    LevelStatusSave* save = m_manager->GetSave(0);

    m_manager->UnlockLevel(LevelName(0, 20));
    EXPECT_FALSE(save->m_dirty);
    EXPECT_EQ(m_manager->GetLastUnlockedLevelIndex(0), 25);

    m_manager->UnlockLevel(LevelName(0, 30));
    EXPECT_TRUE(save->m_dirty);
    EXPECT_EQ(Status(30).unlock, 1);
    EXPECT_EQ(m_manager->GetLastUnlockedLevelIndex(0), 30);
}

// Level 0 is already unlocked, so the cheat leaves its 1 alone. With true as second argument
// UnlockLevel keeps a 2 as it is; without it the 2 becomes 1. Even then the index stays 0, unlike
// after a normal unlock of a locked level.
TEST_F(LevelManagerTest, CheatUnlocksMarkTwoWithoutMovingTheIndexAndANormalUnlockMakesThemOne) {
    Load(Bundle({Group("Main", 4), Group("Rescue", 2)}));
    m_manager->UnLockAllLevel();
    EXPECT_EQ(Status(0).unlock, 1);
    EXPECT_EQ(Status(3).unlock, 2);
    EXPECT_EQ(Status(1, 1).unlock, 2);
    EXPECT_EQ(m_manager->GetLastUnlockedLevelIndex(0), 0);
    m_manager->UnlockLevel(LevelName(0, 3), true);
    EXPECT_EQ(Status(3).unlock, 2);
    m_manager->UnlockLevel(LevelName(0, 3));
    EXPECT_EQ(Status(3).unlock, 1);
    EXPECT_EQ(m_manager->GetLastUnlockedLevelIndex(0), 0);
}

// The result is the new rate minus the old one: level 0 goes from 1 to 3, which gives 2 and lifts
// the total from 3 to 5. SetRate does not mark the group dirty, so saving the rate needs a
// separate mark. Levels that do not exist give 0.
TEST_F(LevelManagerTest, SetRateStoresTheRateAndReturnsTheDifference) {
    TempFolder::WriteText(StatusFile(), StatusJson({{1, 1, 10, 1, 0, 1}, {1, 2, 10, 1, 0, 1}}));
    Load(Bundle({Group("Main", 3)}));
    ASSERT_EQ(m_manager->GetMainLevelRateCount(), 3);
    EXPECT_EQ(m_manager->SetRate(LevelName(0, 0), 3), 2);
    EXPECT_EQ(Status(0).rate, 3);
    EXPECT_EQ(m_manager->GetMainLevelRateCount(), 5);
    EXPECT_FALSE(m_manager->GetSave(0)->m_dirty);
    EXPECT_EQ(m_manager->SetRate(LevelName(0, 3), 3), 0);
    EXPECT_EQ(m_manager->SetRate(LevelName(0, -1), 3), 0);
    EXPECT_EQ(m_manager->SetRate(LevelName(4, 0), 3), 0);
}

TEST_F(LevelManagerTest, SavesWriteTheExactStatusJson) {
    Load(Bundle({Group("Main", 2)}));
    LevelStatus& first = Status(0);
    first.rate = 2;
    first.score = 1234;
    first.winCount = 1;
    first.playCount = 3;
    // The fields were assigned directly through the reference, so the group has to be marked for
    // Save to write it.
    m_manager->SetSaveDirty(LevelName(0, 0));
    m_manager->Save();
    EXPECT_EQ(TempFolder::ReadText(StatusFile()),
              R"({"m_levelStatus":[{"unlock":1,"rate":2,"score":1234,"winCount":1,"loseCount":0,"playCount":3},)"
              R"({"unlock":0,"rate":0,"score":0,"winCount":0,"loseCount":0,"playCount":0}],"m_version":1,"levelName":"Main"})");
    EXPECT_FALSE(m_manager->GetSave(0)->m_dirty);
}

// An ordinary frame writes nothing, and the pause writes Rescue alone. The .old file is the
// previous copy that loading can fall back on, so its absence shows that the second pause did not
// replace the file.
TEST_F(LevelManagerTest, PauseWritesOnlyDirtyGroupsAndASecondPauseNothing) {
    Load(Bundle({Group("Main", 3), Group("Rescue", 3)}));
    m_manager->UnlockLevel(LevelName(1, 0));
    Engine::Runtime::Frame();
    EXPECT_FALSE(TempFolder::Exists(StatusFile("Rescue")));
    Pause();
    EXPECT_TRUE(TempFolder::Exists(StatusFile("Rescue")));
    EXPECT_FALSE(TempFolder::Exists(StatusFile("Main")));
    Pause();
    EXPECT_FALSE(TempFolder::Exists(StatusFile("Rescue") + ".old"));
}

// For the scene change it is enough that the file appears. By the time of the quit it already
// exists, so the new unlock is read back from disk instead of from the manager's memory.
TEST_F(LevelManagerTest, SceneChangesAndQuitWriteDirtyGroups) {
    Load(Bundle({Group("Main", 3)}));
    m_manager->UnlockLevel(LevelName(0, 1));
    Engine::SceneManager::Register("Next", [](Engine::Scene&) {});
    Engine::SceneManager::LoadSceneAsync("Next");
    Engine::Runtime::Frame();
    Engine::SceneManager::SetActiveScene(Engine::SceneManager::GetSceneByName("Next"));
    EXPECT_TRUE(TempFolder::Exists(StatusFile()));

    m_manager->UnlockLevel(LevelName(0, 2));
    Engine::Input::Inject({Engine::InputEventType::Quit});
    Engine::Runtime::Frame();
    EXPECT_EQ(LevelStatusSave::Load("Main")->Get(2)->unlock, 1);
}

// The save goes through a .tmp file, so a directory of that name makes it fail. The group must
// stay dirty then, or the next Save would skip it and the unlock would be lost.
TEST_F(LevelManagerTest, AFailedWriteKeepsTheGroupDirtyForTheNextSave) {
    Load(Bundle({Group("Main", 3)}));
    m_manager->UnlockLevel(LevelName(0, 1));
    std::filesystem::create_directory(StatusFile() + ".tmp");
    Engine::LogCapture log;
    m_manager->Save();
    EXPECT_TRUE(m_manager->GetSave(0)->m_dirty);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error).size(), 1u);
    std::filesystem::remove(StatusFile() + ".tmp");
    m_manager->Save();
    EXPECT_FALSE(m_manager->GetSave(0)->m_dirty);
    EXPECT_EQ(LevelStatusSave::Load("Main")->Get(1)->unlock, 1);
}

// The broken text is cut off inside a member name, so the .old copy supplies the statuses. Falling
// back does not mark the group dirty, which is why the pause leaves the broken text in place. The
// next unlock causes a write that holds both the recovered rate and the new unlock.
TEST_F(LevelManagerTest, ABrokenStatusFileFallsBackToItsOldCopyAndIsNotRewrittenUntilAChange) {
    TempFolder::WriteText(StatusFile() + ".old", StatusJson({{1, 2, 10, 1, 0, 1}, {1, 0, 0, 0, 0, 1}}));
    const std::string broken = R"({"m_levelStatus":[{"unlock":1,"ra)";
    TempFolder::WriteText(StatusFile(), broken);
    Engine::LogCapture log;
    Load(Bundle({Group("Main", 3)}));
    EXPECT_TRUE(log.ContainsFragment("Cannot read " + StatusFile()));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Using the previous copy " + StatusFile() + ".old"));
    EXPECT_EQ(Status(0).rate, 2);
    EXPECT_EQ(m_manager->GetLastUnlockedLevelIndex(0), 1);
    Pause();
    EXPECT_EQ(TempFolder::ReadText(StatusFile()), broken);
    m_manager->UnlockLevel(LevelName(0, 2));
    Pause();
    auto reloaded = LevelStatusSave::Load("Main");
    EXPECT_EQ(reloaded->Get(0)->rate, 2);
    EXPECT_EQ(reloaded->Get(2)->unlock, 1);
}

// The third case has a list with one entry but version 0, and the whole list is dropped for it.
// The result is an empty save with version 1 and the requested group name, not a null pointer.
TEST_F(LevelManagerTest, StatusFilesWithoutAListOrAValidVersionStartFromZero) {
    const std::pair<const char*, const char*> cases[] = {
        {"not json at all", "Cannot read "},
        {R"({"m_version":1,"levelName":"Main"})", "No usable level statuses in "},
        {R"({"m_levelStatus":[{"unlock":1,"rate":3,"winCount":1}],"m_version":0})", "No usable level statuses in "},
    };
    for (auto [content, message] : cases) {
        TempFolder::WriteText(StatusFile(), content);
        Engine::LogCapture log;
        auto save = LevelStatusSave::Load("Main");
        EXPECT_TRUE(save->m_levelStatus.empty()) << content;
        EXPECT_EQ(save->m_version, 1);
        EXPECT_EQ(save->levelName, "Main");
        EXPECT_TRUE(log.ContainsFragment(std::string(message) + StatusFile())) << content;
    }
}

// A member of the wrong type, such as "x" for rate, keeps its default like a missing one. Leaving
// out m_version is accepted, unlike an explicit 0. The file has 5 entries for 3 levels, and the
// surplus ones are written back, so entry 4 is still unlocked after the save.
TEST_F(LevelManagerTest, MissingMembersKeepTheirDefaultsAndExtraEntriesStay) {
    TempFolder::WriteText(StatusFile(), R"({"m_levelStatus":[{"unlock":1,"score":7},{"rate":"x"},{},{},{"unlock":1}]})");
    Load(Bundle({Group("Main", 3)}));
    EXPECT_EQ(Status(0).score, 7);
    EXPECT_EQ(Status(0).rate, 0);
    EXPECT_EQ(Status(1).rate, 0);
    EXPECT_EQ(m_manager->GetSave(0)->m_levelStatus.size(), 5u);
    m_manager->SetSaveDirty(LevelName(0, 0));
    m_manager->Save();
    EXPECT_EQ(LevelStatusSave::Load("Main")->Get(4)->unlock, 1);
}

// Changes aimed outside the lists are ignored and leave the main group not dirty. The last
// unlocked index is 0 for a group that does not exist but -1 for a registered one with nothing
// unlocked, so 0 alone does not prove that a level is there.
TEST_F(LevelManagerTest, IndicesOutsideTheListsGiveNullOrZero) {
    Load(Bundle({Group("Main", 3), Group("Rescue", 2)}));
    EXPECT_EQ(m_manager->GetLevel(LevelName(0, -1)), nullptr);
    EXPECT_EQ(m_manager->GetLevel(LevelName(0, 3)), nullptr);
    EXPECT_EQ(m_manager->GetLevel(LevelName(-1, 0)), nullptr);
    EXPECT_EQ(m_manager->GetLevel(LevelName(9, 0)), nullptr);
    EXPECT_EQ(m_manager->GetLevel(LevelName::InvalidLevelName), nullptr);
    EXPECT_EQ(m_manager->GetLevel(m_manager->GetLastUnlockedLevel(1)), nullptr);  // index -1
    EXPECT_EQ(m_manager->GetLevelInfo(-1), nullptr);
    EXPECT_EQ(m_manager->GetLevelInfo(4), nullptr);
    EXPECT_EQ(m_manager->GetLevelInfo(99), nullptr);
    EXPECT_EQ(m_manager->GetLevelInfo("Nope"), nullptr);
    EXPECT_EQ(m_manager->LevelNameToLevelGroup("Rescue"), 1);
    EXPECT_EQ(m_manager->LevelNameToLevelGroup("Nope"), -1);
    EXPECT_EQ(m_manager->GetLevelCount(7), 0);
    EXPECT_EQ(m_manager->GetLastUnlockedLevelIndex(7), 0);
    EXPECT_EQ(m_manager->GetLastUnlockedLevelIndex(-3), 0);
    EXPECT_EQ(m_manager->GetLastUnlockedLevel(7), LevelName::InvalidLevelName);
    EXPECT_FALSE(m_manager->IsCurrentLevel(LevelName(7, 0)));
    EXPECT_EQ(m_manager->GetSave(7), nullptr);
    EXPECT_EQ(m_manager->GetLevel(m_manager->GetLevelInfo(0), 5), nullptr);
    m_manager->UnlockLevel(LevelName(0, 9));
    m_manager->UnlockLevel(LevelName(5, 0));
    m_manager->SetSaveDirty(LevelName(5, 0));
    EXPECT_FALSE(m_manager->GetSave(0)->m_dirty);
    EXPECT_EQ(m_manager->GetFreeGroupIndex(), 2);
    EXPECT_EQ(m_manager->GetMainLevelInfo(), m_manager->GetLevelInfo(0));
}

TEST_F(LevelManagerTest, BeforeLoadingNothingIsSavedAndQueriesAreEmpty) {
    EXPECT_EQ(m_manager->GetMainLevelRateCount(), 0);
    EXPECT_EQ(m_manager->GetMainLevel(0), nullptr);
    EXPECT_EQ(m_manager->GetGroupCount(), 0);
    EXPECT_EQ(m_manager->GetFreeGroupIndex(), 0);
    m_manager->Save();
    EXPECT_FALSE(TempFolder::Exists(StatusFile()));
}

// AddLevel registers a group without an archive. Slot 7 makes the array 8 long, but empty slots
// are not counted as groups, so the count is 1 and slot 0 is still free.
TEST_F(LevelManagerTest, GroupsBeyondTheFirstSlotsGrowTheSlotArray) {
    GameLevelContainer container;
    container.m_levelName = "Far";
    container.m_levels.push_back(std::make_unique<PlainLevelAsset>());
    m_manager->AddLevel(container, 7);
    EXPECT_EQ(m_manager->m_levelInfos.size(), 8u);
    EXPECT_EQ(m_manager->GetLevelCount(7), 1);
    EXPECT_EQ(m_manager->GetGroupCount(), 1);
    EXPECT_EQ(m_manager->GetFreeGroupIndex(), 0);
}

// Below index 3, the locked level 1 is given a win with rate 1 and score 100000, while level 0
// keeps its real result. Level 3 stays unlocked but loses its win and rate, and level 4 is
// cleared. The group is written at once: the statuses are read back from disk without a Save call.
TEST_F(LevelManagerTest, DebugLevelSetterRewritesTheMainGroup) {
    TempFolder::WriteText(StatusFile(), StatusJson({{1, 3, 500, 2, 1, 4}, {0, 0, 0, 0, 0, 0}, {1, 2, 300, 1, 0, 1},
                                                     {1, 1, 100, 1, 0, 1}, {1, 0, 0, 0, 2, 3}}));
    Load(Bundle({Group("Main", 6)}));
    m_manager->SetMainLevelForDebug(3);
    EXPECT_EQ(Status(0).score, 500);  // unlocked below the index: unchanged
    EXPECT_EQ(Status(1).unlock, 1);
    EXPECT_EQ(Status(1).rate, 1);
    EXPECT_EQ(Status(1).score, 100000);
    EXPECT_EQ(Status(1).winCount, 1);
    EXPECT_EQ(Status(3).unlock, 1);
    EXPECT_EQ(Status(3).winCount, 0);
    EXPECT_EQ(Status(3).rate, 0);
    EXPECT_EQ(Status(4).unlock, 0);
    EXPECT_EQ(Status(4).loseCount, 0);
    EXPECT_EQ(Status(4).playCount, 0);
    auto saved = LevelStatusSave::Load("Main");
    EXPECT_EQ(saved->Get(1)->score, 100000);
    EXPECT_EQ(saved->Get(4)->unlock, 0);
}

// The caller's list is changed too: list[1].unlock is 1 afterwards although the test did not set
// it. Two entries for four levels leave level 2 locked and give the total 3 + 1 = 4. The group is
// on disk without a separate Save.
TEST_F(LevelManagerTest, ReloadLevelStatusCopiesTheListAndWritesTheGroup) {
    Load(Bundle({Group("Main", 4)}));
    std::vector<LevelStatus> list(2);
    list[0].rate = 3;
    list[1].rate = 1;
    list[1].winCount = 2;
    m_manager->ReloadLevelStatus(m_manager->GetLevelInfo(0), list);
    EXPECT_EQ(list[1].unlock, 1);
    EXPECT_EQ(Status(1).unlock, 1);
    EXPECT_EQ(Status(1).winCount, 2);
    EXPECT_EQ(Status(2).unlock, 0);
    EXPECT_EQ(m_manager->GetLastUnlockedLevelIndex(0), 1);
    EXPECT_EQ(m_manager->GetMainLevelRateCount(), 4);
    EXPECT_EQ(LevelStatusSave::Load("Main")->Get(0)->rate, 3);

    // An empty list takes the group back to the state of a first run.
    std::vector<LevelStatus> empty;
    m_manager->ReloadLevelStatus(m_manager->GetLevelInfo(0), empty);
    EXPECT_EQ(m_manager->GetLastUnlockedLevelIndex(0), 0);
    EXPECT_EQ(Status(0).unlock, 1);
    EXPECT_EQ(Status(1).unlock, 0);
}

// The event comes after the groups are registered and before m_isLevelLoaded turns true, while the
// archive is open, so handlers can read further root components. If the handler did not run,
// groupsAtEvent would stay 0 and fail the check for 2.
TEST_F(LevelManagerTest, TheLoadedEventSeesTheOpenArchiveAndItsRootComponents) {
    Json extra = {{"RescueSettings", {{"m_levelName", "Rescue"}}}};
    WriteArchive(Bundle({Group("Main", 2), Group("Rescue", 1)}, extra));
    std::string seen;
    int groupsAtEvent = 0;
    m_manager->m_onLevelLoadedFromBundleEvent.Add([&](LevelArchive* archive, LevelArchiveRoot* root) {
        ASSERT_NE(archive, nullptr);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(archive->rootObject(), root);
        const Json* settings = root->GetComponent("RescueSettings");
        seen = settings ? (*settings)["m_levelName"].get<std::string>() : "none";
        EXPECT_EQ(root->GetComponent("Missing"), nullptr);
        groupsAtEvent = m_manager->GetGroupCount();
        EXPECT_FALSE(m_manager->m_isLevelLoaded);
    });
    LoadNow();
    EXPECT_EQ(seen, "Rescue");
    EXPECT_EQ(groupsAtEvent, 2);
    EXPECT_NE(m_manager->GetMainLevel(0)->levelDef, nullptr);  // the definitions outlive the archive
}

// One record makes the factory fail and the other names a type that is not registered. Both keep
// their index with a null definition, so the load completes and statuses, which go by position,
// still match their levels.
TEST_F(LevelManagerTest, AnUnreadableLevelRecordKeepsItsPlaceWithoutADefinition) {
    Json group = Group("Main", 3);
    group["m_levels"][1] = {{"type", "PlainLevelAsset"}, {"broken", true}};
    group["m_levels"][2] = {{"type", "UnknownAsset"}};
    Engine::LogCapture log;
    Load(Bundle({group}));
    ASSERT_TRUE(m_manager->m_isLevelLoaded);
    EXPECT_NE(m_manager->GetMainLevel(0)->levelDef, nullptr);
    EXPECT_EQ(m_manager->GetMainLevel(1)->levelDef, nullptr);
    EXPECT_EQ(m_manager->GetMainLevel(2)->levelDef, nullptr);
    const std::string prefix = "Level archive " + m_manager->GetLevelBundle() + ": ";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, prefix + "level 1 of group Main: the record is broken"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, prefix + "level 2 of group Main: unknown level asset type \"UnknownAsset\""));
}

// Records are turned into definitions as the archive is read: each keeps its group and place, whatever stands
// before it (a record of another shape, one that cannot be read) and in whichever group it comes.
TEST_F(LevelManagerTest, RecordsKeepTheirGroupAndPlaceAsTheArchiveIsRead) {
    Json main = Group("Main", 4);
    main["m_levels"][1] = 42;
    main["m_levels"][2] = {{"type", "PlainLevelAsset"}, {"broken", true}};
    Json rescue = Group("Rescue", 2);
    rescue["m_levels"][0] = {{"type", "PlainLevelAsset"}, {"broken", true}};
    Engine::LogCapture log;
    Load(Bundle({main, rescue}, {{"RescueSettings", {{"m_levelName", "Rescue"}}}}));
    ASSERT_TRUE(m_manager->m_isLevelLoaded);
    // Pairs each level with whether it should have a definition. Main 3 follows two unusable
    // records and Rescue 1 follows one, so counting only the readable records would shift them to
    // a wrong index.
    const std::vector<std::pair<LevelName, bool>> defined{{LevelName(0, 0), true},  {LevelName(0, 1), false},
                                                          {LevelName(0, 2), false}, {LevelName(0, 3), true},
                                                          {LevelName(1, 0), false}, {LevelName(1, 1), true}};
    for (const auto& [name, has] : defined) {
        const auto* level = m_manager->GetLevel(name);
        ASSERT_NE(level, nullptr) << name.group() << "/" << name.index();
        EXPECT_EQ(level->levelDef != nullptr, has) << name.group() << "/" << name.index();
    }
    const std::string prefix = "Level archive " + m_manager->GetLevelBundle() + ": ";
    EXPECT_TRUE(log.ContainsFragment(prefix + "level 1 of group Main: "));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, prefix + "level 2 of group Main: the record is broken"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, prefix + "level 0 of group Rescue: the record is broken"));
    EXPECT_FALSE(log.ContainsFragment("level 3 of group Main"));
}

class BrokenArchiveTest : public LevelManagerTest, public ::testing::WithParamInterface<std::pair<int, std::string>> {};

TEST_P(BrokenArchiveTest, ABrokenArchiveLeavesTheRegistryNotLoadedAndTheStatusFilesAlone) {
    const std::string status = StatusJson({{1, 3, 100, 1, 0, 1}});
    TempFolder::WriteText(StatusFile(), status);
    // Cases 0 to 2 and 6 spoil the bytes of a good archive. Cases 3 to 5 pack a new one whose
    // bytes are in order but whose content the registry rejects.
    std::string bytes = LevelArchive::Pack(Bundle({Group("Main", 3)}));
    switch (GetParam().first) {
        case 0: bytes.resize(bytes.size() - 10); break;  // truncated
        // XOR with a nonzero value changes the byte whatever it was and keeps the length, so the
        // checksum is what catches it.
        case 1: bytes[bytes.size() / 2] ^= 0x5A; break;  // damaged
        case 2: bytes.replace(0, 4, "JUNK"); break;      // not an archive
        case 3: bytes = LevelArchive::Pack(Json{{"Other", 1}}); break;
        // Group names become part of the status file name, so this one could lead to another
        // folder. In case 5 both groups would share LD_Main.
        case 4: bytes = LevelArchive::Pack(Bundle({Group("../evil", 1)})); break;
        case 5: bytes = LevelArchive::Pack(Bundle({Group("Main", 1), Group("Main", 1)})); break;
        case 6: bytes.clear(); break;
    }
    Engine::Paths::EnsureDirectory(m_streaming.File("Platform"));
    TempFolder::WriteText(m_manager->GetLevelBundle(), bytes);
    Engine::LogCapture log;
    LoadNow();
    EXPECT_FALSE(m_manager->m_isLevelLoaded);
    EXPECT_TRUE(log.ContainsFragment(m_manager->GetLevelBundle() + ": " + GetParam().second)) << GetParam().second;
    m_manager->Save();
    Pause();
    EXPECT_EQ(TempFolder::ReadText(StatusFile()), status);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenArchiveTest,
    ::testing::Values(std::pair<int, std::string>{0, "the archive is truncated or padded"},
                      std::pair<int, std::string>{1, "the archive is damaged (its checksum does not match)"},
                      std::pair<int, std::string>{2, "the file is not a level archive"},
                      std::pair<int, std::string>{3, "the root object has no LevelBundleInfo"},
                      std::pair<int, std::string>{4, "level group 0 has the unusable name \"../evil\""},
                      std::pair<int, std::string>{5, "two level groups are named \"Main\""},
                      std::pair<int, std::string>{6, "the file is too short to be a level archive (0 bytes)"}));

TEST_F(LevelManagerTest, AMissingArchiveIsReportedWithItsPath) {
    Engine::LogCapture log;
    LoadNow();
    EXPECT_FALSE(m_manager->m_isLevelLoaded);
    EXPECT_TRUE(log.ContainsFragment("Cannot open the level archive " + m_manager->GetLevelBundle()));
}

// A name is valid only if group and index are both at least 0; the default is -1 for both. The
// text form puts the group before the index.
TEST(LevelName, ValueOperations) {
    LevelName name(0, 5);
    EXPECT_EQ(name.ToString(), "LevelName_0:5");
    EXPECT_TRUE(name.IsValid());
    EXPECT_TRUE(name.IsMainGroup());
    EXPECT_EQ(name.WithIndex(7), LevelName(0, 7));
    EXPECT_FALSE(LevelName(1, 5).IsMainGroup());
    EXPECT_FALSE(LevelName::InvalidLevelName.IsValid());
    EXPECT_FALSE(LevelName(0, -1).IsValid());
    EXPECT_FALSE(LevelName(-1, 0).IsValid());
    EXPECT_EQ(LevelName().ToString(), "LevelName_-1:-1");
}

// The source has the cheat value 2, and isUnlock counts that as unlocked.
TEST(LevelStatus, CloneCopyAndReset) {
    LevelStatus status{2, 3, 900, 4, 5, 6};
    LevelStatus copy = status.Clone();
    copy.score = 1;
    EXPECT_EQ(status.score, 900);
    EXPECT_EQ(copy.rate, 3);
    LevelStatus other;
    other.CopyWith(status);
    EXPECT_EQ(other.playCount, 6);
    EXPECT_TRUE(other.isUnlock());
    other.Reset();
    EXPECT_EQ(other.unlock + other.rate + other.score + other.winCount + other.loseCount + other.playCount, 0);
    EXPECT_FALSE(other.isUnlock());
}

// A smaller count does not shrink the list, so statuses already held are not cut off. Clone copies
// the name and statuses, and editing the copy leaves the 5 in the source. It does not carry over
// version 4 or the dirty flag.
TEST(LevelStatusSave, SetMaxLevelOnlyGrowsAndCloneCopiesTheStatuses) {
    LevelStatusSave save;
    save.levelName = "Main";
    save.SetMaxLevel(3);
    save.Get(1)->score = 5;
    save.SetMaxLevel(2);
    EXPECT_EQ(save.m_levelStatus.size(), 3u);
    EXPECT_EQ(save.Get(3), nullptr);
    EXPECT_EQ(save.Get(-1), nullptr);
    save.m_version = 4;
    save.m_dirty = true;
    auto clone = save.Clone();
    clone->Get(1)->score = 9;
    EXPECT_EQ(save.Get(1)->score, 5);
    EXPECT_EQ(clone->levelName, "Main");
    EXPECT_EQ(clone->m_version, 1);
    EXPECT_FALSE(clone->m_dirty);
}

}  // namespace
