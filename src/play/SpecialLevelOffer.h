#pragma once
// The levels whose special offer was shown, by level index only.
namespace Morvu::BubbleGameNS {

/// The list lives in the player record and is written with it at the next save. A level of another group
/// with the same index counts as marked.
class SpecialLevelOffer {
public:
    static bool IsLevelMarked(int level);
    /// Appends the index; a second mark of one index appends it again.
    static void MarkLevel(int level);
    static void Clear();
};

}  // namespace Morvu::BubbleGameNS
