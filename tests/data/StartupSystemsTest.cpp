/*
 * Checks what the game works out as it starts: the time taken to reach the first level, the
 * device's country, and what the online parameters say about ads and revives by purchase. A test
 * sets up its host before it creates the system under test, because the host is read on creation
 * or in Init. GeoSystem hands the country on unchanged, while OnlineParamManager lower-cases it
 * before comparing it with the revive list.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <string>

#include "core/PlatformSupport.h"
#include "data/GeoSystem.h"
#include "data/OnlineParamManager.h"
#include "data/TimeSystem.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "AnalyticsTestFixture.h"

namespace Morvu {
namespace {

using Engine::LogCapture;
using Engine::PlatformProfile;

/// A host that answers every online parameter from its own table and counts the country queries.
class ParamHost : public TestSupport::RecordingPlatformSupport {
public:
    std::string GetOnlineParam(const std::string& key) override {
        auto it = params.find(key);
        return it == params.end() ? std::string() : it->second;
    }
    std::string GetDeviceCountryCode() override {
        ++countryQueries;
        return country;
    }
    std::map<std::string, std::string> params;
    std::string country = "us";
    int countryQueries = 0;
};

class StartupSystemsTest : public Testing::AnalyticsTest {
protected:
    // The reference is taken before the move, since `host` is null afterwards. PlatformSupport
    // then owns the object, so drop the reference once another platform is set.
    ParamHost& UseHost() {
        auto host = std::make_unique<ParamHost>();
        ParamHost& ref = *host;
        PlatformSupport::SetPlatform(std::move(host));
        return ref;
    }
};

TEST_F(StartupSystemsTest, TheFirstLevelTimeIsLoggedAndReportedOnce) {
    // One second passes before the system exists, which sets the two clocks apart: 660 frames make
    // 11 s since start-up, 600 make 10 s on the stopwatch.
    Engine::Runtime::RunFrames(60);
    auto* time = Engine::GameObject::Create("Time")->AddComponent<TimeSystem>();
    Engine::Runtime::RunFrames(600);
    LogCapture log;
    time->OnEntrySceneCompleted();
    const auto lines = log.Messages(Engine::LogLevel::Info);
    ASSERT_FALSE(lines.empty());
    std::smatch match;
    // The whole line has to match, and only the seconds are captured from the stopwatch text, so
    // the run must stay under a minute.
    ASSERT_TRUE(std::regex_match(lines.front(), match, std::regex(R"(StartFirstLevel:([0-9.]+), 00:00:(\d\d\.\d{7}))")))
        << lines.front();
    EXPECT_NEAR(std::stod(match[1]), 11.0, 0.02) << "the time since start-up";
    EXPECT_NEAR(std::stod(match[2]), 10.0, 0.02) << "the time since the system was created";
    EXPECT_EQ(Attribution(), (std::vector<std::string>{"enterFirstLevelTimes_10"}));
    EXPECT_FLOAT_EQ(TimeSystem::GetTimeSinceStartup(), Engine::Time::realtimeSinceStartup());

    // Another second goes by, so a stopwatch still running would read 11 instead of 10.
    Engine::Runtime::RunFrames(60);
    time->OnEntrySceneCompleted();
    EXPECT_EQ(Attribution(), (std::vector<std::string>{"enterFirstLevelTimes_10"})) << "sent once ever";
    EXPECT_NEAR(time->m_startupStopwatch.Elapsed(), 10.0, 0.02) << "the stopwatch stopped at the first report";
}

TEST_F(StartupSystemsTest, TheCountryIsAskedOnceAtCreation) {
    ParamHost& host = UseHost();
    host.country = "DE";
    auto* geo = Engine::GameObject::Create("Geo")->AddComponent<GeoSystem>();
    EXPECT_EQ(host.countryQueries, 1);
    EXPECT_EQ(geo->GetCountryCode(), "DE") << "as the host reports it";
    EXPECT_EQ(host.countryQueries, 1);
    // Emptying the stored code forces a new query, which shows that the earlier call was answered
    // from it.
    geo->m_countryCode.reset();
    EXPECT_EQ(geo->GetCountryCode(), "DE");
    EXPECT_EQ(host.countryQueries, 2);
}

TEST_F(StartupSystemsTest, TheDesktopHostAnswersUs) {
    PlatformSupport::SetPlatform(nullptr);
    EXPECT_EQ(Engine::GameObject::Create("Geo")->AddComponent<GeoSystem>()->GetCountryCode(), "us");
    OnlineParamManager::Instance().Init();
    EXPECT_EQ(OnlineParamManager::Instance().m_countryCode, "us");
    EXPECT_EQ(OnlineParamManager::Instance().m_countryReviveCode, "cn,us");
    EXPECT_TRUE(OnlineParamManager::s_isAnyIapRemoveAd) << "no \"no_ads\" on the desktop";
}

TEST_F(StartupSystemsTest, OnlineParametersAreReadAndLowerCased) {
    struct Case {
        const char* what;
        std::string country;
        std::map<std::string, std::string> params;
        PlatformProfile platform;
        std::string countryCode;
        std::string revive;
        bool removeAd;
    };
    // In these cases a missing no_ads counts as true except on the iPhone; once present, only 1
    // gives true. The flag is static and outlives each case's manager, so the last case, true
    // after three false ones, also shows that Init sets it again.
    const std::vector<Case> cases = {
        {"no country gives us", "", {}, PlatformProfile::Android, "us", "", true},
        {"upper case is stored lower", "BR", {{"countryrevive", "BR,Us"}}, PlatformProfile::Android, "br", "br,us", true},
        {"no_ads 1 removes ads", "us", {{"no_ads", "1"}}, PlatformProfile::Android, "us", "", true},
        {"no_ads anything else does not", "us", {{"no_ads", "0"}}, PlatformProfile::Android, "us", "", false},
        {"no_ads true is not 1", "us", {{"no_ads", "true"}}, PlatformProfile::Desktop, "us", "", false},
        {"no no_ads on the iPhone", "us", {}, PlatformProfile::IPhone, "us", "", false},
        {"no no_ads on the desktop", "us", {}, PlatformProfile::Desktop, "us", "", true},
    };
    for (const auto& c : cases) {
        ParamHost& host = UseHost();
        host.country = c.country;
        host.params = c.params;
        Engine::Application::setPlatform(c.platform);
        LogCapture log;
        OnlineParamManager params;
        params.Init();
        EXPECT_EQ(params.m_countryCode, c.countryCode) << c.what;
        EXPECT_EQ(params.m_countryReviveCode, c.revive) << c.what;
        EXPECT_EQ(OnlineParamManager::s_isAnyIapRemoveAd, c.removeAd) << c.what;
        EXPECT_FALSE(params.m_canReviveWithIap) << c.what;
        // The full list is compared, so one more message from Init, or the two in another order,
        // fails the case.
        EXPECT_EQ(log.Messages(), (std::vector<std::string>{"CountryCode is " + c.countryCode,
                                                            "countryRevive is " + c.revive}))
            << c.what;
    }
}

TEST_F(StartupSystemsTest, RevivesByPurchaseNeedTheCountryInTheList) {
    ParamHost& host = UseHost();
    host.country = "DE";
    host.params = {{"countryrevive", "fr,de,it"}};
    OnlineParamManager params;
    params.Init();
    EXPECT_FALSE(params.m_canReviveWithIap) << "Init does not parse the list";
    params.ParseCountryReveve("");
    EXPECT_FALSE(params.m_canReviveWithIap);
    // Splitting at commas leaves " de" with its space, which differs from the stored "de". The
    // stored list "fr,de,it" has no spaces, so its second part matches below.
    params.ParseCountryReveve("fr, de,it");
    EXPECT_FALSE(params.m_canReviveWithIap) << "parts are compared exactly";
    params.ParseCountryReveve(params.m_countryReviveCode);
    EXPECT_TRUE(params.m_canReviveWithIap);
}

}  // namespace
}  // namespace Morvu
