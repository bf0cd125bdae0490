/*
 * Turns keyed text messages into analytics calls. Process picks the handler by key: three handlers
 * read the text as a JSON record through WithRecord, while the log event handler takes the text
 * itself as the event name. Standard exceptions raised while a record is read or handled end in
 * the error log and do not reach the caller of Process.
 */
#include "data/PlatformFirebaseCallback.h"

#include <charconv>
#include <exception>

#include "data/MorvuFirebase.h"
#include "data/RecordJson.h"
#include "engine/core/Log.h"

namespace Morvu {
namespace {
/// Hands the record in `json` to `handle`; nothing when the text holds no object (such as "null"). A text
/// that does not parse is logged as an error after `errorPrefix`.
template <typename T, typename Handler>
void WithRecord(const std::string& json, const std::string& errorPrefix, Handler handle) {
    // The handler runs inside the try block too, so an exception from its analytics call is logged
    // under the same prefix as a parse error.
    try {
        const auto parsed = RecordJson::ParseText(json);
        // Valid JSON that is not an object, such as a number or an array, is skipped without a log
        // entry.
        if (!parsed.is_object()) return;
        T record;
        RecordJson::Read(parsed, record);
        handle(record);
    } catch (const std::exception& e) {
        Engine::Log::Error(errorPrefix + e.what());
    }
}

/// The shortest text that reads back as the same double ("0.05").
std::string NumberText(double value) {
    // The shortest round-trip form of a double needs at most 24 characters, so 32 always suffice
    // and the result's error code needs no check.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end pointer has to set the string's length.
    return std::string(buffer, result.ptr);
}
}  // namespace

void PlatformFirebaseCallback::Process(const std::string& key, const std::string& value) {
    // Messages that arrive before the service is initialised are dropped, not queued; a sender
    // that needs them counted must send them again.
    if (!MorvuFirebase::IsInitilized()) return;
    if (key == kTotalAdsRevenue) ProcessTotalAdsRevenue(value);
    else if (key == kLogEvent) ProcessLogEvent(value);
    else if (key == kSetUserProperty) ProcessSetUserProperty(value);
    else if (key == kLogImpressionData) ProcessLogImpressionData(value);
}

void PlatformFirebaseCallback::ProcessTotalAdsRevenue(const std::string& json) {
    WithRecord<TotalAdsRevenueData>(json, "ProcessTotalAdsRevenue: ", [](const TotalAdsRevenueData& data) {
        Engine::Log::Info("ProcessTotalAdsRevenue " + data.ls_order + ", " + NumberText(data.value) + ", " +
                          data.currency);
        // The ls_order text becomes part of the event name, so different values are counted as
        // separate events. The revenue is passed as a number; NumberText serves the log line
        // alone.
        MorvuFirebase::LogEvent("Total_Ads_Revenue_" + data.ls_order, {{"value", data.value}, {"currency", data.currency}});
    });
}

void PlatformFirebaseCallback::ProcessLogEvent(const std::string& eventName) {
    // An empty value is rejected here because it would become the event's name.
    if (eventName.empty()) {
        Engine::Log::Error("invalid eventName");
        return;
    }
    MorvuFirebase::LogEvent(eventName);
}

void PlatformFirebaseCallback::ProcessSetUserProperty(const std::string& json) {
    WithRecord<UserPropertyData>(json, "", [](const UserPropertyData& data) {
        Engine::Log::Info("ProcessSetUserProperty " + data.name + ", " + data.value);
        MorvuFirebase::SetUserProperty(data.name, data.value);
    });
}

void PlatformFirebaseCallback::ProcessLogImpressionData(const std::string& json) {
    WithRecord<AdImpressionData>(json, "ProcessLogImpressionData: ", [](const AdImpressionData& data) {
        Engine::Log::Info("ProcessLogImpressionData " + data.source + ", " + NumberText(data.revenue) + ", " +
                          data.currency);
        MorvuFirebase::LogEvent("ad_impression", {{"ad_platform", data.platform},
                                                  {"ad_unit_name", data.unitName},
                                                  {"ad_format", data.format},
                                                  {"value", data.revenue},
                                                  {"currency", data.currency},
                                                  {"ad_source", data.source}});
    });
}

}  // namespace Morvu
