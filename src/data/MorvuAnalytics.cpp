#include "data/MorvuAnalytics.h"

#include "engine/core/Log.h"

namespace Morvu {

MorvuAnalytics& MorvuAnalytics::Instance() {
    if (!sInstance) sInstance.reset(std::make_unique<MorvuAnalytics>());
    return *sInstance.get();
}

void MorvuAnalytics::LevelUP(const LevelName& levelName) {
    Engine::Log::Info("MorvuAnalytics.LevelUP " + levelName.ToString());
}

void MorvuAnalytics::ReportException(std::string_view message) { Engine::Log::Exception(message); }

}  // namespace Morvu
