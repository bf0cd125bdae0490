#pragma once
// The local analytics back end: every event and user property becomes one JSON line in
// "analytics.jsonl" in the data folder, with its typed parameters in order. Two services write to it:
// the analytics service proper ("analytics", reached only once MorvuFirebase has it ready) and the
// standard events that are always sent ("standard").
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/AnalyticsParameter.h"

namespace Morvu {

class AnalyticsRecorder {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";
    static constexpr std::string_view kAnalyticsService = "analytics";
    static constexpr std::string_view kStandardService = "standard";

    enum class DependencyStatus { Available, Unavailable };

    /// The recorder of this run, created on first use.
    static AnalyticsRecorder& DefaultInstance();
    /// Available when the data folder exists (it is created when missing) and the event file opens for
    /// appending. Throws when the folder cannot be created.
    static DependencyStatus CheckDependencies();
    static const char* ToString(DependencyStatus status);
    /// The event file in the current data folder.
    static std::string GetFilePath();

    /// An event of the analytics service.
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {});
    /// A user property of the analytics service.
    void SetUserProperty(std::string_view name, std::string_view value);
    /// A standard event.
    void LogStandardEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {});

private:
    static nlohmann::ordered_json EventRecord(std::string_view service, std::string_view name,
                                              const std::vector<AnalyticsParameter>& parameters);
    /// Appends one line; a failed write is logged and the event is lost.
    static void Append(const nlohmann::ordered_json& record);
};

}  // namespace Morvu
