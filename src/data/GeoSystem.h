#pragma once
// The device's country, as the host reports it.
#include <optional>
#include <string>

#include "data/GameSystem.h"

namespace Morvu {

class GeoSystem : public GameSystem<GeoSystem> {
public:
    /// Asks the host for the country unless it is known.
    void InitGeo();
    std::string GetCountryCode();

    std::optional<std::string> m_countryCode;

protected:
    void Awake() override;
};

}  // namespace Morvu
