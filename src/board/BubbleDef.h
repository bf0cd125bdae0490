#pragma once
// The definition of one bubble, as a level stores it and as the board carries it.
#include <array>
#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "board/BubbleGemType.h"
#include "board/BubbleKind.h"
#include "board/BubblePattern.h"
#include "board/BubbleTagDef.h"
#include "engine/core/Math.h"

namespace Morvu::BubbleGameNS {

/// One bubble's definition: its anchor cell, tags, type, pattern, states, colours and gem. Every definition
/// is normalised for its type by BubbleDefBuilder before use; level data itself is never changed.
struct BubbleDef {
    /// Offset point of the anchor cell.
    Engine::Vector2Int pos;
    BubbleTagDef::Tag tags = BubbleTagDef::Tag::None;
    BubbleKind::Type kindType = BubbleKind::Type::None;
    BubblePattern::Type patternType = BubblePattern::Type::One;
    /// Modified bubbles: true adds to the turret's supply, false takes from it.
    bool modifiedAddState = false;
    bool blockerCloseState = false;
    bool blackHoleCloseState = false;
    bool smokeCloseState = false;
    /// 0 none, 1 to 9 a colour; 9 in a level is also the placeholder for a colour picked at board build.
    uint8_t color = 0;
    /// A second colour the bubble also matches (0 none).
    uint8_t extraPigment = 0;
    /// Direction index 0 to 5 for directional lasers; 0 to 2 for Flat3 bubbles.
    uint8_t rotation = 0;
    /// When non-zero, only hits by this colour (or by a colourless bubble) count against `fragile`.
    uint8_t fragileColor = 0;
    /// Hits the bubble still takes before it breaks (0: not fragile).
    uint8_t fragile = 0;
    BubbleGemType gemType = BubbleGemType::None;

    static constexpr std::array<uint8_t, 9> kValidColorIndex = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    static constexpr int kColorNumber = static_cast<int>(kValidColorIndex.size());
    static constexpr uint8_t kRandomColorIndex = 9;
    static constexpr uint8_t kNoColorIndex = 0;
    static constexpr uint8_t kColorIndexStart = 1;
    static constexpr uint8_t kColorIndexLast = 9;

    /// The JSON member of the type: level definitions write "kindType", the editor's level files "bubbleKind".
    static constexpr std::string_view kKindTypeKey = "kindType";
    static constexpr std::string_view kBubbleKindKey = "bubbleKind";

    BubbleDef Clone() const { return *this; }
    bool IsPenetrable() const;

    /// The stored members in declaration order (pattern, fragile and gem are derived, so not written).
    nlohmann::ordered_json ToJson(std::string_view kindKey = kKindTypeKey) const;
    /// Reads the stored members by name, the type from "kindType" or else "bubbleKind". A missing member keeps
    /// its value; a member of the wrong kind or out of range is logged as an error and keeps its value too.
    /// False when anything was wrong.
    bool ReadJson(const nlohmann::ordered_json& json);
    bool ReadJson(const nlohmann::json& json);

    bool operator==(const BubbleDef&) const = default;
};

// JSON conversions for nlohmann (arrays of definitions, records holding definitions).
void to_json(nlohmann::ordered_json& json, const BubbleDef& def);
void from_json(const nlohmann::ordered_json& json, BubbleDef& def);
void from_json(const nlohmann::json& json, BubbleDef& def);

}  // namespace Morvu::BubbleGameNS
