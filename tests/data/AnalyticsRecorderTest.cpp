/*
 * Checks the analytics recorder through the file it writes, one JSON record per line in the data
 * folder. The first test compares the raw text, so key order and number format count, while the
 * append test reads the lines back through Recorded().
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/AnalyticsRecorder.h"
#include "engine/core/Log.h"
#include "AnalyticsTestFixture.h"

namespace Morvu {
namespace {

class AnalyticsRecorderTest : public Testing::AnalyticsTest {};

// The integer, the double and the text each keep their own type name, and an empty optional is
// written as a text with the value null.
TEST_F(AnalyticsRecorderTest, EachEventIsOneLineWithItsTypedParametersInOrder) {
    auto& recorder = AnalyticsRecorder::DefaultInstance();
    recorder.LogEvent("level_start", {{"level_name", 5}, {"value", 0.05}, {"LevelGroup", "Main"},
                                      {"missing", std::optional<std::string>()}});
    recorder.SetUserProperty("UserLevel", "5");
    recorder.LogStandardEvent("Rate");
    EXPECT_EQ(ReadFile(DataFile("analytics.jsonl")),
              R"({"service":"analytics","event":"level_start","parameters":[)"
              R"({"name":"level_name","type":"int","value":5},{"name":"value","type":"double","value":0.05},)"
              R"({"name":"LevelGroup","type":"text","value":"Main"},{"name":"missing","type":"text","value":null}]})"
              "\n"
              R"({"service":"analytics","userProperty":"UserLevel","value":"5"})"
              "\n"
              R"({"service":"standard","event":"Rate","parameters":[]})"
              "\n");
}

TEST_F(AnalyticsRecorderTest, LaterRunsAppendToTheFile) {
    AnalyticsRecorder::DefaultInstance().LogEvent("first");
    // The second run must add to the file and not replace it, so both events are read back.
    Restart();
    AnalyticsRecorder::DefaultInstance().LogEvent("second");
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"analytics first()", "analytics second()"}));
}

TEST_F(AnalyticsRecorderTest, FailedWriteIsLogged) {
    // A folder where the file should be makes opening it for writing fail.
    std::filesystem::create_directories(DataFile("analytics.jsonl"));
    Engine::LogCapture log;
    AnalyticsRecorder::DefaultInstance().LogEvent("lost");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Cannot record analytics event in " + DataFile("analytics.jsonl")));
}

TEST_F(AnalyticsRecorderTest, DependencyCheckCreatesTheDataFolder) {
    // Neither folder exists yet, so the check has to create the parent as well.
    Engine::Paths::SetPersistentDataPath(DataFile("new/folder"));
    EXPECT_EQ(AnalyticsRecorder::CheckDependencies(), AnalyticsRecorder::DependencyStatus::Available);
    EXPECT_TRUE(std::filesystem::is_directory(DataFile("new/folder")));
}

}  // namespace
}  // namespace Morvu
