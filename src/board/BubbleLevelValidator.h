#pragma once
// Checks a level definition before it ships: every reason that makes the level unusable or unwinnable.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Morvu::BubbleGameNS {

class BubbleLevelValidator {
public:
    /// Stars a level awards; a level gives one threshold per star.
    static constexpr int kStarCount = 3;
    static constexpr int kDefaultCellsInRow = 11;

    struct Options {
        int cellsInRow = kDefaultCellsInRow;
        /// The level is played with endless shots, so a shot count of 0 is allowed.
        bool infiniteShots = false;
    };

    /// The reasons the level in `json` is unusable; empty when it is fine.
    static std::vector<std::string> Validate(const nlohmann::ordered_json& json, const Options& options);
};

}  // namespace Morvu::BubbleGameNS
