/*
 * Records analytics events and user properties by appending them to a local file, one JSON object
 * per line. The public log methods build a record, tagged with the service it belongs to, and
 * Append writes it. The file is opened anew for each record, so no stream is shared between calls.
 */
#include "data/AnalyticsRecorder.h"

#include <filesystem>
#include <fstream>

#include "core/DeviceStorageUtil.h"
#include "data/PerRuntime.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace Morvu {
namespace {
PerRuntime<AnalyticsRecorder> s_defaultInstance;
}  // namespace

AnalyticsRecorder& AnalyticsRecorder::DefaultInstance() {
    if (!s_defaultInstance) s_defaultInstance.reset(std::make_unique<AnalyticsRecorder>());
    return *s_defaultInstance.get();
}

std::string AnalyticsRecorder::GetFilePath() {
    return Engine::Paths::Combine(DeviceStorageUtil::GetPersistentDataPath(), std::string(kFileName));
}

AnalyticsRecorder::DependencyStatus AnalyticsRecorder::CheckDependencies() {
    // The folder must exist first, because opening a stream does not create directories. Append
    // mode tests for write access without erasing earlier records, though it creates the file if
    // there is none.
    std::filesystem::create_directories(DeviceStorageUtil::GetPersistentDataPath());
    std::ofstream file(GetFilePath(), std::ios::binary | std::ios::app);
    return file ? DependencyStatus::Available : DependencyStatus::Unavailable;
}

const char* AnalyticsRecorder::ToString(DependencyStatus status) {
    return status == DependencyStatus::Available ? "Available" : "Unavailable";
}

void AnalyticsRecorder::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    Append(EventRecord(kAnalyticsService, name, parameters));
}

void AnalyticsRecorder::SetUserProperty(std::string_view name, std::string_view value) {
    nlohmann::ordered_json record;
    record["service"] = kAnalyticsService;
    record["userProperty"] = name;
    record["value"] = value;
    Append(record);
}

void AnalyticsRecorder::LogStandardEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    Append(EventRecord(kStandardService, name, parameters));
}

nlohmann::ordered_json AnalyticsRecorder::EventRecord(std::string_view service, std::string_view name,
                                                      const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json record;
    record["service"] = service;
    record["event"] = name;
    // Starting from an explicit array makes an event without parameters write [] instead of null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& parameter : parameters) list.push_back(parameter.ToJson());
    record["parameters"] = std::move(list);
    return record;
}

void AnalyticsRecorder::Append(const nlohmann::ordered_json& record) {
    const std::string path = GetFilePath();
    Engine::Paths::EnsureDirectory(DeviceStorageUtil::GetPersistentDataPath());
    std::ofstream file(path, std::ios::binary | std::ios::app);
    // An indent of -1 keeps the record on one line, and `replace` substitutes invalid UTF-8 where
    // the default handler would throw.
    file << record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    // Flushing before the test lets errors from buffered output show in the stream state.
    file.flush();
    if (!file) Engine::Log::Error("Cannot record analytics event in " + path);
}

}  // namespace Morvu
