#pragma once
// The attribution tracker. For now it only takes the save of its sent-event marks and logs it.
#include "data/PerRuntime.h"

namespace Morvu {

class AdjustTracker {
public:
    static AdjustTracker& Instance();
    /// Writes the sent-event marks.
    void Save();

private:
    static inline PerRuntime<AdjustTracker> sInstance;
};

}  // namespace Morvu
