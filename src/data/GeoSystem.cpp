/*
 * Looks the device country up once, on waking or at the first request, and answers later requests
 * from the kept value.
 */
#include "data/GeoSystem.h"

#include "core/PlatformSupport.h"

namespace Morvu {

void GeoSystem::Awake() {
    GameSystem<GeoSystem>::Awake();
    InitGeo();
}

void GeoSystem::InitGeo() {
    if (!m_countryCode) m_countryCode = PlatformSupport::Instance().GetDeviceCountryCode();
}

std::string GeoSystem::GetCountryCode() {
    if (!m_countryCode) InitGeo();
    return *m_countryCode;
}

}  // namespace Morvu
