#pragma once
// The device country and the online parameters: which countries may revive by purchase ("countryrevive")
// and whether purchases flagged so remove ads ("no_ads").
#include <string>

#include "data/PerRuntime.h"

namespace Morvu {

class OnlineParamManager {
public:
    static constexpr const char* kCountryReviveParam = "countryrevive";
    static constexpr const char* kNoAdsParam = "no_ads";
    /// The country assumed when the device reports none.
    static constexpr const char* kDefaultCountryCode = "us";

    /// The one instance, created on first use.
    static OnlineParamManager& Instance();

    /// Reads the country and the online parameters; run once by the application object when it is created.
    void Init();
    /// Allows revives by purchase when the comma-separated list names the device's country.
    void ParseCountryReveve(const std::string& countryRevive);

    bool m_canReviveWithIap = false;
    std::string m_countryCode;
    std::string m_countryReviveCode;
    /// Whether a purchase flagged as removing ads removes them.
    static inline bool s_isAnyIapRemoveAd = false;

private:
    static inline PerRuntime<OnlineParamManager> sInstance;
};

}  // namespace Morvu
