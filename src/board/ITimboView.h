#pragma once
// The connector picture of a timbo bubble, as the timbo rules drive it.
namespace Morvu::BubbleGameNS {

class OnBoardBubble;

/// One connector part per neighbour direction (in the hex grid's neighbour order), each shown or hidden, or
/// growing in or shrinking away over a short animation. The view pools make the drawn ones.
class ITimboView {
public:
    virtual ~ITimboView() = default;

    /// Links the view to its bubble and registers it with the timbo rules.
    virtual void OnCreated(OnBoardBubble* bubble) = 0;
    /// Unregisters the view from the timbo rules.
    virtual void OnRemove() = 0;
    /// The bubble the view belongs to, or null.
    virtual OnBoardBubble* TimboBubble() const = 0;
    /// Part slots, some of which may be empty.
    virtual int PartCount() const = 0;
    virtual bool HasPart(int index) const = 0;
    virtual bool IsPartShown(int index) const = 0;
    /// Shows (at full size) or hides part `index` at once.
    virtual void ShowPart(int index, bool shown) = 0;
    virtual void StartOpenAnimation(int index) = 0;
    virtual void StartCloseAnimation(int index) = 0;
    /// A part animation is running.
    virtual bool HasAnimation() const = 0;
    /// Advances the running part animations by `dt` seconds.
    virtual void TickAnimation(float dt) = 0;
};

}  // namespace Morvu::BubbleGameNS
