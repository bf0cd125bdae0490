#pragma once
// The idle animation of a bubble view.

namespace Morvu::BubbleGameNS {

/// A view with an idle animation of its own.
class IBubbleIdleAnimation {
public:
    virtual ~IBubbleIdleAnimation() = default;
    virtual void PlayIdleAnimation() = 0;
    virtual void StopIdleAnimation() = 0;
};

}  // namespace Morvu::BubbleGameNS
