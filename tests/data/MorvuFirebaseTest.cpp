/*
 * Drives MorvuFirebase::Initialize through success, failure and restart, and checks the flags it
 * leaves, the log and the analytics that get recorded. The outcome is held in static state, so a
 * test sees the result of an earlier start until Restart() clears it. The fixture adds a success
 * listener before any test body runs, so its counter tells a start that worked from one that
 * merely ended.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/AndroidPlatformSupport.h"
#include "data/MorvuAnalytics.h"
#include "data/MorvuFirebase.h"
#include "engine/core/Log.h"
#include "AnalyticsTestFixture.h"

namespace Morvu {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Strings = std::vector<std::string>;

class MorvuFirebaseTest : public Testing::AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        m_successListener = MorvuFirebase::m_onInitSuccessEvent.Add([this] { ++m_successCount; });
    }
    int m_successCount = 0;
    Engine::ListenerId m_successListener = 0;
};

TEST_F(MorvuFirebaseTest, InitialisationWithTheRecorderIsReadyAtOnce) {
    EXPECT_FALSE(MorvuFirebase::IsInitilized());
    EXPECT_FALSE(MorvuAnalytics::HasFirebase());
    LogCapture log;
    // No frame is run between this call and the checks, so with the recorder the whole start
    // happens inside the call and isInitializing is already false again on return.
    MorvuFirebase::Initialize();
    EXPECT_TRUE(MorvuAnalytics::HasFirebase());
    EXPECT_TRUE(MorvuFirebase::IsInitilized());
    EXPECT_FALSE(MorvuFirebase::IsInitializedWithError());
    EXPECT_FALSE(MorvuFirebase::isInitializing);
    EXPECT_EQ(m_successCount, 1);
    EXPECT_EQ(log.Messages(), Strings{"Init Firebase success"});

    MorvuFirebase::Initialize();
    EXPECT_EQ(m_successCount, 1) << "a second start does nothing";
    EXPECT_EQ(log.Count("Init Firebase success"), 1);
}

TEST_F(MorvuFirebaseTest, SendsBeforeTheServiceIsReadyAreDroppedAndTheOtherReceiversStillGetThem) {
    // The level index is zero-based and reported plus one: index 4 becomes 5 here and index 5
    // becomes 6 below. This early send leaves only its "standard" line, while the later one leaves
    // the user property, the analytics event and the "standard" line, in that order.
    MorvuAnalytics::Instance().LevelUP(LevelName(0, 4));
    MorvuFirebase::Initialize();
    MorvuAnalytics::Instance().LevelUP(LevelName(0, 5));
    EXPECT_EQ(Recorded(), (Strings{"standard level_up(new_level_index=5, LevelGroup=0)",
                                   "analytics user UserLevel=\"6\"", "analytics level_up(level=6, character=0)",
                                   "standard level_up(new_level_index=6, LevelGroup=0)"}));
}

TEST_F(MorvuFirebaseTest, UnavailableRecorderFailsForTheRun) {
    // A directory that takes the name of the recorder's file keeps that file from being opened,
    // which makes the service unavailable.
    std::filesystem::create_directories(DataFile("analytics.jsonl"));
    LogCapture log;
    MorvuFirebase::Initialize();
    EXPECT_FALSE(MorvuAnalytics::HasFirebase());
    EXPECT_TRUE(MorvuFirebase::IsInitializedWithError());
    // IsInitilized() only says that a start has ended. Code that needs a working service has to
    // ask HasFirebase() or IsInitializedWithError() as well.
    EXPECT_TRUE(MorvuFirebase::IsInitilized()) << "a failed start has ended too";
    EXPECT_FALSE(MorvuFirebase::isInitializing);
    EXPECT_EQ(m_successCount, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Init firebase fail, dependency status: Unavailable"));

    // With the obstacle gone a new attempt could succeed, so the empty log below shows that the
    // second call returns without trying.
    std::filesystem::remove(DataFile("analytics.jsonl"));
    log.Clear();
    MorvuFirebase::Initialize();
    EXPECT_FALSE(MorvuAnalytics::HasFirebase()) << "a failure is final for the run";
    EXPECT_TRUE(MorvuFirebase::IsInitilized());
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(MorvuFirebaseTest, FailingDependencyCheckIsReportedAsAnException) {
    // A path below a plain file cannot be created, so the check runs into a file system error. Its
    // message carries the path, which is why the test looks for "plain-file" and not for a full
    // text that may differ between systems.
    WriteFile(DataFile("plain-file"), "x");
    Engine::Paths::SetPersistentDataPath(DataFile("plain-file") + "/data");
    LogCapture log;
    MorvuFirebase::Initialize();
    EXPECT_TRUE(MorvuFirebase::IsInitializedWithError());
    ASSERT_EQ(log.Messages(LogLevel::Exception).size(), 1u);
    EXPECT_NE(log.Messages(LogLevel::Exception)[0].find("plain-file"), std::string::npos);
}

TEST_F(MorvuFirebaseTest, AndroidWithoutPlayServicesFails) {
    UseAndroidHost().hasPlayServices = false;
    PlatformSupport::SetPlatform(std::make_unique<AndroidPlatformSupport>());
    LogCapture log;
    MorvuFirebase::Initialize();
    EXPECT_TRUE(MorvuFirebase::IsInitializedWithError());
    EXPECT_EQ(log.Messages(LogLevel::Exception), Strings{"Init firebase fail, device has no Google Play Service"});
}

TEST_F(MorvuFirebaseTest, AndroidWithPlayServicesIsReady) {
    Testing::FakeAndroidHost& host = UseAndroidHost();
    PlatformSupport::SetPlatform(std::make_unique<AndroidPlatformSupport>());
    MorvuFirebase::Initialize();
    EXPECT_TRUE(MorvuAnalytics::HasFirebase());
    // Stops the test before front() is called on an empty list. The first entry matters because
    // the Play Services check has to come before other host calls.
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.front(), "isGooglePlayServicesAvailable");
}

TEST_F(MorvuFirebaseTest, NextRunStartsFromNothing) {
    MorvuFirebase::Initialize();
    Restart();
    EXPECT_FALSE(MorvuFirebase::IsInitilized());
    EXPECT_FALSE(MorvuAnalytics::HasFirebase());
}

TEST_F(MorvuFirebaseTest, ReportedExceptionsOnlyReachTheLog) {
    // The service is made ready first, so the empty recordings below cannot be explained by sends
    // that were dropped too early.
    MorvuFirebase::Initialize();
    LogCapture log;
    MorvuAnalytics::ReportException("Setup coin system timeout!");
    MorvuAnalytics::Instance().ReportException(std::runtime_error("invalid position for (1, 2), bubbleType:Normal"));
    EXPECT_EQ(log.Messages(LogLevel::Exception),
              (Strings{"Setup coin system timeout!", "invalid position for (1, 2), bubbleType:Normal"}));
    EXPECT_EQ(Recorded(), Strings{});
    EXPECT_EQ(m_host->m_calls, Strings{});
}

}  // namespace
}  // namespace Morvu
