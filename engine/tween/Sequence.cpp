/*
 * Builds a sequence's timeline by turning each call into a start time, which goes to the runner
 * for a tween and into a new item for a callback. Editable guards the calls, so on a dead or
 * started sequence they change nothing and still return the handle for chaining. The sequence's
 * duration doubles as the place where the next item is appended.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenRunner.h"

namespace Engine {
namespace {

// A handle without a slot is refused silently, a started or ended sequence with a logged error.
TweenCore* Editable(TweenCore* core) {
    if (!core) return nullptr;
    if (core->started || !core->IsLive()) {
        Log::Error("Sequence: items can only be added before the sequence starts playing");
        return nullptr;
    }
    return core;
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    if (TweenCore* c = Editable(core())) TweenRunner::AddToSequence(*c, m_index, tween, c->duration);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // lastItemStart is the time before that tween's own delay; intervals and callbacks leave it
    // alone.
    if (TweenCore* c = Editable(core())) TweenRunner::AddToSequence(*c, m_index, tween, c->lastItemStart);
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    if (TweenCore* c = Editable(core())) TweenRunner::AddToSequence(*c, m_index, tween, time);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenCore* c = Editable(core())) c->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenCore* c = Editable(core())) return InsertCallback(c->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (TweenCore* c = Editable(core())) {
        SequenceItem item;
        item.isCallback = true;
        item.start = std::max(0.0f, time);
        item.callback = std::move(callback);
        c->duration = std::max(c->duration, static_cast<float>(item.start));
        c->items.push_back(std::move(item));
    }
    return *this;
}

}  // namespace Engine
