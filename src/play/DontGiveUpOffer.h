#pragma once
// When the purchase offer after declined revives may show.
namespace Morvu::BubbleGameNS {

/// The rule of the don't-give-up offer. The close and show counts live in the player record; the time of the
/// last show only in this run.
class DontGiveUpOffer {
public:
    /// At most this many shows a day; the count above this blocks.
    static constexpr int kMaxShowCountIndex = 4;
    /// Unscaled seconds between two shows within one run.
    static constexpr float kShowInterval = 600.0f;
    /// Closes needed after a show, and on a day without a show.
    static constexpr int kCloseCountAfterShow = 2;
    static constexpr int kCloseCountFirstShow = 2;

    /// Unscaled seconds since the app started at the last show; 0 when none in this run.
    static inline float sLastShowTime = 0.0f;

    static void AddCloseReviveCount();
    static void ClearCloseReviveCount();
    static void AddShowCount();
    /// The daily reset.
    static void ClearShowCount();
    static bool ShouldShow();
};

}  // namespace Morvu::BubbleGameNS
