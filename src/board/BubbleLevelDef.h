#pragma once
// The content of one bubble level: its bubbles and bugs, shots, star scores, shot colours and gems.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/BubbleDef.h"
#include "core/LevelDef.h"

namespace Morvu::BubbleGameNS {

class BubbleLevelDef : public LevelDef {
public:
    /// A bug placed at level start: (x, y) is the offset point of its cell, z 0 a spider, any other a beetle.
    struct Bug {
        int x = 0;
        int y = 0;
        int z = 0;
        bool IsSpider() const { return z == 0; }
        bool operator==(const Bug&) const = default;
    };

    std::vector<BubbleDef> bubbles;
    std::vector<Bug> bugs;
    /// Shots the player has.
    int ballCount = 0;
    /// Star thresholds, first star first.
    std::vector<int> scores;
    /// Predefined shots as colour indices, first shot first.
    std::vector<uint8_t> shootQueue;
    /// The colours the shooter may draw from.
    std::vector<uint8_t> bubbleColors;
    int gemCount = 0;

    /// The stored form, members in declaration order; bubbles store their type under `kindKey`.
    nlohmann::ordered_json ToJson(std::string_view kindKey = BubbleDef::kKindTypeKey) const;
    /// Reads the members by name; a missing member keeps its value. A member of the wrong kind is logged as
    /// an error and keeps its value too. False when anything was wrong.
    bool ReadJson(const nlohmann::ordered_json& json);
    /// The level in a JSON text; null (with the reason in the log, naming `source`) when the text is no level.
    static std::shared_ptr<BubbleLevelDef> FromJsonText(const std::string& text, const std::string& source);
};

}  // namespace Morvu::BubbleGameNS
