#pragma once
// Base of a level's definition data.

namespace Morvu {

class LevelDef {
public:
    virtual ~LevelDef() = default;

    bool isHard = false;
};

}  // namespace Morvu
