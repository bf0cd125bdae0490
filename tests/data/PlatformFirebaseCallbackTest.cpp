/*
 * Covers the path from a host call, given as a key and a text value, to an analytics event or user
 * property. Most tests call Process directly and compare what reaches the recorder and the log;
 * the last two go through the Android component, which registers the listener with a fake host.
 * What happens to a call depends on the service's state: before the start has ended it is dropped,
 * after a success it is sent, and after a failure it is handled and logged but not sent.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/AndroidHostCallback.h"
#include "data/MorvuFirebase.h"
#include "data/PlatformFirebaseCallback.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "AnalyticsTestFixture.h"

namespace Morvu {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Strings = std::vector<std::string>;

class PlatformFirebaseCallbackTest : public Testing::AnalyticsTest {
protected:
    PlatformFirebaseCallback m_callback;
};

/// One host call and what it leaves in the recorder and the log.
struct HostCallCase {
    const char* label;
    const char* key;
    const char* value;
    Strings recorded;
    Strings log;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name the case in its
// output; without it the struct would be printed as raw bytes.
void PrintTo(const HostCallCase& c, std::ostream* os) { *os << c.label; }

class PlatformFirebaseCallbackKeyTest : public PlatformFirebaseCallbackTest,
                                        public ::testing::WithParamInterface<HostCallCase> {};

TEST_P(PlatformFirebaseCallbackKeyTest, TurnsTheCallIntoAnEventOrUserProperty) {
    const HostCallCase& c = GetParam();
    MorvuFirebase::Initialize();
    // The capture begins after the service has started, so that messages from the start stay out
    // of the exact comparison with the expected log.
    LogCapture log;
    m_callback.Process(c.key, c.value);
    EXPECT_EQ(Recorded(), c.recorded);
    EXPECT_EQ(log.Messages(), c.log);
}

// The ls_order text becomes the suffix of the event name, so "3" gives Total_Ads_Revenue_3.
// Missing fields read as 0 and empty text, and the event is still sent. An unknown key and a JSON
// null both leave the recorder and the log empty, so neither counts as an error.
const HostCallCase kHostCalls[] = {
    {"ad revenue total", "totalAdsRevenue", R"({"ls_order":"3","value":0.05,"currency":"USD"})",
     {R"(analytics Total_Ads_Revenue_3(value=0.05, currency="USD"))"}, {"ProcessTotalAdsRevenue 3, 0.05, USD"}},
    {"ad revenue total with missing keys", "totalAdsRevenue", R"({"ls_order":"7"})",
     {R"(analytics Total_Ads_Revenue_7(value=0.0, currency=""))"}, {"ProcessTotalAdsRevenue 7, 0, "}},
    {"plain event", "logEvent", "level_win", {"analytics level_win()"}, {}},
    {"user property", "setUserProperty", R"({"name":"AdGroup","value":"b"})", {R"(analytics user AdGroup="b")"},
     {"ProcessSetUserProperty AdGroup, b"}},
    {"ad impression", "logImpressionData",
     R"({"platform":"max","revenue":0.0021,"currency":"USD","source":"unity","format":"REWARDED","unitName":"main"})",
     {R"(analytics ad_impression(ad_platform="max", ad_unit_name="main", ad_format="REWARDED", value=0.0021, )"
      R"(currency="USD", ad_source="unity"))"},
     {"ProcessLogImpressionData unity, 0.0021, USD"}},
    {"other key", "showBanner", "1", {}, {}},
    {"record that holds nothing", "totalAdsRevenue", "null", {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Keys, PlatformFirebaseCallbackKeyTest, ::testing::ValuesIn(kHostCalls));

TEST_F(PlatformFirebaseCallbackTest, EmptyEventNameIsLoggedAndNothingIsSent) {
    MorvuFirebase::Initialize();
    LogCapture log;
    m_callback.Process("logEvent", "");
    EXPECT_EQ(log.Messages(LogLevel::Error), Strings{"invalid eventName"});
    EXPECT_EQ(Recorded(), Strings{});
}

TEST_F(PlatformFirebaseCallbackTest, UnparsableRecordsAreLoggedAndNothingIsSent) {
    MorvuFirebase::Initialize();
    LogCapture log;
    m_callback.Process("totalAdsRevenue", "{\"ls_order\":");
    m_callback.Process("setUserProperty", "not json");
    // This one is valid JSON with a value of the wrong type, so the error names the field, unlike
    // the two texts before it that do not parse.
    m_callback.Process("logImpressionData", R"({"revenue":"high"})");
    const Strings errors = log.Messages(LogLevel::Error);
    // An assertion that stops the test, because the list is indexed below. The second message
    // counts towards the three but its text is not checked.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_TRUE(errors[0].starts_with("ProcessTotalAdsRevenue: ")) << errors[0];
    EXPECT_TRUE(errors[2].starts_with("ProcessLogImpressionData: revenue: expected a number")) << errors[2];
    EXPECT_EQ(Recorded(), Strings{});
}

TEST_F(PlatformFirebaseCallbackTest, CallsBeforeTheStartHasEndedAreLost) {
    LogCapture log;
    m_callback.Process("logEvent", "early");
    m_callback.Process("setUserProperty", R"({"name":"AdGroup","value":"b"})");
    MorvuFirebase::Initialize();
    m_callback.Process("logEvent", "late");
    EXPECT_EQ(Recorded(), Strings{"analytics late()"});
    // The early call is dropped before its record is handled, so not even the usual log line
    // appears, and nothing is queued for after the start.
    EXPECT_FALSE(log.Contains("ProcessSetUserProperty AdGroup, b"));
}

TEST_F(PlatformFirebaseCallbackTest, AfterAFailedStartCallsAreHandledAndNothingIsSent) {
    // A failed start also ends the waiting state, which is why the calls below reach the log while
    // the recorder stays empty.
    MorvuFirebase::OnInitFail();
    LogCapture log;
    m_callback.Process("setUserProperty", R"({"name":"AdGroup","value":"b"})");
    m_callback.Process("logEvent", "");
    EXPECT_TRUE(log.Contains("ProcessSetUserProperty AdGroup, b"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "invalid eventName"));
    EXPECT_EQ(Recorded(), Strings{});
}

TEST_F(PlatformFirebaseCallbackTest, OnAndroidTheListenerIsRegisteredAndForwardsHostCalls) {
    Testing::FakeAndroidHost& host = UseAndroidHost();
    MorvuFirebase::Initialize();
    // Drops the host calls made while the service started, leaving the registration as the one
    // call expected below.
    host.calls.clear();
    auto* component = Engine::GameObject::Create("HostCallback")->AddComponent<AndroidHostCallback>();
    Engine::Runtime::Frame();
    ASSERT_NE(component->m_callback, nullptr);
    EXPECT_EQ(host.calls, Strings{"setFirebaseCallback"});
    // Together with the null check above, this makes it valid to call through the host's listener
    // pointer.
    ASSERT_EQ(host.listener, component->m_callback);

    LogCapture log;
    // The two arguments arrive in the order that Process takes them: key, then value.
    host.listener->Invoke("onLogEvent", {std::string("logEvent"), std::string("level_win")});
    EXPECT_EQ(log.Messages(), Strings{"FirebaseCallback: onLogEvent-> logEvent:level_win"});
    EXPECT_EQ(Recorded(), Strings{"analytics level_win()"});
}

TEST_F(PlatformFirebaseCallbackTest, ElsewhereTheListenerSwitchesItselfOff) {
    for (auto profile : {Engine::PlatformProfile::Desktop, Engine::PlatformProfile::Editor,
                         Engine::PlatformProfile::IPhone}) {
        Testing::FakeAndroidHost& host = UseAndroidHost();
        // Set after the fake host is in place, so the host could record a registration if one
        // happened; the empty call list then shows that the platform check prevented it.
        Engine::Application::setPlatform(profile);
        Engine::GameObject* object = Engine::GameObject::Create("HostCallback");
        auto* component = object->AddComponent<AndroidHostCallback>();
        Engine::Runtime::Frame();
        EXPECT_FALSE(object->activeSelf());
        EXPECT_EQ(component->m_callback, nullptr);
        EXPECT_EQ(host.calls, Strings{});
    }
}

}  // namespace
}  // namespace Morvu
