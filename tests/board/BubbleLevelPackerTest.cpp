/*
 * Packs small level folders into one archive and reads the result back. The fixture writes a
 * manifest and its level files to a temporary source folder, each test changes some of them, and
 * Pack() returns the problems found. A clean pack is checked by opening the archive and walking
 * from its root object to the bundle info and level groups. A faulty one is checked by the file
 * and reason of its problems and by the archive not being there. The last test validates level
 * files one by one, without a manifest.
 */
#include <gtest/gtest.h>

#include "board/BubbleLevelDef.h"
#include "board/BubbleLevelPacker.h"
#include "core/LevelArchive.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "support/TempFolder.h"

namespace {
using Morvu::BubbleGameNS::BubbleLevelPacker;
using Json = nlohmann::ordered_json;
using TestSupport::TempFolder;

// Fits an ordinary group: the board's one colour is also a shot colour, there are shots, and the
// three scores rise.
const char* kLevel = R"({"bubbles": [{"pos": {"x": 0, "y": 0}, "kindType": 1, "color": 1}],
                         "ballCount": 5, "scores": [10, 20, 30], "bubbleColors": [1]})";
// A shot count of 0 passes here because "infinityAmmo" is true. "timeInSeconds" is what a
// rescue-mode group asks of each level.
const char* kRescueLevel = R"({"bubbles": [{"pos": {"x": 0, "y": 0}, "kindType": 1, "color": 1}],
                               "ballCount": 0, "scores": [10, 20, 30], "bubbleColors": [1],
                               "timeInSeconds": 60, "infinityAmmo": true})";

// A merge patch replaces the members it names and keeps the others. An array is replaced whole, so
// a patch cannot change one element of it.
std::string Patched(const char* level, const char* patch) {
    Json j = Json::parse(level);
    j.merge_patch(Json::parse(patch));
    return j.dump();
}

// Source and output are separate folders, made anew for each test. Main holds two levels and
// Rescue one, and the trigger and count checks below depend on those numbers.
class BubbleLevelPackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        Engine::Paths::EnsureDirectory(m_source.File("main"));
        Engine::Paths::EnsureDirectory(m_source.File("rescue"));
        // Both trigger numbers count from 0: "afterLevel" 1 is the second and last main level,
        // "levelIndex" 0 the only rescue level.
        WriteManifest(R"({"groups": [{"name": "Main", "folder": "main"},
                                     {"name": "Rescue", "folder": "rescue", "rescueMode": true}],
                          "rescueTriggers": [{"afterLevel": 1, "levelIndex": 0}]})");
        // Written in reverse name order, and with shot counts 5 and 9, so a test can tell sorting
        // by name from the order of writing.
        TempFolder::WriteText(m_source.File("main/level_002.json"), kLevel);
        TempFolder::WriteText(m_source.File("main/level_001.json"),
                              Patched(kLevel, R"({"ballCount": 9})"));
        TempFolder::WriteText(m_source.File("rescue/level_001.json"), kRescueLevel);
    }
    void TearDown() override { Engine::Log::SetEcho(true); }
    void WriteManifest(const char* text) { TempFolder::WriteText(m_source.File("archive.json"), text); }
    // The pack date is fixed, so two packs in one test differ only by their source files.
    std::vector<BubbleLevelPacker::Problem> Pack() {
        std::vector<BubbleLevelPacker::Problem> problems;
        BubbleLevelPacker::Pack(m_source.path(), m_archive, "2024-05-01 10:00:00", problems);
        return problems;
    }
    // Both strings must match in full. Tests that know only the start of a reason compare it
    // themselves.
    static bool Has(const std::vector<BubbleLevelPacker::Problem>& problems, const std::string& file, const std::string& reason) {
        for (const auto& p : problems)
            if (p.file == file && p.reason == reason) return true;
        return false;
    }

    TempFolder m_source;
    TempFolder m_out;
    // Must stay below m_out: members are initialised in the order of declaration, and this
    // initialiser calls m_out.File().
    std::string m_archive = m_out.File("Platform/levels_assets_all.bundle");
};

TEST_F(BubbleLevelPackerTest, PacksTheGroupsInOrderWithTheRescueSettings) {
    auto problems = Pack();
    ASSERT_TRUE(problems.empty()) << problems.front().file << ": " << problems.front().reason;
    std::string error;
    auto archive = Morvu::LevelArchive::Open(m_archive, error);
    ASSERT_NE(archive, nullptr) << error;
    auto* root = archive->LoadRootObject(error);
    ASSERT_NE(root, nullptr) << error;
    auto* info = root->GetBundleInfo();
    EXPECT_EQ(info->packDate, "2024-05-01 10:00:00");
    // 36 characters is the usual text form of a GUID: 32 hex digits and 4 hyphens.
    EXPECT_EQ(info->guid.size(), 36u);
    // The rescue group is listed in the bundle too, so one main and one rescue group give 2.
    ASSERT_EQ(info->levels.size(), 2u);
    EXPECT_EQ(info->levels[0]->m_levelName, "Main");
    ASSERT_EQ(info->levels[0]->m_levels.size(), 2u);
    auto first = std::dynamic_pointer_cast<Morvu::BubbleGameNS::BubbleLevelDef>(info->levels[0]->m_levels[0]->GetLevelDef());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ballCount, 9);  // file-name order
    const Json* rescue = root->GetComponent("SaveAliceLevelDef");
    ASSERT_NE(rescue, nullptr);
    // The comparison is on the dumped text, and ordered_json keeps insertion order, so the order
    // of the members is pinned along with their values. The shot count, scores and bubbles must
    // not appear in this component.
    EXPECT_EQ(rescue->dump(), R"({"levelDefs":[{"timeInSeconds":60,"infinityAmmo":true}],)"
                              R"("triggerDefs":[{"afterLevel":1,"levelIndex":0}],"m_levelName":"Rescue"})");
}

// Only one shot count changes between the two packs, from 5 to 6, while path, date and manifest
// stay equal. The second pack also has to replace the archive that the first one left at the same
// path.
TEST_F(BubbleLevelPackerTest, TheGuidFollowsTheContent) {
    ASSERT_TRUE(Pack().empty());
    std::string error;
    std::string guid = Morvu::LevelArchive::Open(m_archive, error)->LoadRootObject(error)->GetBundleInfo()->guid;
    TempFolder::WriteText(m_source.File("main/level_002.json"), Patched(kLevel, R"({"ballCount": 6})"));
    ASSERT_TRUE(Pack().empty());
    EXPECT_NE(Morvu::LevelArchive::Open(m_archive, error)->LoadRootObject(error)->GetBundleInfo()->guid, guid);
}

TEST_F(BubbleLevelPackerTest, ABadLevelIsNamedWithItsReasonAndNothingIsWritten) {
    // One file with two faults: both must be reported, so checking may not stop at the first. The
    // broken level_004 must not hide them either.
    TempFolder::WriteText(m_source.File("main/level_003.json"), R"({"bubbles": [], "ballCount": 0})");
    TempFolder::WriteText(m_source.File("main/level_004.json"), R"({"bubbles": [)");
    auto problems = Pack();
    EXPECT_TRUE(Has(problems, m_source.File("main/level_003.json"), "the level has no bubbles"));
    EXPECT_TRUE(Has(problems, m_source.File("main/level_003.json"), "the shot count 0 is below 1"));
    bool parseReported = false;
    // rfind with position 0 tests for a prefix, which leaves the rest of the parse message free.
    for (const auto& p : problems) parseReported |= p.file == m_source.File("main/level_004.json") && p.reason.rfind("not valid JSON", 0) == 0;
    EXPECT_TRUE(parseReported);
    EXPECT_FALSE(TempFolder::Exists(m_archive));
}

TEST_F(BubbleLevelPackerTest, RescueLevelsNeedTheirTimeAndOnlyTheyMayHaveEndlessShots) {
    // Each level is sound for the other group. It is the group's "rescueMode" that makes it wrong
    // here, so these rules need the manifest as well as the level.
    TempFolder::WriteText(m_source.File("rescue/level_002.json"), kLevel);
    TempFolder::WriteText(m_source.File("main/level_003.json"), kRescueLevel);
    auto problems = Pack();
    EXPECT_TRUE(Has(problems, m_source.File("rescue/level_002.json"), "a rescue-mode level needs \"timeInSeconds\""));
    EXPECT_TRUE(Has(problems, m_source.File("main/level_003.json"),
                    "only rescue-mode levels carry \"timeInSeconds\" and \"infinityAmmo\""));
}

TEST_F(BubbleLevelPackerTest, ManifestFaults) {
    // Each manifest is paired with the start of the reason it must give. The level files from
    // SetUp stay as they are, which sets the trigger limits: with main levels 0 and 1,
    // "afterLevel" 2 is one too far, and with a single rescue level so is "levelIndex" 1.
    const std::pair<const char*, std::string> cases[] = {
        {R"({"groups": []})", "\"groups\" lists no level group"},
        {R"({"groups": [{"name": "Rescue", "folder": "rescue", "rescueMode": true}]})", "the first group must be \"Main\""},
        {R"({"groups": [{"name": "Main", "folder": "main"}, {"name": "Main", "folder": "rescue"}]})", "two groups are named \"Main\""},
        {R"({"groups": [{"name": "../Main", "folder": "main"}]})", "the group name \"../Main\" is not letters, digits, '_' and '-'"},
        {R"({"groups": [{"name": "Main", "folder": "../main"}]})", "group \"Main\" has no usable folder"},
        {R"({"groups": [{"name": "Main", "folder": "main"}, {"name": "Rescue", "folder": "rescue", "rescueMode": true}],
             "rescueTriggers": [{"afterLevel": 1, "levelIndex": 1}]})",
         "rescue trigger {\"afterLevel\":1,\"levelIndex\":1} names a rescue level that does not exist"},
        {R"({"groups": [{"name": "Main", "folder": "main"}, {"name": "Rescue", "folder": "rescue", "rescueMode": true}],
             "rescueTriggers": [{"afterLevel": 2, "levelIndex": 0}]})",
         "rescue trigger {\"afterLevel\":2,\"levelIndex\":0} follows a main level that does not exist"},
        {R"({"groups": [{"name": "Main", "folder": "main"}], "rescueTriggers": [{"afterLevel": 0, "levelIndex": 0}]})",
         "rescue triggers without a rescue-mode group"},
        {"not json", "not valid JSON"},
    };
    for (const auto& [manifest, reason] : cases) {
        WriteManifest(manifest);
        auto problems = Pack();
        bool found = false;
        for (const auto& p : problems) found |= p.file == m_source.File("archive.json") && p.reason.rfind(reason, 0) == 0;
        EXPECT_TRUE(found) << manifest;
        // The cases share one output folder, so an archive written by one case would fail this
        // check for the later ones as well.
        EXPECT_FALSE(TempFolder::Exists(m_archive));
    }
}

TEST_F(BubbleLevelPackerTest, ValidatingAFileNamesEveryReason) {
    EXPECT_TRUE(BubbleLevelPacker::ValidateFile(m_source.File("main/level_001.json")).empty());
    // A single file carries no group, so the rescue level passes here although the same content is
    // refused in the main group.
    EXPECT_TRUE(BubbleLevelPacker::ValidateFile(m_source.File("rescue/level_001.json")).empty());
    TempFolder::WriteText(m_source.File("bad.json"), R"({"bubbles": [{"pos": {"x": 0, "y": 0}, "kindType": 1, "color": 1}],
        "ballCount": 5, "scores": [10, 20, 30], "bubbleColors": [1], "timeInSeconds": 0, "levelType": 9})");
    // Comparing whole lists pins the order of the reasons and shows that the otherwise good level
    // draws no further one.
    EXPECT_EQ(BubbleLevelPacker::ValidateFile(m_source.File("bad.json")),
              (std::vector<std::string>{"\"timeInSeconds\" is not a number of seconds above 0",
                                        "\"levelType\" is not a level type (0 to 3)"}));
    // A file that cannot be read must give a reason, since an empty list means the level passed.
    EXPECT_FALSE(BubbleLevelPacker::ValidateFile(m_source.File("missing.json")).empty());
}

}  // namespace
