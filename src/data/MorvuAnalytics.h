#pragma once
// The one door through which the game reports what the player does. For now it logs each report.
#include <string_view>

#include "core/LevelName.h"
#include "data/PerRuntime.h"

namespace Morvu {

class MorvuAnalytics {
public:
    static MorvuAnalytics& Instance();
    /// The player reached a new level.
    void LevelUP(const LevelName& levelName);
    /// A failure the game reports (a time-out, a bubble that cannot be built, a shot that cannot attach):
    /// written to the log as an exception; nothing is sent.
    void ReportException(std::string_view message);

private:
    static inline PerRuntime<MorvuAnalytics> sInstance;
};

}  // namespace Morvu
