#pragma once
// A handle on one running tween: configure it right after creating it, ask about it, stop it.
#include <cstdint>
#include <functional>

#include "engine/kernel/Routine.h"
#include "engine/tween/Ease.h"

namespace Engine {

class Object;
struct TweenCore;

enum class LoopType {
    /// Each loop starts again from the start value.
    Restart,
    /// Every second loop plays backwards.
    Yoyo,
};

enum class RotateMode {
    /// Turn the shortest way to the target angle (never more than 180 degrees).
    Fast,
    /// Turn from the current angle to exactly the target value, passing 360 when it lies beyond.
    FastBeyond360,
};

/// A value handle: copying it copies the reference, and a handle whose tween is over reads inactive.
/// Tweens run on game time unless set to unscaled time, start on the frame after they are created, and stop
/// quietly when the engine object they animate is destroyed.
class Tween {
public:
    Tween() = default;

    /// Neither complete nor killed (a tween waiting out its delay is active).
    bool IsActive() const;
    /// Active and past its delay.
    bool IsPlaying() const;
    /// Reached its end; readable until the tween step of the next frame lets the slot go.
    bool IsComplete() const;
    /// One loop's duration (computed from the speed once a speed-based tween has started).
    float Duration() const;
    /// Time played since the delay ended, over all loops.
    float Elapsed() const;
    int Loops() const;

    /// Stops the tween where it is; with `complete` it first jumps to its end and raises its completion.
    void Kill(bool complete = false) const;
    /// Jumps to the end, raises the completion and ends the tween.
    void Complete() const { Kill(true); }

    Tween SetEase(Ease ease) const;
    Tween SetDelay(float seconds) const;
    /// `loops` -1 loops for ever.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    /// Real (unscaled) time instead of game time: keeps running while the game is paused.
    Tween SetUnscaled(bool unscaled = true) const;
    /// The duration given at creation becomes a speed in units per second.
    Tween SetSpeedBased(bool speedBased = true) const;
    /// The key that kill-by-target and "is tweening" match.
    Tween SetTarget(const void* target) const;
    /// Stops the tween quietly once `object` is destroyed.
    Tween SetLink(const Object& object) const;
    /// Called after every change of the value.
    Tween OnUpdate(std::function<void()> callback) const;
    /// Called once when the tween reaches its end (not when it is killed without completing).
    Tween OnComplete(std::function<void()> callback) const;

    /// `co_await tween.WaitForCompletion();` in a routine: resumes once the tween is complete or killed.
    /// (Its predicate holds only this handle, a plain value, so it is safe to make inside the co_await.)
    WaitInstruction WaitForCompletion() const;

    bool operator==(const Tween&) const = default;
    uint32_t index() const { return m_index; }
    uint32_t generation() const { return m_generation; }

protected:
    friend class TweenRunner;
    Tween(uint32_t index, uint32_t generation) : m_index(index), m_generation(generation) {}
    TweenCore* core() const;

    uint32_t m_index = 0;
    uint32_t m_generation = 0;  // 0: no tween
};

}  // namespace Engine
