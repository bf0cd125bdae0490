/*
 * Turns the device country and online parameters into the purchase settings held here. Init has to
 * run before ParseCountryReveve, which compares its list with the country code that Init stores.
 */
#include "data/OnlineParamManager.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "core/PlatformSupport.h"
#include "engine/core/Log.h"
#include "engine/kernel/Application.h"

namespace Morvu {
namespace {
std::string Lower(std::string text) {
    // The unsigned char parameter matters because tolower is undefined for negative char values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
}  // namespace

OnlineParamManager& OnlineParamManager::Instance() {
    if (!sInstance) sInstance.reset(std::make_unique<OnlineParamManager>());
    return *sInstance.get();
}

void OnlineParamManager::Init() {
    PlatformSupport& host = PlatformSupport::Instance();
    std::string country = host.GetDeviceCountryCode();
    m_countryCode = Lower(country.empty() ? kDefaultCountryCode : country);
    Engine::Log::Info("CountryCode is " + m_countryCode);

    m_countryReviveCode = Lower(host.GetOnlineParam(kCountryReviveParam));
    Engine::Log::Info("countryRevive is " + m_countryReviveCode);

    const std::string noAds = host.GetOnlineParam(kNoAdsParam);
    // An empty parameter falls back to the platform default, off on iPhone and on elsewhere;
    // otherwise the text must be exactly "1".
    if (noAds.empty()) s_isAnyIapRemoveAd = Engine::Application::platform() != Engine::PlatformProfile::IPhone;
    else s_isAnyIapRemoveAd = noAds == "1";
}

void OnlineParamManager::ParseCountryReveve(const std::string& countryRevive) {
    if (countryRevive.empty()) return;
    std::istringstream parts(countryRevive);
    // Entries are matched whole and as written, so "us,de" matches the code us. A list without a
    // match leaves an earlier permission in place.
    for (std::string part; std::getline(parts, part, ',');)
        if (part == m_countryCode) m_canReviveWithIap = true;
}

}  // namespace Morvu
