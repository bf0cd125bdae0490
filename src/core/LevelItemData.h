#pragma once
// One registered level: its name, definition, saved status, run-time results and hard mark.
#include <memory>

#include "core/LevelDef.h"
#include "core/LevelName.h"
#include "core/LevelStatus.h"

namespace Morvu {

class LevelItemData {
public:
    LevelName levelName;
    /// Null when the level's record in the archive could not be read.
    std::shared_ptr<LevelDef> levelDef;
    /// The group save's own entry: changing it is what gets saved.
    LevelStatus* status = nullptr;
    /// Results since the app started; not saved.
    int loseCount = 0;
    int winCount = 0;
    bool isHardLevel = false;
};

}  // namespace Morvu
