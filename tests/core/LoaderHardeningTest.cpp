// The file utility, the level status files and the level archive against hostile files: each case is the
// smallest file that crashed a loader or cost a player progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FileIoUtility.h"
#include "core/LevelArchive.h"
#include "core/LevelStatusSave.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

namespace {
using namespace Morvu;
using Engine::LogCapture;
using Engine::LogLevel;
using Json = nlohmann::ordered_json;
using TestSupport::TempFolder;

// Depth 3 gives "[[[]]]". The brackets balance, so nesting is the only thing wrong with the text.
std::string DeepJson(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

/// CBOR of `depth` arrays, each holding the next.
std::string DeepCbor(int depth) { return std::string(static_cast<size_t>(depth - 1), '\x81') + '\x80'; }

// Gives each test its own data folder and silences the log echo, because these tests provoke
// errors on purpose. The messages are still checked through LogCapture.
class LoaderHardeningTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Log::SetEcho(false); }
    // The echo is a global setting, so it has to be switched back on for tests that run later in
    // the same process.
    void TearDown() override { Engine::Log::SetEcho(true); }

    std::string StatusFile() const { return LevelStatusSave::GetPath("Main"); }
    // A valid record whose score of 900 and rate of 3 differ from the defaults, so finding them
    // after a load proves that this text was read.
    static constexpr const char* kGoodStatus =
        R"({"m_levelStatus":[{"unlock":1,"rate":3,"score":900,"winCount":1,"loseCount":0,"playCount":2}],"m_version":1,"levelName":"Main"})";

    TestSupport::TempDataFolder m_data;
};

TEST_F(LoaderHardeningTest, DeepJsonAndCborInTheFileUtilityAreUnreadableAndFallBackToOld) {
    const std::string path = m_data.File("save.dat");
    TempFolder::WriteText(path, DeepJson(50000));
    // The old copy holds different content, so the dump below shows which of the two files was
    // used.
    TempFolder::WriteText(path + ".old", R"({"coins":5})");
    LogCapture log;
    auto json = FileIoUtility::ReadJsonFile(path);
    ASSERT_TRUE(json);
    EXPECT_EQ(json->dump(), R"({"coins":5})");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot read " + path + ": nested deeper than 64 levels"));

    const std::string binary = m_data.File("record.bin");
    TempFolder::WriteText(binary, DeepCbor(50000));
    // No ".old" file exists for this path, so there is nothing to fall back to and both readers
    // return an empty result.
    EXPECT_FALSE(FileIoUtility::LoadFromPath(binary));
    EXPECT_FALSE(FileIoUtility::ReadFile<Json>(binary));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "deserialize fail: nested deeper than 64 levels"));
}

// One file content that must be rejected as a status record; the name becomes the suffix of the
// test.
struct NotAStatusRecord {
    const char* name;
    std::string text;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LevelStatusShapeTest : public LoaderHardeningTest, public ::testing::WithParamInterface<NotAStatusRecord> {};

// Each of these parses, but is no status record: the group's ".old" copy is read, and the bad file kept.
TEST_P(LevelStatusShapeTest, FallsBackToOldAndKeepsTheBadFileAside) {
    TempFolder::WriteText(StatusFile(), GetParam().text);
    TempFolder::WriteText(StatusFile() + ".old", kGoodStatus);
    LogCapture log;
    auto save = LevelStatusSave::Load("Main");
    ASSERT_EQ(save->m_levelStatus.size(), 1u);
    EXPECT_EQ(save->Get(0)->score, 900);
    EXPECT_EQ(save->Get(0)->rate, 3);
    // The bad content is kept byte for byte under ".unreadable", so loading the old copy does not
    // destroy it.
    EXPECT_EQ(TempFolder::ReadText(StatusFile() + ".unreadable"), GetParam().text);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Using the previous copy " + StatusFile() + ".old"));
    // The next save writes the recovered progress; the bad file stays aside whatever the rotation does.
    ASSERT_TRUE(save->Save());
    // The second save works on the files the first one left, so a rotation that reused the
    // ".unreadable" name would show up here.
    ASSERT_TRUE(save->Save());
    EXPECT_EQ(LevelStatusSave::Load("Main")->Get(0)->score, 900);
    EXPECT_EQ(TempFolder::ReadText(StatusFile() + ".unreadable"), GetParam().text);
}

// The cases differ in where the shape breaks: the root is null or an array, the list is missing
// under its expected name, the list is an object, the version is a string, or the nesting is too
// deep.
INSTANTIATE_TEST_SUITE_P(
    Files, LevelStatusShapeTest,
    ::testing::Values(NotAStatusRecord{"Null", "null"}, NotAStatusRecord{"Array", "[]"},
                      NotAStatusRecord{"RenamedList", R"({"m_levelStatuses":[],"m_version":1})"},
                      NotAStatusRecord{"ListOfAnotherKind", R"({"m_levelStatus":{},"m_version":1})"},
                      NotAStatusRecord{"VersionOfAnotherKind", R"({"m_levelStatus":[],"m_version":"1"})"},
                      NotAStatusRecord{"Deep", DeepJson(50000)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoaderHardeningTest, AStatusRecordWithoutOldCopyStartsFromZeroAndStaysAside) {
    TempFolder::WriteText(StatusFile(), "null");
    LogCapture log;
    auto save = LevelStatusSave::Load("Main");
    // With neither file usable the load still returns an object, only with an empty list, so
    // callers get a save they can go on with.
    EXPECT_TRUE(save->m_levelStatus.empty());
    EXPECT_EQ(TempFolder::ReadText(StatusFile() + ".unreadable"), "null");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No usable level statuses in " + StatusFile() + "; the group starts from zero"));
}

TEST_F(LoaderHardeningTest, StatusNumbersOutOfRangeAreLoggedAndKeepTheirDefaults) {
    // Both 3000000000 and -3000000000 lie outside a signed 32-bit integer, which ends at
    // 2147483647 and -2147483648.
    TempFolder::WriteText(StatusFile(),
                          R"({"m_levelStatus":[{"unlock":1,"score":3000000000,"winCount":-3000000000,"playCount":4}],"m_version":1})");
    LogCapture log;
    auto save = LevelStatusSave::Load("Main");
    ASSERT_EQ(save->m_levelStatus.size(), 1u);
    // Range is judged member by member: unlock and playCount in the same entry are still read,
    // while score and winCount stay at 0.
    EXPECT_EQ(save->Get(0)->unlock, 1);
    EXPECT_EQ(save->Get(0)->score, 0);
    EXPECT_EQ(save->Get(0)->winCount, 0);
    EXPECT_EQ(save->Get(0)->playCount, 4);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Level status member \"score\" is out of range: 3000000000; it keeps 0"));
}

TEST_F(LoaderHardeningTest, AnArchiveWithDeepCborIsRefusedWithTheReason) {
    // Frame wraps the deep content in a well-formed archive, so the failure comes from decoding
    // the content and not from the container.
    const std::string bytes = LevelArchive::Frame(DeepCbor(50000));
    const std::string path = m_data.File("deep.bundle");
    TempFolder::WriteText(path, bytes);

    std::string error;
    auto archive = LevelArchive::Open(path, error);
    // Opening succeeds because the content is not decoded yet; the nesting limit is met only in
    // LoadRootObject, which returns null and fills in the reason.
    ASSERT_NE(archive, nullptr) << error;
    EXPECT_EQ(archive->LoadRootObject(error), nullptr);
    EXPECT_EQ(error, "the archive content cannot be decoded: nested deeper than 64 levels");
}

}  // namespace
