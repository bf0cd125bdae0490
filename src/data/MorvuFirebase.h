#pragma once
// Starts the analytics service and keeps its state for the run: not started, initialising, ready (the
// app object exists) or failed. Both final states hold until the run ends.
#include <string_view>
#include <vector>

#include "data/AnalyticsParameter.h"
#include "engine/core/Event.h"

namespace Morvu {

class AnalyticsRecorder;

class MorvuFirebase {
public:
    /// The analytics service's app object; null until the initialisation succeeded.
    static inline AnalyticsRecorder* firebaseApp = nullptr;
    static inline bool isInitedWithError = false;
    static inline bool isInitializing = false;
    /// Raised once the app object exists.
    static inline Engine::Event<> m_onInitSuccessEvent;

    /// Nothing when the app object exists, an initialisation runs or an earlier one failed.
    static void Initialize();
    /// The initialisation has ended, with or without success.
    static bool IsInitilized() { return firebaseApp != nullptr || isInitedWithError; }
    static bool IsInitializedWithError() { return isInitedWithError; }
    static void OnInitSuccess();
    static void OnInitFail();

    /// An event of the analytics service; dropped while the app object does not exist.
    static void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {});
    /// A user property of the analytics service; dropped while the app object does not exist.
    static void SetUserProperty(std::string_view name, std::string_view value);
};

}  // namespace Morvu
