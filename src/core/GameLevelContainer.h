#pragma once
// One level group of the level archive: its levels in index order and its name.
#include <memory>
#include <string>
#include <vector>

#include "core/LevelDefBaseAsset.h"

namespace Morvu {

class GameLevelContainer {
public:
    /// List position = level index; an entry is null when its record could not be read.
    std::vector<std::unique_ptr<LevelDefBaseAsset>> m_levels;
    /// The group name.
    std::string m_levelName;
};

}  // namespace Morvu
