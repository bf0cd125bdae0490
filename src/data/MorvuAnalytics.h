#pragma once
// The one door through which the game reports what the player does. For now it logs each report.
#include "core/LevelName.h"
#include "data/PerRuntime.h"

namespace Morvu {

class MorvuAnalytics {
public:
    static MorvuAnalytics& Instance();
    /// The player reached a new level.
    void LevelUP(const LevelName& levelName);

private:
    static inline PerRuntime<MorvuAnalytics> sInstance;
};

}  // namespace Morvu
