#pragma once
// A tween made of other tweens and callbacks placed on one timeline.
#include <functional>

#include "engine/tween/Tween.h"

namespace Engine {

/// Items are placed before the sequence starts playing (the frame after it was made). Nested tweens play at
/// their place on the timeline with their own eases, delays and (finite) loops; the sequence itself runs its
/// timeline linearly and may loop and yoyo as a whole.
class Sequence : public Tween {
public:
    Sequence() = default;

    /// Places `tween` at the end of the timeline.
    Sequence& Append(const Tween& tween);
    /// Places `tween` where the last appended, joined or inserted item starts.
    Sequence& Join(const Tween& tween);
    /// Places `tween` at `time` seconds.
    Sequence& Insert(float time, const Tween& tween);
    /// Adds an empty stretch at the end of the timeline.
    Sequence& AppendInterval(float seconds);
    /// Calls `callback` when the timeline reaches its current end.
    Sequence& AppendCallback(std::function<void()> callback);
    /// Calls `callback` when the timeline reaches `time`.
    Sequence& InsertCallback(float time, std::function<void()> callback);

private:
    friend class TweenRunner;
    Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
};

}  // namespace Engine
