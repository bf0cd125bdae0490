#pragma once
// The pool of tweens and the per-frame step that drives them (engine-internal; use Tweens).
#include <cstdint>
#include <memory>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace Engine {

class TweenRunner {
public:
    /// A fresh tween slot of `kind`, starting on the next frame.
    static Tween Create(TweenKind kind, float duration, const void* target, std::shared_ptr<bool> life);
    static Sequence CreateSequence();
    /// The slot behind `handle`, or null once it is over and reused.
    static TweenCore* Find(uint32_t index, uint32_t generation);
    static TweenCore& At(uint32_t index);

    /// Advances every running tween by this frame's time; run from the frame loop's update phase.
    static void Update();

    static void Kill(TweenCore& core, bool complete);
    static int KillTarget(const void* target, bool complete);
    static void KillAll(bool complete);
    static bool IsTweening(const void* target);
    /// Tweens and sequences running on their own (nested tweens are counted by their sequence).
    static int ActiveCount();

    /// Puts `tween` on `sequence`'s timeline at `time`; false (with an error logged) when it cannot go there.
    static bool AddToSequence(TweenCore& sequence, uint32_t sequenceIndex, const Tween& tween, double time);

    /// Drops every tween; the runner starts from nothing.
    static void Reset();
};

}  // namespace Engine
