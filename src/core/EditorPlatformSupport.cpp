/*
 * Supplies the answers that need a lookup or a calculation: the data path, the online parameters
 * and the banner height.
 */
#include "core/EditorPlatformSupport.h"

#include "engine/core/Paths.h"
#include "engine/platform/DisplayMetrics.h"

namespace Morvu {

std::string EditorPlatformSupport::GetPersistentDataPath() { return Engine::Paths::persistentDataPath(); }

std::string EditorPlatformSupport::GetOnlineParam(const std::string& key) {
    if (key == "countryrevive") return "cn,us";
    if (key == "mainpageui") return "1";
    return "";
}

float EditorPlatformSupport::GetBannerHeight() {
    // Scales with density: a display at twice the reference dpi gives 100 pixels.
    return Engine::DisplayMetrics::dpi() / Engine::DisplayMetrics::kReferenceDpi * kBannerHeightDp;
}

}  // namespace Morvu
