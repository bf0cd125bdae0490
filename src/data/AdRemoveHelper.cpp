/*
 * Keeps the host's answer on removed ads in a static flag that callers can read without asking the
 * host.
 */
#include "data/AdRemoveHelper.h"

#include "core/PlatformSupport.h"
#include "engine/kernel/Runtime.h"

namespace Morvu {
namespace {
// Exists for its initialiser, which registers the reset before main starts.
const bool s_resetsOnShutdown = [] {
    Engine::Runtime::ShutdownEvent().Add([] { AdRemoveHelper::s_isAdRemoved = false; });
    return true;
}();
}  // namespace

void AdRemoveHelper::UpdateAdIsRemoved() { s_isAdRemoved = PlatformSupport::Instance().IsAdRemoved(); }

void AdRemoveHelper::RemoveAd() {
    PlatformSupport::Instance().RemoveAd();
    s_isAdRemoved = true;
}

}  // namespace Morvu
