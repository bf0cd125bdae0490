/*
 * Lets a test trigger game code and then compare what went out as short strings. UseAdjustData()
 * serves attribution data whose tokens name their own field, so a token in a failed check tells
 * which entry was picked. Sent tokens and level reports are read from the host's call list,
 * recorder events from the JSON lines in the data folder. Both keep growing during a test until
 * ClearReceived() empties them. The host, the clock and the Android host class are global, so
 * TearDown() resets them.
 */
#pragma once
// A data-folder test with a recording host, the local clock frozen on 14 February 2024 (day 45) and
// readers for what the analytics recorder and the host received.
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/AndroidHostSupport.h"
#include "core/PlatformSupport.h"
#include "data/AdjustData.h"
#include "data/AnalyticsRecorder.h"
#include "data/RecordJson.h"
#include "engine/core/Clock.h"
#include "DataTestFixture.h"
#include "support/RecordingPlatformSupport.h"

namespace Morvu::Testing {

/// Sets every single-token field of the attribution data to its own field name.
struct TokenNamer {
    template <typename T>
    void operator()(const char* name, T& field) {
        // Fields of another type, such as the lists, compile to nothing here and stay as they are,
        // so TestAdjustData() fills them by hand.
        if constexpr (std::is_same_v<T, std::string>) field = name;
    }
};

/// Attribution data for tests: every single token is its field's name; the lists hold the entries below,
/// each token named "<field>_<key>" (a repeated key adds "_again").
inline AdjustData TestAdjustData() {
    AdjustData d;
    TokenNamer namer;
    AdjustData::Fields(d, namer);
    // Key 2 occurs twice so that a test can tell whether one or both entries of a repeated key are
    // used.
    d.enterLevel = {{1, "enterLevel_1"}, {2, "enterLevel_2"}, {2, "enterLevel_2_again"}};
    d.finishLevel = {{1, "finishLevel_1"}, {3, "finishLevel_3"}};
    // The index is the count itself: the first interstitial sends entry 1, and entry 0 only fills
    // the place before it.
    d.watchInterstitialAD = {"watchInterstitialAD_0", "watchInterstitialAD_1", "watchInterstitialAD_2"};
    // Here the index is one less than the count: "watchVideo_1" is entry 0 and goes out with the
    // first video.
    for (int i = 1; i <= 10; ++i) d.watchVideo.push_back("watchVideo_" + std::to_string(i));
    d.watchVideoWithin24 = {{1, "watchVideoWithin24_1"}, {3, "watchVideoWithin24_3"}, {10, "watchVideoWithin24_10"},
                            {10, "watchVideoWithin24_10_again"}};
    d.unlockInfinitePropsLevel = {"unlockInfinitePropsLevel_1", "unlockInfinitePropsLevel_2",
                                  "unlockInfinitePropsLevel_3"};
    d.enterFirstLevelTimes = {{10.0f, "enterFirstLevelTimes_10"}, {30.0f, "enterFirstLevelTimes_30"},
                              {60.0f, "enterFirstLevelTimes_60"}};
    d.shopProducts = {{"coins_1000", "shopProducts_click_coins_1000", "shopProducts_buy_coins_1000"},
                      {"remove_ads", "shopProducts_click_remove_ads", ""},
                      {"coins_1000", "shopProducts_click_coins_1000_again", "shopProducts_buy_coins_1000_again"}};
    d.iapPurchaseCounts = {{1, "iapPurchaseCounts_1"}, {2, "iapPurchaseCounts_2"}, {2, "iapPurchaseCounts_2_again"}};
    d.iapMoneySums = {{5, "iapMoneySums_5"}, {10, "iapMoneySums_10"}, {20, "iapMoneySums_20"}, {50, "iapMoneySums_50"}};
    // The keys are out of order on purpose of the data: 10 comes after 15, so code that stops at
    // the first key not yet reached would miss it.
    d.singleDayOnlineTimesForNewPlayer = {{5, "singleDayOnlineTimesForNewPlayer_5"},
                                          {15, "singleDayOnlineTimesForNewPlayer_15"},
                                          {10, "singleDayOnlineTimesForNewPlayer_10"}};
    d.singleDayOnlineTimes = {{5, "singleDayOnlineTimes_5"}, {10, "singleDayOnlineTimes_10"},
                              {15, "singleDayOnlineTimes_15"}};
    d.levelModeOnlineTimes = {{5, "levelModeOnlineTimes_5"}, {15, "levelModeOnlineTimes_15"},
                              {10, "levelModeOnlineTimes_10"}};
    d.onlineTimesWithin24Hours = {{5, "onlineTimesWithin24Hours_5"}, {10, "onlineTimesWithin24Hours_10"},
                                  {15, "onlineTimesWithin24Hours_15"}};
    d.onlineTimesWithin48Hours = {{5, "onlineTimesWithin48Hours_5"}, {15, "onlineTimesWithin48Hours_15"},
                                  {10, "onlineTimesWithin48Hours_10"}};
    d.playDays = {{2, "playDays_2"}, {3, "playDays_3"}};
    d.iceAgeTreasureLevels = {{1, "iceAgeTreasureLevels_1"}, {2, "iceAgeTreasureLevels_2"}};
    d.passLevels = {{1, "passLevels_1"}, {5, "passLevels_5"}};
    d.passLevelsWithin24 = {{1, "passLevelsWithin24_1"}, {5, "passLevelsWithin24_5"}};
    d.useInGameBoosterWithin24 = {{1, "useInGameBoosterWithin24_1"}, {5, "useInGameBoosterWithin24_5"},
                                  {6, "useInGameBoosterWithin24_6"}};
    d.useInGameBooster = {{1, "useInGameBooster_1"}, {5, "useInGameBooster_5"}, {6, "useInGameBooster_6"}};
    d.completeValentinesTreasureMilestones = {{0, "completeValentinesTreasureMilestones_0"},
                                              {1, "completeValentinesTreasureMilestones_1"}};
    return d;
}

/// The Android host's support object for tests: answers the play-services query and keeps the listeners
/// it is handed.
class FakeAndroidHost : public AndroidHostSupport::NativeObject, public AndroidHostSupport::NativeClass {
public:
    // Unknown methods are logged and answered with an empty value, so a test can check calls for
    // which it prepared no answer. The arguments are not kept.
    AndroidHostSupport::NativeValue Call(std::string_view method,
                                         const std::vector<AndroidHostSupport::NativeValue>&) override {
        calls.emplace_back(method);
        if (method == "isGooglePlayServicesAvailable") return hasPlayServices;
        return {};
    }
    AndroidHostSupport::NativeValue CallWithListener(std::string_view method,
                                                     std::shared_ptr<AndroidHostSupport::NativeProxy> l) override {
        calls.emplace_back(method);
        // Holding the shared pointer keeps the listener alive after the call, so a test can fire
        // its callbacks later.
        listener = std::move(l);
        return {};
    }
    // One object plays both the native class and its instance, so calls made either way end up in
    // the same list.
    AndroidHostSupport::NativeObject* GetInstance() override { return this; }

    bool hasPlayServices = true;
    std::vector<std::string> calls;
    std::shared_ptr<AndroidHostSupport::NativeProxy> listener;
};

class AnalyticsTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        m_host = &TestSupport::RecordingPlatformSupport::Install();
        // 31 days of January and 14 of February make day 45. Noon leaves twelve hours on either
        // side before the date changes.
        Engine::LocalClock::Set(Engine::DateTime::FromLocal(2024, 2, 14, 12, 0, 0));
        UseAdjustData(TestAdjustData());
    }
    void TearDown() override {
        // These are static and would carry over into the next test. The base class is torn down
        // last because it was set up first.
        AndroidHostSupport::SetHostClass(nullptr);
        PlatformSupport::SetPlatform(nullptr);
        Engine::LocalClock::UseSystemClock();
        DataTest::TearDown();
    }

    /// Runs as the Android build inside a host of its own; returns that host.
    FakeAndroidHost& UseAndroidHost() {
        // The caller gets a plain reference, which stays valid only as long as AndroidHostSupport
        // holds the host, that is until TearDown() at the latest.
        auto host = std::make_shared<FakeAndroidHost>();
        AndroidHostSupport::SetHostClass(host);
        Engine::Application::setPlatform(Engine::PlatformProfile::Android);
        return *host;
    }

    void UseAdjustData(const AdjustData& data) { UseResources({{"AdjustData", RecordJson::ToText(data)}}); }

    /// Every line of the recorder, compact: `analytics level_up(level=5, character=0)`,
    /// `analytics user UserLevel="5"`, `standard level_up(new_level_index=5)`. Ints print as 5, doubles as
    /// 5.0, texts quoted, a missing text as null; a value that does not match its type is marked "!".
    std::vector<std::string> Recorded() const {
        std::vector<std::string> lines;
        // If nothing was recorded there is no file, the stream yields no lines, and the result is
        // empty.
        std::ifstream in(DataFile("analytics.jsonl"));
        for (std::string line; std::getline(in, line);) lines.push_back(Compact(nlohmann::ordered_json::parse(line)));
        return lines;
    }
    /// The recorder's lines of one service.
    std::vector<std::string> Recorded(const std::string& service) const {
        std::vector<std::string> lines;
        for (const auto& line : Recorded())
            if (line.starts_with(service + " ")) lines.push_back(line.substr(service.size() + 1));
        return lines;
    }
    /// The tokens the host was asked to send to the attribution service.
    std::vector<std::string> Attribution() const { return HostArguments("SendAdjustEvent"); }
    /// The host's level reports ("GA_StartLevel(level-1)").
    std::vector<std::string> LevelReports() const {
        std::vector<std::string> calls;
        for (const auto& call : m_host->m_calls)
            if (call.starts_with("GA_")) calls.push_back(call);
        return calls;
    }
    std::vector<std::string> HostArguments(const std::string& method) const {
        std::vector<std::string> args;
        // For "PlayRewardVideo(main,Revive)" the name has 15 characters and the call 28, so 28 -
        // 15 - 2 = 11 characters from position 16 give "main,Revive". Several arguments stay one
        // string. The bracket in the prefix keeps out methods with longer names.
        for (const auto& call : m_host->m_calls)
            if (call.starts_with(method + "(")) args.push_back(call.substr(method.size() + 1, call.size() - method.size() - 2));
        return args;
    }
    void ClearReceived() {
        m_host->m_calls.clear();
        // Removing a file that does not exist is no error, so this also works before the first
        // event.
        std::filesystem::remove(DataFile("analytics.jsonl"));
    }

    static std::string Compact(const nlohmann::ordered_json& record) {
        std::string text = record.value("service", "?") + " ";
        if (record.contains("userProperty"))
            return text + "user " + record["userProperty"].get<std::string>() + "=" + record["value"].dump();
        text += record["event"].get<std::string>() + "(";
        bool first = true;
        for (const auto& parameter : record["parameters"]) {
            if (!first) text += ", ";
            first = false;
            const auto& value = parameter["value"];
            const std::string type = parameter["type"];
            // The parser tells 5 from 5.0, so a double written without its decimal point is
            // caught: type "double" with the value 5 comes out as "!5".
            const bool matches = (type == "int" && value.is_number_integer()) ||
                                 (type == "double" && value.is_number_float()) ||
                                 (type == "text" && (value.is_string() || value.is_null()));
            text += parameter["name"].get<std::string>() + "=" + (matches ? "" : "!") + value.dump();
        }
        return text + ")";
    }

    // Not owned. It points to the host installed last, so a test that installs another one must
    // set it again.
    TestSupport::RecordingPlatformSupport* m_host = nullptr;
};

}  // namespace Morvu::Testing
