/*
 * Creates the facade on demand and picks the implementation behind it; the two are tested
 * separately, so swapping the implementation leaves references to the facade valid.
 */
#include "core/PlatformSupport.h"

#include "core/AndroidHostSupport.h"
#include "core/AndroidPlatformSupport.h"
#include "core/DesktopPlatformSupport.h"

namespace Morvu {

PlatformSupport& PlatformSupport::Instance() {
    if (!_platform) {
        if (AndroidHostSupport::HasHost()) _platform = std::make_unique<AndroidPlatformSupport>();
        else _platform = std::make_unique<DesktopPlatformSupport>();
    }
    if (!_instance) _instance.reset(new PlatformSupport());
    return *_instance;
}

void PlatformSupport::SetPlatform(std::unique_ptr<IPlatformSupport> platform) { _platform = std::move(platform); }

}  // namespace Morvu
