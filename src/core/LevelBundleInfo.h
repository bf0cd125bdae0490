#pragma once
// What the level archive's root object says about the archive: its id, its level groups, its pack date.
#include <memory>
#include <string>
#include <vector>

#include "core/GameLevelContainer.h"

namespace Morvu {

class LevelBundleInfo {
public:
    std::string guid;
    /// List position = order of group creation ("Main" first).
    std::vector<std::unique_ptr<GameLevelContainer>> levels;
    std::string packDate;
};

}  // namespace Morvu
