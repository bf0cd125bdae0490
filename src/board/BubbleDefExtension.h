#pragma once
// Tag and state queries on bubble definitions.
#include "board/BubbleDef.h"
#include "board/BubbleTagDef.h"

namespace Morvu::BubbleGameNS {

/// Tag operations on a definition or on a raw tag mask.
class BubbleDefExtension {
public:
    /// True when any of `tags` is set; false for an empty `tags`.
    static constexpr bool HasAnyTag(BubbleTagDef::Tag mask, BubbleTagDef::Tag tags) {
        return (mask & tags) != BubbleTagDef::Tag::None;
    }
    static constexpr bool HasAnyTag(const BubbleDef& def, BubbleTagDef::Tag tags) { return HasAnyTag(def.tags, tags); }
    /// True when all of `tags` are set; true for an empty `tags`.
    static constexpr bool HasSameTag(BubbleTagDef::Tag mask, BubbleTagDef::Tag tags) { return (mask & tags) == tags; }
    static constexpr bool HasSameTag(const BubbleDef& def, BubbleTagDef::Tag tags) { return HasSameTag(def.tags, tags); }
    static constexpr void AddTag(BubbleDef& def, BubbleTagDef::Tag tags) { def.tags |= tags; }
    static constexpr void RemoveTag(BubbleDef& def, BubbleTagDef::Tag tags) { def.tags &= ~tags; }
    /// A bubble that takes part in colour matching: it has a colour, or takes one from what hits it.
    static constexpr bool IsColorKindBubble(const BubbleDef& def) {
        return def.color != BubbleDef::kNoColorIndex || HasAnyTag(def.tags, BubbleTagDef::Tag::ColorClone);
    }
    static constexpr bool IsBlocked(const BubbleDef& def) { return def.blockerCloseState; }
};

}  // namespace Morvu::BubbleGameNS
