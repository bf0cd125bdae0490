#pragma once
// One level's saved progress: unlock state, stars, best score and its win, loss and start counts.
#include <nlohmann/json.hpp>

namespace Morvu {

class LevelStatus {
public:
    /// 0 locked, 1 unlocked, 2 unlocked by the debug unlock-all action.
    int unlock = 0;
    /// Stars earned, 0 to 3.
    int rate = 0;
    int score = 0;
    int winCount = 0;
    int loseCount = 0;
    /// Level starts; the level's random seed derives from it.
    int playCount = 0;

    bool isUnlock() const { return unlock > 0; }
    LevelStatus Clone() const { return *this; }
    void CopyWith(const LevelStatus& other) { *this = other; }
    void Reset() { *this = LevelStatus(); }
};

void to_json(nlohmann::ordered_json& j, const LevelStatus& status);
/// Members that are missing or not integers keep their current values.
void from_json(const nlohmann::ordered_json& j, LevelStatus& status);

}  // namespace Morvu
