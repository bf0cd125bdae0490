/*
 * Packs a bubble's behaviours and attachments into one 32-bit value, one bit per flag, so that a
 * definition can carry several at once. A scoped enum has no bitwise operators of its own, so the
 * free operators cast to `uint32_t`, combine and cast back. The combined masks inside the struct
 * use a fold helper instead, because those operators are declared only after the struct.
 */
#pragma once
// The tag flags a bubble definition carries.
#include <cstdint>

namespace Morvu::BubbleGameNS {

namespace Detail {
template <typename Flags, typename... More>
constexpr Flags CombineFlags(Flags first, More... more) {
    // A left fold that starts from `first`, so a call with a single flag returns that flag
    // unchanged.
    return static_cast<Flags>((static_cast<uint32_t>(first) | ... | static_cast<uint32_t>(more)));
}
}  // namespace Detail

/// The bubble tags: each flag gives a bubble one behaviour or attachment.
struct BubbleTagDef {
    enum class Tag : uint32_t {
        None = 0,
        Bomb = 1u << 0,
        Absorb = 1u << 1,
        MoveAround = 1u << 2,
        Lightning = 1u << 3,
        MatchAllColor = 1u << 4,
        Wing = 1u << 5,
        AutoSwitchAbsorbState = 1u << 6,
        Clouded = 1u << 7,
        LittleSpirit = 1u << 8,
        Penetrable = 1u << 9,
        AttachedFireElf = 1u << 10,
        Chameleon = 1u << 11,
        SpiderWeb = 1u << 12,
        DirectionalLaser = 1u << 13,
        ColorClone = 1u << 14,
        Booster = 1u << 15,
        Timbo = 1u << 16,
        Blocker = 1u << 17,
        TintBomb = 1u << 18,
        Modified = 1u << 19,
        FireElf = 1u << 20,
        BigBomb = 1u << 21,
        FireBall = 1u << 22,
        Switch = 1u << 23,
        SwitchOff = 1u << 24,
        Volcano = 1u << 25,
        Smoke = 1u << 26,
        AttachedGem = 1u << 27,
        RandomBooster = 1u << 28,
        AttachedCollectable = 1u << 29,
        // Bit 30: only bit 31 is still free in the 32-bit value.
        Cuttlefish = 1u << 30,
    };

    // Bits 10, 27 and 29, that is 0x28000400. `&` yields a Tag and not a bool, so a test against
    // this mask has to compare the result with `Tag::None`.
    static constexpr Tag kAttachmentTag =
        Detail::CombineFlags(Tag::AttachedFireElf, Tag::AttachedGem, Tag::AttachedCollectable);
    static constexpr Tag kCollectableItemAttachmentTag = Tag::AttachedCollectable;
    // Bits 0, 3, 8, 13, 18, 19 and 20, that is 0x1C2109. BigBomb and FireBall are not part of it.
    static constexpr Tag kEffectTag = Detail::CombineFlags(Tag::Bomb, Tag::Lightning, Tag::LittleSpirit,
                                                           Tag::DirectionalLaser, Tag::TintBomb,
                                                           Tag::Modified, Tag::FireElf);
};

constexpr BubbleTagDef::Tag operator|(BubbleTagDef::Tag a, BubbleTagDef::Tag b) {
    return static_cast<BubbleTagDef::Tag>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr BubbleTagDef::Tag operator&(BubbleTagDef::Tag a, BubbleTagDef::Tag b) {
    return static_cast<BubbleTagDef::Tag>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr BubbleTagDef::Tag operator^(BubbleTagDef::Tag a, BubbleTagDef::Tag b) {
    return static_cast<BubbleTagDef::Tag>(static_cast<uint32_t>(a) ^ static_cast<uint32_t>(b));
}
// Also sets bit 31, which belongs to no flag, so the result serves as a mask for `&` and not as a
// set of tags: `tags &= ~Tag::Wing` keeps everything under 0xFFFFFFDF.
constexpr BubbleTagDef::Tag operator~(BubbleTagDef::Tag a) {
    return static_cast<BubbleTagDef::Tag>(~static_cast<uint32_t>(a));
}
constexpr BubbleTagDef::Tag& operator|=(BubbleTagDef::Tag& a, BubbleTagDef::Tag b) { return a = a | b; }
constexpr BubbleTagDef::Tag& operator&=(BubbleTagDef::Tag& a, BubbleTagDef::Tag b) { return a = a & b; }
constexpr BubbleTagDef::Tag& operator^=(BubbleTagDef::Tag& a, BubbleTagDef::Tag b) { return a = a ^ b; }

}  // namespace Morvu::BubbleGameNS
