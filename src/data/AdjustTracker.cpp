#include "data/AdjustTracker.h"

#include "engine/core/Log.h"

namespace Morvu {

AdjustTracker& AdjustTracker::Instance() {
    if (!sInstance) sInstance.reset(std::make_unique<AdjustTracker>());
    return *sInstance.get();
}

void AdjustTracker::Save() { Engine::Log::Info("AdjustTracker.Save"); }

}  // namespace Morvu
