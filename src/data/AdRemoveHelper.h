#pragma once
// Whether ads are removed for this player. Read from the host when the application starts and set by a
// purchase that removes ads; it never goes back to false within a run.
namespace Morvu {

class AdRemoveHelper {
public:
    static inline bool s_isAdRemoved = false;

    static void UpdateAdIsRemoved();
    static void RemoveAd();
    static bool IsAdRemoved() { return s_isAdRemoved; }
};

}  // namespace Morvu
