/*
 * Keeps one shared reachability value that callers set and query, and puts it back to the local
 * network at runtime shutdown.
 */
#include "data/NetworkHelper.h"

#include "engine/kernel/Runtime.h"

namespace Morvu {
namespace {
NetworkHelper::Reachability s_reachability = NetworkHelper::Reachability::ReachableViaLocalAreaNetwork;

// Initialised for its side effect: it registers the reset before any runtime can shut down.
const bool s_resetsOnShutdown = [] {
    Engine::Runtime::ShutdownEvent().Add(
        [] { s_reachability = NetworkHelper::Reachability::ReachableViaLocalAreaNetwork; });
    return true;
}();
}  // namespace

bool NetworkHelper::HasInternet() { return s_reachability != Reachability::NotReachable; }

NetworkHelper::Reachability NetworkHelper::GetReachability() { return s_reachability; }

void NetworkHelper::SetReachability(Reachability reachability) { s_reachability = reachability; }

}  // namespace Morvu
