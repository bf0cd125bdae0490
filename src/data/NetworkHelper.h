#pragma once
// Whether the device is online. The desktop build has no reachability probe of its own: it counts as
// reachable through its local network unless a setting (or a test) says otherwise.
namespace Morvu {

class NetworkHelper {
public:
    enum class Reachability : int { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

    /// True unless the network is reported as not reachable; a carrier or a local network both count.
    static bool HasInternet();

    static Reachability GetReachability();
    static void SetReachability(Reachability reachability);
};

}  // namespace Morvu
