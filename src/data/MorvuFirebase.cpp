/*
 * Brings the analytics service up and hands events and user properties on to it. Initialize ends
 * in OnInitSuccess or OnInitFail, which settle the shared static state. The two sending calls look
 * only at the app pointer, so whatever is sent before success or after a failure is dropped
 * without a log line.
 */
#include "data/MorvuFirebase.h"

#include <exception>

#include "core/AndroidPlatformSupport.h"
#include "core/PlatformSupport.h"
#include "data/AnalyticsRecorder.h"
#include "data/MorvuAnalytics.h"
#include "engine/core/Log.h"
#include "engine/kernel/Application.h"
#include "engine/kernel/Runtime.h"

namespace Morvu {

namespace {
/// The next runtime starts from nothing, as a new process would.
const bool s_resetsOnShutdown = [] {
    // The state is static and outlives a runtime, so without this handler a second runtime would
    // find the old app pointer or failure flag and Initialize would return at once.
    Engine::Runtime::ShutdownEvent().Add([] {
        MorvuFirebase::firebaseApp = nullptr;
        MorvuFirebase::isInitedWithError = false;
        MorvuFirebase::isInitializing = false;
        MorvuFirebase::m_onInitSuccessEvent.Clear();
    });
    return true;
}();
}  // namespace

void MorvuFirebase::Initialize() {
    if (firebaseApp || isInitializing || isInitedWithError) return;
    isInitializing = true;
    if (Engine::Application::platform() == Engine::PlatformProfile::Android) {
        // A missing platform object counts as no objection: the dependency check below then
        // decides alone.
        auto* android = PlatformSupport::CastToPlatform<AndroidPlatformSupport>();
        if (android && !android->IsGooglePlayServicesAvailable()) {
            OnInitFail();
            MorvuAnalytics::ReportException("Init firebase fail, device has no Google Play Service");
            return;
        }
    }
    try {
        const auto status = AnalyticsRecorder::CheckDependencies();
        if (status == AnalyticsRecorder::DependencyStatus::Available) {
            OnInitSuccess();
        } else {
            Engine::Log::Error(std::string("Init firebase fail, dependency status: ") +
                               AnalyticsRecorder::ToString(status));
            OnInitFail();
        }
    } catch (const std::exception& e) {
        MorvuAnalytics::ReportException(e);
        OnInitFail();
    }
}

void MorvuFirebase::OnInitSuccess() {
    // The pointer is set before the event is raised, so a subscriber can log events from inside
    // its handler.
    firebaseApp = &AnalyticsRecorder::DefaultInstance();
    isInitedWithError = false;
    isInitializing = false;
    m_onInitSuccessEvent.Invoke();
    Engine::Log::Info("Init Firebase success");
}

void MorvuFirebase::OnInitFail() {
    firebaseApp = nullptr;
    isInitedWithError = true;
    isInitializing = false;
}

void MorvuFirebase::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    if (firebaseApp) firebaseApp->LogEvent(name, parameters);
}

void MorvuFirebase::SetUserProperty(std::string_view name, std::string_view value) {
    if (firebaseApp) firebaseApp->SetUserProperty(name, value);
}

}  // namespace Morvu
