#include "data/PlatformFirebaseCallback.h"

#include <charconv>
#include <exception>
#include <optional>

#include "data/MorvuFirebase.h"
#include "data/RecordJson.h"
#include "engine/core/Log.h"

namespace Morvu {
namespace {
/// The record in `json`; none when the text holds no object (such as "null").
template <typename T>
std::optional<T> Parse(const std::string& json) {
    const auto parsed = RecordJson::Json::parse(json);
    if (!parsed.is_object()) return std::nullopt;
    T record;
    RecordJson::Read(parsed, record);
    return record;
}

/// The shortest text that reads back as the same double ("0.05").
std::string NumberText(double value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
}  // namespace

void PlatformFirebaseCallback::Process(const std::string& key, const std::string& value) {
    if (!MorvuFirebase::IsInitilized()) return;
    if (key == kTotalAdsRevenue) ProcessTotalAdsRevenue(value);
    else if (key == kLogEvent) ProcessLogEvent(value);
    else if (key == kSetUserProperty) ProcessSetUserProperty(value);
    else if (key == kLogImpressionData) ProcessLogImpressionData(value);
}

void PlatformFirebaseCallback::ProcessTotalAdsRevenue(const std::string& json) {
    try {
        auto data = Parse<TotalAdsRevenueData>(json);
        if (!data) return;
        Engine::Log::Info("ProcessTotalAdsRevenue " + data->ls_order + ", " + NumberText(data->value) + ", " +
                          data->currency);
        MorvuFirebase::LogEvent("Total_Ads_Revenue_" + data->ls_order,
                                {{"value", data->value}, {"currency", data->currency}});
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("ProcessTotalAdsRevenue: ") + e.what());
    }
}

void PlatformFirebaseCallback::ProcessLogEvent(const std::string& eventName) {
    if (eventName.empty()) {
        Engine::Log::Error("invalid eventName");
        return;
    }
    MorvuFirebase::LogEvent(eventName);
}

void PlatformFirebaseCallback::ProcessSetUserProperty(const std::string& json) {
    try {
        auto data = Parse<UserPropertyData>(json);
        if (!data) return;
        Engine::Log::Info("ProcessSetUserProperty " + data->name + ", " + data->value);
        MorvuFirebase::SetUserProperty(data->name, data->value);
    } catch (const std::exception& e) {
        Engine::Log::Error(e.what());
    }
}

void PlatformFirebaseCallback::ProcessLogImpressionData(const std::string& json) {
    try {
        auto data = Parse<AdImpressionData>(json);
        if (!data) return;
        Engine::Log::Info("ProcessLogImpressionData " + data->source + ", " + NumberText(data->revenue) + ", " +
                          data->currency);
        MorvuFirebase::LogEvent("ad_impression", {{"ad_platform", data->platform},
                                                  {"ad_unit_name", data->unitName},
                                                  {"ad_format", data->format},
                                                  {"value", data->revenue},
                                                  {"currency", data->currency},
                                                  {"ad_source", data->source}});
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("ProcessLogImpressionData: ") + e.what());
    }
}

}  // namespace Morvu
