/*
 * Tests the static Preferences store: typed values held in memory, read from a JSON file on first
 * access and written back by Save. Setters change memory and leave the store dirty; Save writes
 * the file and keeps the one before it as .old, which is the fallback when the main file cannot be
 * parsed. An unparsable file is also kept as .unreadable. Reload drops what is in memory, so a
 * test that prepares a file must write it before the first access that follows.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/kernel/Runtime.h"
#include "engine/platform/Preferences.h"
#include "support/TempFolder.h"

namespace {
using Engine::Preferences;
using TestSupport::TempFolder;

// The store and the echo setting are global, so each test starts and ends with Reload, and
// TearDown turns echo back on for the suites that follow.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        Preferences::Reload();
    }
    void TearDown() override {
        Preferences::Reload();
        Engine::Log::SetEcho(true);
    }
    TestSupport::TempDataFolder m_data;
};

TEST_F(PreferencesTest, KeepsTypedValuesAndAnswersDefaultsForOtherTypes) {
    Preferences::SetInt("coins", 42);
    Preferences::SetFloat("volume", 0.25f);
    Preferences::SetString("name", "Ada");
    EXPECT_EQ(Preferences::GetInt("coins"), 42);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Preferences::GetString("name"), "Ada");
    // A value of another type counts as missing: the text is not parsed as a number, and below the
    // integer 42 is not widened to a float.
    EXPECT_EQ(Preferences::GetInt("name", 7), 7);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("coins", 1.5f), 1.5f);
    EXPECT_EQ(Preferences::GetString("coins", "none"), "none");
    EXPECT_EQ(Preferences::GetInt("missing", -1), -1);
}

TEST_F(PreferencesTest, HasAndDelete) {
    Preferences::SetInt("a", 1);
    Preferences::SetInt("b", 2);
    EXPECT_TRUE(Preferences::HasKey("a"));
    Preferences::DeleteKey("a");
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_TRUE(Preferences::HasKey("b"));
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("b"));
}

TEST_F(PreferencesTest, NothingReachesTheDiskUntilFlushed) {
    Preferences::SetInt("coins", 5);
    EXPECT_FALSE(TempFolder::Exists(Preferences::FilePath()));
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(TempFolder::ReadText(Preferences::FilePath()), R"({"coins":5})");
    EXPECT_FALSE(TempFolder::Exists(Preferences::FilePath() + ".tmp"));
    EXPECT_FALSE(Preferences::IsDirty());
}

TEST_F(PreferencesTest, ValuesSurviveAReloadWithTheirTypes) {
    Preferences::SetFloat("whole", 2.0f);
    Preferences::SetInt("count", 2);
    Preferences::SetString("text", "\xE4\xB8\xAD");
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_FLOAT_EQ(Preferences::GetFloat("whole"), 2.0f);
    // A float with no fraction must stay a float in the file; were it read back as an integer,
    // this would give 2 rather than -1.
    EXPECT_EQ(Preferences::GetInt("whole", -1), -1);
    EXPECT_EQ(Preferences::GetInt("count"), 2);
    EXPECT_EQ(Preferences::GetString("text"), "\xE4\xB8\xAD");
}

TEST_F(PreferencesTest, SecondFlushKeepsThePreviousFileAsOld) {
    Preferences::SetInt("v", 1);
    Preferences::Save();
    // Gives the second Save something to write; v=1 then lives on in .old.
    Preferences::SetInt("v", 2);
    Preferences::Save();
    EXPECT_EQ(TempFolder::ReadText(Preferences::FilePath() + ".old"), R"({"v":1})");
    EXPECT_EQ(TempFolder::ReadText(Preferences::FilePath()), R"({"v":2})");
}

TEST_F(PreferencesTest, ABrokenFileFallsBackToItsOldCopy) {
    // The closing brace is missing, as in a file cut short, so parsing fails and v=2 is not used.
    TempFolder::WriteText(Preferences::FilePath(), R"({"v":2)");
    TempFolder::WriteText(Preferences::FilePath() + ".old", R"({"v":1})");
    Engine::LogCapture log;
    EXPECT_EQ(Preferences::GetInt("v"), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Preferences: " + Preferences::FilePath() + " is not a valid preferences file"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Preferences: using the previous copy " + Preferences::FilePath() + ".old"));
    // Values taken from the old copy do not count as a change, so nothing is waiting to be
    // written.
    EXPECT_FALSE(Preferences::IsDirty());
}

TEST_F(PreferencesTest, ABrokenFileWithoutCopyStartsEmptyAndIsLeftAloneUntilAChangeIsFlushed) {
    TempFolder::WriteText(Preferences::FilePath(), "garbage");
    Engine::LogCapture log;
    EXPECT_FALSE(Preferences::HasKey("v"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Preferences: starting with empty preferences"));
    // Nothing was set, so Save leaves the file as it is rather than replacing it with empty
    // preferences.
    Preferences::Save();
    EXPECT_EQ(TempFolder::ReadText(Preferences::FilePath()), "garbage");
}

TEST_F(PreferencesTest, AFailedFlushKeepsTheChangesPending) {
    TempFolder::WriteText(m_data.File("blocker"), "");
    // The preferences path now lies beneath a regular file, so nothing can be created there.
    Engine::Paths::SetPersistentDataPath(m_data.File("blocker"));  // a file, not a folder
    Preferences::SetInt("v", 3);
    Engine::LogCapture log;
    EXPECT_FALSE(Preferences::Save());
    // Staying dirty lets a later Save try again with v=3 still in memory.
    EXPECT_TRUE(Preferences::IsDirty());
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error).size(), 1u);
}

}  // namespace

namespace {
TEST_F(PreferencesTest, AnUnreadableFileSurvivesLaterFlushesAsACopyAside) {
    TempFolder::WriteText(Preferences::FilePath(), "{\"GameStorage\":\"only copy");
    Engine::LogCapture log;
    EXPECT_FALSE(Preferences::HasKey("GameStorage"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Preferences: kept the unreadable file as " + Preferences::FilePath() + ".unreadable"));
    // Save keeps one earlier file as .old, so by the last round that copy holds v=1; the
    // unreadable text lasts because it sits under a name these saves do not reuse.
    for (int i = 0; i < 3; ++i) {
        Preferences::SetInt("v", i);
        ASSERT_TRUE(Preferences::Save());
    }
    EXPECT_EQ(TempFolder::ReadText(Preferences::FilePath() + ".unreadable"), "{\"GameStorage\":\"only copy");
}

TEST_F(PreferencesTest, ANewRuntimeReadsTheFileAfresh) {
    Engine::Runtime::Init();
    Preferences::SetInt("v", 7);  // never flushed: lost with the runtime, as with a process
    Engine::Runtime::Shutdown();
    // Between them, Shutdown and Init have to drop the store held in memory, or v would still be
    // found.
    Engine::Runtime::Init();
    EXPECT_FALSE(Preferences::HasKey("v"));
    Engine::Runtime::Shutdown();
}
// Hostile files: too deep, numbers out of range, text that is not UTF-8.
TEST_F(PreferencesTest, ADeepFileIsUnreadableKeptAsideAndTheOldCopyIsUsed) {
    // 50000 arrays inside each other: the brackets balance, but the depth alone makes the file
    // count as invalid, and the old copy is used as for a broken one.
    const std::string deep = "{\"v\":" + std::string(50000, '[') + std::string(50000, ']') + "}";
    TempFolder::WriteText(Preferences::FilePath(), deep);
    TempFolder::WriteText(Preferences::FilePath() + ".old", R"({"v":1})");
    Engine::LogCapture log;
    EXPECT_EQ(Preferences::GetInt("v"), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Preferences: " + Preferences::FilePath() + " is not a valid preferences file"));
    EXPECT_EQ(TempFolder::ReadText(Preferences::FilePath() + ".unreadable"), deep);
    // Saving afterwards writes only what was read: nothing deep is left to dump.
    Preferences::SetInt("w", 2);
    EXPECT_TRUE(Preferences::Save());
    EXPECT_EQ(TempFolder::ReadText(Preferences::FilePath()), R"({"v":1,"w":2})");
}

TEST_F(PreferencesTest, SavingAStringThatIsNotUtf8ReplacesItInsteadOfThrowing) {
    Preferences::SetString("name", "ok\xff\xfe");
    bool saved = false;
    // By default nlohmann::json throws when it writes text that is not UTF-8; Save has to replace
    // the bad bytes instead.
    EXPECT_NO_THROW(saved = Preferences::Save());
    EXPECT_TRUE(saved);
    EXPECT_EQ(TempFolder::ReadText(Preferences::FilePath()), "{\"name\":\"ok\xEF\xBF\xBD\xEF\xBF\xBD\"}");
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("name"), "ok\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(PreferencesTest, NumbersOutOfRangeAreLoggedAndGiveTheDefault) {
    TempFolder::WriteText(Preferences::FilePath(), R"({"coins":3000000000,"low":-3000000000,"f":1e300,"ok":7})");
    Engine::LogCapture log;
    EXPECT_EQ(Preferences::GetInt("coins", 5), 5);
    EXPECT_EQ(Preferences::GetInt("low", 5), 5);
    // Valid JSON, but above the float limit of about 3.4e38, so the default comes back instead of
    // infinity.
    EXPECT_EQ(Preferences::GetFloat("f", 0.5f), 0.5f);
    EXPECT_EQ(Preferences::GetInt("ok"), 7);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Preferences: the value 3000000000 of \"coins\" is out of range; using the default"));
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error).size(), 3u);
}

}  // namespace
