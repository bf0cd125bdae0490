#pragma once
// A scene manager that can tell which level is being played in its scene.
#include "core/LevelName.h"

namespace Morvu {

class IGetPlayingLevel {
public:
    virtual ~IGetPlayingLevel() = default;
    /// The level of the running game, or the invalid level when no game runs.
    virtual LevelName GetPlayingLevel() const = 0;
};

}  // namespace Morvu
