// The preference store against hostile files: too deep, numbers out of range, text that is not UTF-8.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "support/TempFolder.h"

namespace {
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Preferences;
using TestSupport::TempFolder;

// Runs each test against a temporary data folder, with Reload on both sides so that the static
// store carries no values from one test to the next, and with log echo switched off meanwhile.
class PreferencesHardeningTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        Preferences::Reload();
    }
    void TearDown() override {
        Preferences::Reload();
        Engine::Log::SetEcho(true);
    }
    // Constructed before SetUp and destroyed after TearDown, so both Reload calls run while the
    // folder object exists.
    TestSupport::TempDataFolder m_data;
};

TEST_F(PreferencesHardeningTest, ADeepFileIsUnreadableKeptAsideAndTheOldCopyIsUsed) {
    const std::string deep = "{\"v\":" + std::string(50000, '[') + std::string(50000, ']') + "}";
    TempFolder::WriteText(Preferences::FilePath(), deep);
    TempFolder::WriteText(Preferences::FilePath() + ".old", R"({"v":1})");
    LogCapture log;
    // First access since SetUp's Reload: the file is read here, not during Reload, which is why
    // the files can be written and the capture started beforehand.
    EXPECT_EQ(Preferences::GetInt("v"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Preferences: " + Preferences::FilePath() + " is not a valid preferences file"));
    EXPECT_EQ(TempFolder::ReadText(Preferences::FilePath() + ".unreadable"), deep);
    // Saving afterwards writes only what was read: nothing deep is left to dump.
    Preferences::SetInt("w", 2);
    EXPECT_TRUE(Preferences::Save());
    EXPECT_EQ(TempFolder::ReadText(Preferences::FilePath()), R"({"v":1,"w":2})");
}

TEST_F(PreferencesHardeningTest, SavingAStringThatIsNotUtf8ReplacesItInsteadOfThrowing) {
    // Neither 0xFF nor 0xFE can occur in UTF-8, so each becomes one U+FFFD, the bytes EF BF BD:
    // two bad bytes turn into six.
    Preferences::SetString("name", "ok\xff\xfe");
    bool saved = false;
    EXPECT_NO_THROW(saved = Preferences::Save());
    EXPECT_TRUE(saved);
    EXPECT_EQ(TempFolder::ReadText(Preferences::FilePath()), "{\"name\":\"ok\xEF\xBF\xBD\xEF\xBF\xBD\"}");
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("name"), "ok\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(PreferencesHardeningTest, NumbersOutOfRangeAreLoggedAndGiveTheDefault) {
    TempFolder::WriteText(Preferences::FilePath(), R"({"coins":3000000000,"low":-3000000000,"f":1e300,"ok":7})");
    LogCapture log;
    // An int ends at 2147483647 and a float near 3.4e38, so the first three values do not fit,
    // though all are valid JSON.
    EXPECT_EQ(Preferences::GetInt("coins", 5), 5);
    EXPECT_EQ(Preferences::GetInt("low", 5), 5);
    EXPECT_EQ(Preferences::GetFloat("f", 0.5f), 0.5f);
    EXPECT_EQ(Preferences::GetInt("ok"), 7);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Preferences: the value 3000000000 of \"coins\" is out of range; using the default"));
    // One each for coins, low and f; ok logs nothing.
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 3u);
}

}  // namespace
