#pragma once
// Turns the host's analytics calls (ad revenue totals, plain events, user properties, ad impressions)
// into events and user properties of the analytics service. Calls before the analytics initialisation
// has ended are dropped.
#include <string>

namespace Morvu {

class PlatformFirebaseCallback {
public:
    struct TotalAdsRevenueData {
        std::string ls_order;
        double value = 0.0;
        std::string currency;

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("ls_order", self.ls_order);
            v("value", self.value);
            v("currency", self.currency);
        }
    };

    struct UserPropertyData {
        std::string name;
        std::string value;

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("name", self.name);
            v("value", self.value);
        }
    };

    struct AdImpressionData {
        std::string platform;
        double revenue = 0.0;
        std::string currency;
        std::string source;
        std::string format;
        std::string unitName;

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("platform", self.platform);
            v("revenue", self.revenue);
            v("currency", self.currency);
            v("source", self.source);
            v("format", self.format);
            v("unitName", self.unitName);
        }
    };

    static constexpr const char* kTotalAdsRevenue = "totalAdsRevenue";
    static constexpr const char* kLogEvent = "logEvent";
    static constexpr const char* kSetUserProperty = "setUserProperty";
    static constexpr const char* kLogImpressionData = "logImpressionData";

    /// Dispatches one host call on its key; other keys are ignored.
    void Process(const std::string& key, const std::string& value);
    void ProcessTotalAdsRevenue(const std::string& json);
    void ProcessLogEvent(const std::string& eventName);
    void ProcessSetUserProperty(const std::string& json);
    void ProcessLogImpressionData(const std::string& json);
};

}  // namespace Morvu
