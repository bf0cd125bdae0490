#pragma once
// The ready-to-shoot effect of a bubble view.

namespace Morvu::BubbleGameNS {

/// A view that shows an effect while it waits, loaded, at the front of the turret.
class IShootableBubble {
public:
    virtual ~IShootableBubble() = default;
    virtual void PlayShootReadyEffect() = 0;
    virtual void StopShootReadyEffect() = 0;
};

}  // namespace Morvu::BubbleGameNS
