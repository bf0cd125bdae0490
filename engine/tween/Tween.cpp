/*
 * Reads and changes a tween through a slot index and a generation, which are looked up again on
 * each call. Once the slot is freed or reused the lookup gives null: setters then do nothing and
 * queries return false or 0. Setters return a copy of the handle, so calls can be chained.
 */
#include "engine/tween/Tween.h"

#include <type_traits>

#include "engine/kernel/Object.h"
#include "engine/tween/TweenRunner.h"

namespace Engine {

// Handles are plain values: safe to capture in routine predicates made inside a co_await.
static_assert(std::is_trivially_copyable_v<Tween> && std::is_trivially_destructible_v<Tween>);

TweenCore* Tween::core() const { return TweenRunner::Find(m_index, m_generation); }

bool Tween::IsActive() const {
    const TweenCore* c = core();
    if (!c || !c->IsLive()) return false;
    // A nested tween can still be marked Active under a sequence that has ended, so its ancestors
    // are checked too.
    for (const TweenCore* p = c; p->parent != TweenCore::kNoParent;) {
        p = &TweenRunner::At(p->parent);
        if (!p->IsLive()) return false;
    }
    return true;
}

bool Tween::IsPlaying() const {
    const TweenCore* c = core();
    // IsActive is false for a null core, so c is only read when it exists.
    return IsActive() && c->started;
}

bool Tween::IsComplete() const {
    const TweenCore* c = core();
    if (!c) return false;
    if (c->phase == TweenPhase::Completed) return true;
    // A nested tween stays Active at its end because its sequence may move it again; atEnd holds
    // the answer instead.
    return c->parent != TweenCore::kNoParent && c->atEnd;
}

float Tween::Duration() const {
    const TweenCore* c = core();
    return c ? c->duration : 0.0f;
}

float Tween::Elapsed() const {
    const TweenCore* c = core();
    return c ? static_cast<float>(c->position) : 0.0f;
}

int Tween::Loops() const {
    const TweenCore* c = core();
    return c ? c->loops : 0;
}

void Tween::Kill(bool complete) const {
    if (TweenCore* c = core()) TweenRunner::Kill(*c, complete);
}

Tween Tween::SetEase(Ease ease) const {
    if (TweenCore* c = core()) c->ease = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    TweenCore* c = core();
    if (c && !c->started) {
        c->delay = seconds > 0.0f ? seconds : 0.0f;
        // A nested tween's delay is already part of its start on the timeline, so nothing is left
        // to wait for.
        c->delayLeft = c->parent == TweenCore::kNoParent ? c->delay : 0.0f;
    }
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (TweenCore* c = core()) {
        c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        c->loopType = type;
    }
    return *this;
}

Tween Tween::SetUnscaled(bool unscaled) const {
    if (TweenCore* c = core()) c->unscaled = unscaled;
    return *this;
}

Tween Tween::SetSpeedBased(bool speedBased) const {
    TweenCore* c = core();
    // StartTween turns a speed into a duration once, and only for value and path tweens, so the
    // flag is refused for other kinds and after the start.
    if (c && !c->started && c->kind != TweenKind::Sequence && c->kind != TweenKind::Punch) c->speedBased = speedBased;
    return *this;
}

Tween Tween::SetTarget(const void* target) const {
    if (TweenCore* c = core()) c->target = target;
    return *this;
}

Tween Tween::SetLink(const Object& object) const {
    if (TweenCore* c = core()) c->life = object.LifeToken();
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    if (TweenCore* c = core()) c->onUpdate = std::move(callback);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (TweenCore* c = core()) c->onComplete = std::move(callback);
    return *this;
}

WaitInstruction Tween::WaitForCompletion() const {
    // The predicate holds a copy rather than this, because the handle may be a temporary that is
    // gone by the time the routine is polled.
    const Tween self = *this;
    return WaitWhile([self] { return self.IsActive(); });
}

}  // namespace Engine
