/*
 * Keeps the tweens in one pool and moves the running ones once per frame. The first Create hooks
 * Update into the frame; Update frees what has ended, then steps each tween that runs on its own,
 * and a sequence moves its nested tweens from there. Ending a tween only changes its phase: the
 * slot is released by a later Update, so handles can read the result until then. Callbacks run in
 * the middle of a step and may kill or create tweens, which is why the phase is checked again
 * after them.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/Runtime.h"

namespace Engine {
namespace {

// Times closer than this to an end count as the end, so float frame steps land on durations exactly.
constexpr double kTimeEpsilon = 1e-5;
constexpr size_t kReservedTweens = 256;

struct State {
    std::deque<TweenCore> pool;  // slots never move, so references survive tweens created in callbacks
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> active;  // tweens and sequences running on their own, in creation order
    ListenerId hook = 0;
    bool hooked = false;
    // Shared by all slots and kept across Reset, so an old handle does not match a reused slot
    // unless the counter has wrapped round.
    uint32_t nextGeneration = 0;
};

State& S() {
    static State state;
    return state;
}

void EnsureHooked() {
    // The shutdown listener is added once and stays, while the frame hook is removed by Reset and
    // added again by the next Create.
    static bool shutdownSubscribed = false;
    if (!shutdownSubscribed) {
        Runtime::ShutdownEvent().Add([] { TweenRunner::Reset(); });
        shutdownSubscribed = true;
    }
    State& s = S();
    if (s.hooked) return;
    s.hook = Runtime::AddHook(FramePhase::Update, [] { TweenRunner::Update(); });
    s.hooked = true;
    if (s.active.capacity() < kReservedTweens) s.active.reserve(kReservedTweens);
}

uint32_t Allocate() {
    State& s = S();
    uint32_t index;
    if (!s.freeSlots.empty()) {
        index = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        s.pool.emplace_back();
        index = static_cast<uint32_t>(s.pool.size() - 1);
    }
    TweenCore& c = s.pool[index];
    // Skips 0 on wrap-around, because generation 0 means no tween.
    if (++s.nextGeneration == 0) ++s.nextGeneration;
    c.generation = s.nextGeneration;
    c.phase = TweenPhase::Active;
    c.createdFrame = Time::frameCount();
    return index;
}

void Free(uint32_t index) {
    State& s = S();
    TweenCore& c = s.pool[index];
    // The items are taken out before the slot is cleared, since they name the nested slots to
    // free. Those are not in the active list, so Compact would not find them. Clearing also sets
    // the generation to 0, which Find rejects.
    std::vector<SequenceItem> items = std::move(c.items);
    c = TweenCore{};
    s.freeSlots.push_back(index);
    for (const SequenceItem& item : items)
        if (!item.isCallback) Free(item.tween);
}

// Passes a sequence's end down to its nested tweens, descending into live nested sequences.
// Children that ended earlier keep their own phase.
void SetChildrenPhase(TweenCore& sequence, TweenPhase phase) {
    for (const SequenceItem& item : sequence.items) {
        if (item.isCallback) continue;
        TweenCore& child = TweenRunner::At(item.tween);
        if (!child.IsLive()) continue;
        child.phase = phase;
        if (child.kind == TweenKind::Sequence) SetChildrenPhase(child, phase);
    }
}

// An unlinked tween has no life token and never counts as dead.
bool TargetDead(const TweenCore& c) { return c.life && !*c.life; }

// ---- Value writing -------------------------------------------------------------------------------------------

/// The punch's offset (as a share of the punch vector) at progress `t`: a swing that reaches the full punch,
/// then oscillates `vibrato` times a second with a linearly shrinking reach, the opposite swings scaled by
/// the elasticity, and settles on 0.
float PunchShape(float t, float duration, int vibrato, float elasticity) {
    // Keeps at least one full swing: vibrato 10 over 1 second gives 10, while over 0.05 seconds it
    // gives 0.5, raised to 1.
    const float oscillations = std::max(1.0f, static_cast<float>(vibrato) * duration);
    // A sine peaks after a quarter of its period, here at t = 0.025 for 10 oscillations. Until
    // then the reach stays 1, so the first swing is full; at t = 0.075 it is 0.925 / 0.975, about
    // 0.95.
    const float firstPeak = 0.25f / oscillations;
    const float reach = t <= firstPeak ? 1.0f : (1.0f - t) / (1.0f - firstPeak);
    float wave = std::sin(2.0f * kPi * oscillations * t);
    if (wave < 0.0f) wave *= elasticity;
    return wave * std::max(0.0f, reach);
}

void Write(TweenCore& c, const float* values) {
    if (c.set) c.set(values);
}

void Put(Vector3 p, float* out) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

Vector3 StartPoint(const TweenCore& c) { return {c.start[0], c.start[1], c.start[2]}; }

void ApplyProgress(TweenCore& c, float eased) {
    float out[4];
    switch (c.kind) {
        case TweenKind::Value:
            // Uses change rather than end - start, because a rotation may take the short way
            // round: from 350 to 10 the change is 20 and the value climbs towards 370.
            for (int i = 0; i < c.dims; ++i) out[i] = c.start[i] + c.change[i] * eased;
            break;
        case TweenKind::Punch: {
            const float f = PunchShape(eased, c.duration, c.vibrato, c.elasticity);
            for (int i = 0; i < c.dims; ++i) out[i] = c.start[i] + c.end[i] * f;
            break;
        }
        case TweenKind::Path: Put(c.path ? c.path->PointAt(eased) : StartPoint(c), out); break;
        case TweenKind::Sequence: return;
    }
    Write(c, out);
}

/// Writes the exact value of one loop's end (`atStart`: the start, where a backward yoyo loop ends).
void ApplyEnd(TweenCore& c, bool atStart) {
    float out[4];
    switch (c.kind) {
        case TweenKind::Value:
            // Taken from the stored values rather than through the ease, so no rounding is left at
            // the end.
            for (int i = 0; i < c.dims; ++i) out[i] = atStart ? c.start[i] : c.end[i];
            break;
        case TweenKind::Punch:
            // A punch settles where it began, whichever way the loop ran.
            for (int i = 0; i < c.dims; ++i) out[i] = c.start[i];
            break;
        case TweenKind::Path: {
            const bool built = c.path && !c.path->points().empty();
            Put(!built ? StartPoint(c) : atStart ? c.path->points().front() : c.path->points().back(), out);
            break;
        }
        case TweenKind::Sequence: return;
    }
    Write(c, out);
}

// ---- Starting ------------------------------------------------------------------------------------------------

void StartTween(TweenCore& c) {
    // Start values are read here and not at creation, so the tween begins from whatever the delay
    // or an earlier tween left behind. The flag stays set until the slot is freed, so later loops
    // reuse the same start.
    c.started = true;
    c.delayLeft = 0.0f;
    switch (c.kind) {
        case TweenKind::Value: {
            if (c.get) c.get(c.start);
            if (c.rotation) {
                c.change[0] = c.rotateMode == RotateMode::Fast ? Mathf::DeltaAngle(c.start[0], c.end[0])
                                                               : c.end[0] - c.start[0];
            } else {
                for (int i = 0; i < c.dims; ++i) c.change[i] = c.end[i] - c.start[i];
            }
            if (c.speedBased) {
                float sq = 0.0f;
                for (int i = 0; i < c.dims; ++i) sq += c.change[i] * c.change[i];
                // Distance over speed: a change of (3, 4) at speed 2.5 lasts 5 / 2.5 = 2 seconds.
                // Speed 0 gives duration 0, which ends the tween at its first evaluation.
                c.duration = c.duration > 0.0f ? std::sqrt(sq) / c.duration : 0.0f;
            }
            break;
        }
        case TweenKind::Punch:
            if (c.get) c.get(c.start);
            break;
        case TweenKind::Path: {
            if (c.get) c.get(c.start);
            const Vector3 from = StartPoint(c);
            std::vector<Vector3> points;
            points.reserve(c.waypoints.size() + 1);
            points.push_back(from);
            for (size_t i = 0; i < c.waypoints.size(); ++i) {
                // A first waypoint closer than 1e-5 to the start is dropped, which avoids a
                // segment of no length.
                if (i == 0 && (c.waypoints[0] - from).SqrMagnitude() < 1e-10f) continue;
                points.push_back(c.waypoints[i]);
            }
            if (!c.path) c.path = std::make_unique<CatmullRomPath>();
            c.path->Build(points);
            if (c.speedBased) c.duration = c.duration > 0.0f ? c.path->length() / c.duration : 0.0f;
            break;
        }
        case TweenKind::Sequence: break;
    }
}

// ---- Moving --------------------------------------------------------------------------------------------------

/// Puts a value tween at `position` (seconds since its delay ended, over all loops) and writes its value.
/// Returns true when that position is its end.
bool Evaluate(TweenCore& c, double position) {
    const double d = c.duration;
    const bool infinite = c.loops < 0;
    const int loops = infinite ? 1 : std::max(1, c.loops);
    const double total = d * loops;
    // A duration of practically 0 counts as complete even with endless loops, which also keeps the
    // divisions below away from 0.
    const bool complete = d <= kTimeEpsilon || (!infinite && position + kTimeEpsilon >= total);
    if (complete) {
        c.position = infinite ? position : total;
        // Loops count from 0, so a yoyo of 2 loops ends on loop 1, which is odd, and therefore at
        // the start value.
        const int last = infinite ? 0 : loops - 1;
        ApplyEnd(c, c.loopType == LoopType::Yoyo && (last & 1));
    } else {
        c.position = position;
        // With duration 1 and yoyo, position 1.25 is loop 1 at local 0.25, played backwards as t =
        // 0.75.
        const double loop = std::floor(position / d);
        const float local = static_cast<float>((position - loop * d) / d);
        const bool backward = c.loopType == LoopType::Yoyo && (static_cast<long long>(loop) & 1);
        const float t = backward ? 1.0f - local : local;
        ApplyProgress(c, Easing::Evaluate(c.ease, t));
    }
    // The callback may kill the tween, so Step and Kill test IsLive before they mark it as ended.
    if (c.onUpdate) c.onUpdate();
    return complete;
}

void GotoSequence(TweenCore& c, double position, bool forceComplete);

/// Moves a nested tween to `local` on its own time; raises its completion when it arrives at its end.
void GotoChild(TweenCore& child, double local) {
    // Only this tween is marked, not the ones nested in it, so tests on a nested tween must look
    // at its ancestors as well.
    if (TargetDead(child)) {
        child.phase = TweenPhase::Killed;
        return;
    }
    if (!child.started) StartTween(child);
    if (child.kind == TweenKind::Sequence) {
        GotoSequence(child, local, false);
        return;
    }
    const bool arrived = Evaluate(child, local);
    // The phase stays Active so that the sequence can move the tween back or replay it. Completion
    // is raised on arrival, not again while it rests at its end.
    const bool raise = arrived && !child.atEnd;
    child.atEnd = arrived;
    if (raise && child.onComplete) child.onComplete();
}

/// Puts every nested tween that has played back at its start, last first.
void RewindChildren(TweenCore& c) {
    // Runs backwards so that, when several items drive the same value, the earliest one's start is
    // written last and wins.
    for (size_t i = c.items.size(); i-- > 0;) {
        const SequenceItem& item = c.items[i];
        if (item.isCallback) continue;
        TweenCore& child = TweenRunner::At(item.tween);
        if (!child.IsLive() || !child.started) continue;
        if (TargetDead(child)) {
            child.phase = TweenPhase::Killed;
            continue;
        }
        if (child.kind == TweenKind::Sequence) {
            RewindChildren(child);
            child.position = 0.0;
            child.timelineLoop = 0;
            child.timelineFresh = true;
            continue;
        }
        // Position 0 writes the start value again, and clearing atEnd lets the completion be
        // raised anew in the next loop.
        Evaluate(child, 0.0);
        child.atEnd = false;
    }
}

/// Moves the timeline of one loop from local time `from` to `to` (either direction), playing what lies between.
/// Item times are compared a hair early, so items placed on a frame's time play in that frame.
void MoveTimeline(TweenCore& c, double from, double to) {
    // Read and cleared before anything plays: only the first move after a start or restart
    // includes callbacks lying exactly at its beginning.
    const bool fresh = c.timelineFresh;
    c.timelineFresh = false;
    const size_t count = c.items.size();
    if (to >= from) {
        for (size_t i = 0; i < count; ++i) {
            SequenceItem& item = c.items[i];
            if (item.isCallback) {
                // Otherwise the window is open at from and closed at to: moving from 0.4 to 0.5
                // plays a callback at 0.5, and the next move from 0.5 skips it.
                const bool after = fresh ? item.start >= from - kTimeEpsilon : item.start > from + kTimeEpsilon;
                if (after && item.start <= to + kTimeEpsilon && item.callback) item.callback();
                continue;
            }
            TweenCore& child = TweenRunner::At(item.tween);
            if (!child.IsLive() || to + kTimeEpsilon < item.start) continue;
            // A step that jumps past a tween still lands it on its end: start 1 and length 2 give
            // local 0.5 at time 1.5 and local 2 at time 5.
            const double local = std::clamp(to - item.start, 0.0, item.length);
            // A tween resting where it should be is not written again, so a later item can drive
            // the same value undisturbed.
            if (!child.started || child.position != local) GotoChild(child, local);
        }
    } else {
        // Going back, items run last to first and the callback window turns round too: one lying
        // at from was played on the way there and is left out.
        for (size_t i = count; i-- > 0;) {
            SequenceItem& item = c.items[i];
            if (item.isCallback) {
                if (item.start >= to - kTimeEpsilon && item.start < from - kTimeEpsilon && item.callback) item.callback();
                continue;
            }
            TweenCore& child = TweenRunner::At(item.tween);
            if (!child.IsLive() || !child.started) continue;
            const double local = std::clamp(to - item.start, 0.0, item.length);
            if (child.position != local) GotoChild(child, local);
        }
    }
}

/// Moves a sequence to `position` over all its loops. `forceComplete` ends it at the end of the loop it is in.
void GotoSequence(TweenCore& c, double position, bool forceComplete) {
    const double d = c.duration;
    const bool infinite = c.loops < 0;
    const int loops = infinite ? 1 : std::max(1, c.loops);
    bool complete = false;
    // With no length there is no loop to divide by: what lies at time 0 plays and the sequence is
    // complete.
    if (d <= kTimeEpsilon) {
        MoveTimeline(c, 0.0, 0.0);
        c.position = 0.0;
        complete = true;
    } else {
        complete = !infinite && position + kTimeEpsilon >= d * loops;
        int lastLoop = complete ? loops - 1 : static_cast<int>(std::floor(position / d));
        if (forceComplete) {
            complete = true;
            // Forced completion plays a finite sequence through its remaining loops, and an
            // endless one to the end of the loop it stands in.
            lastLoop = infinite ? c.timelineLoop : std::max(c.timelineLoop, loops - 1);
        }
        const double target = complete ? d * (lastLoop + 1) : position;
        const int firstLoop = c.timelineLoop;
        for (int k = firstLoop; k <= lastLoop; ++k) {
            if (k != c.timelineLoop) {
                // A restart puts the nested tweens back and lets items at time 0 play again. Yoyo
                // turns round where it stands, so a callback at the turning point does not play
                // twice.
                if (c.loopType == LoopType::Restart) {
                    RewindChildren(c);
                    c.timelineFresh = true;
                }
                c.timelineLoop = k;
            }
            const double loopStart = d * k;
            // Each loop crossed is played as its own piece: with duration 2, moving from 1.5 to
            // 2.5 plays 1.5 to 2 in loop 0 and 0 to 0.5 in loop 1, which yoyo mirrors to 2 down to
            // 1.5.
            const double segFrom = k == firstLoop ? std::clamp(c.position - loopStart, 0.0, d) : 0.0;
            const double segTo = k == lastLoop ? std::clamp(target - loopStart, 0.0, d) : d;
            const bool backward = c.loopType == LoopType::Yoyo && (k & 1);
            MoveTimeline(c, backward ? d - segFrom : segFrom, backward ? d - segTo : segTo);
        }
        c.position = target;
    }
    if (c.onUpdate) c.onUpdate();
    // A nested sequence stays Active, since its parent may move it again, and records in atEnd
    // whether it has arrived.
    if (c.parent != TweenCore::kNoParent) {
        const bool raise = complete && !c.atEnd;
        c.atEnd = complete;
        if (raise && c.onComplete) c.onComplete();
        return;
    }
    if (complete && c.IsLive()) {
        // Phases change before the callback runs, so handles read complete inside it and a Kill
        // made there returns at once.
        c.phase = TweenPhase::Completed;
        SetChildrenPhase(c, TweenPhase::Completed);
        if (c.onComplete) c.onComplete();
    }
}

void Step(TweenCore& c, float dt) {
    if (c.delayLeft > 0.0f) {
        c.delayLeft -= dt;
        if (c.delayLeft > static_cast<float>(kTimeEpsilon)) return;
        // Time beyond the delay goes to the tween: with 0.01 left, a step of 0.016 leaves 0.006 to
        // play.
        dt = std::max(0.0f, -c.delayLeft);
        c.delayLeft = 0.0f;
    }
    if (!c.started) StartTween(c);
    if (c.kind == TweenKind::Sequence) {
        GotoSequence(c, c.position + dt, false);
        return;
    }
    // The position is advanced from the stored one, which Evaluate snaps to the exact total on
    // completion.
    if (Evaluate(c, c.position + dt) && c.IsLive()) {
        c.phase = TweenPhase::Completed;
        if (c.onComplete) c.onComplete();
    }
}

void Compact() {
    State& s = S();
    // Called before the frame's steps, so tweens that end during them stay readable until the next
    // Update. Creation order is kept.
    std::erase_if(s.active, [&](uint32_t index) {
        TweenCore& c = s.pool[index];
        if (c.IsLive()) return false;
        Free(index);
        return true;
    });
}

// Looks only at the ancestors; callers test the tween's own phase.
bool ParentLive(const TweenCore& c) {
    for (const TweenCore* p = &c; p->parent != TweenCore::kNoParent;) {
        p = &TweenRunner::At(p->parent);
        if (!p->IsLive()) return false;
    }
    return true;
}

}  // namespace

Tween TweenRunner::Create(TweenKind kind, float duration, const void* target, std::shared_ptr<bool> life) {
    EnsureHooked();
    const uint32_t index = Allocate();
    TweenCore& c = S().pool[index];
    c.kind = kind;
    c.duration = std::max(0.0f, duration);
    c.target = target;
    c.life = std::move(life);
    // The default ease would bend a punch's progress and space its swings unevenly.
    if (kind == TweenKind::Punch || kind == TweenKind::Sequence) c.ease = Ease::Linear;
    // The tween runs on its own until AddToSequence takes it off this list.
    S().active.push_back(index);
    return Tween(index, c.generation);
}

Sequence TweenRunner::CreateSequence() {
    Tween t = Create(TweenKind::Sequence, 0.0f, nullptr, nullptr);
    return Sequence(t.index(), t.generation());
}

TweenCore* TweenRunner::Find(uint32_t index, uint32_t generation) {
    State& s = S();
    if (generation == 0 || index >= s.pool.size()) return nullptr;
    TweenCore& c = s.pool[index];
    return c.generation == generation ? &c : nullptr;
}

// Makes no range or generation check, unlike Find, so the index must come from a live parent or
// item.
TweenCore& TweenRunner::At(uint32_t index) { return S().pool[index]; }

void TweenRunner::Update() {
    State& s = S();
    Compact();
    const int frame = Time::frameCount();
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // The count is fixed first, so tweens appended by callbacks are left for later; the
    // createdFrame test holds back those made earlier in the same frame.
    const size_t count = s.active.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore& c = s.pool[s.active[i]];
        if (!c.IsLive() || c.createdFrame == frame) continue;
        if (TargetDead(c)) {
            Kill(c, false);
            continue;
        }
        Step(c, c.unscaled ? unscaled : scaled);
    }
}

void TweenRunner::Kill(TweenCore& c, bool complete) {
    if (!c.IsLive()) return;
    // A dead target turns a completing kill into a plain one, so nothing is written to an object
    // that is gone.
    if (!complete || TargetDead(c)) {
        c.phase = TweenPhase::Killed;
        if (c.kind == TweenKind::Sequence) SetChildrenPhase(c, TweenPhase::Killed);
        return;
    }
    // Jumping to the end needs the start values and, for a speed-based tween, the real duration.
    if (!c.started) StartTween(c);
    if (c.kind == TweenKind::Sequence) {
        if (c.parent != TweenCore::kNoParent) {
            c.phase = TweenPhase::Killed;
            SetChildrenPhase(c, TweenPhase::Killed);
            return;
        }
        GotoSequence(c, c.position, true);
        return;
    }
    if (c.loops < 0) {
        // An endless tween ends with the loop it is in: duration 1 at position 2.3 is loop 2, so
        // the position becomes 3 and yoyo writes the end value, 2 being even.
        const double d = std::max(static_cast<double>(c.duration), kTimeEpsilon);
        const long long loop = static_cast<long long>(std::floor(c.position / d));
        c.position = d * static_cast<double>(loop + 1);
        ApplyEnd(c, c.loopType == LoopType::Yoyo && (loop & 1));
        if (c.onUpdate) c.onUpdate();
    } else {
        Evaluate(c, c.TotalDuration());
    }
    if (!c.IsLive()) return;
    c.phase = c.parent == TweenCore::kNoParent ? TweenPhase::Completed : TweenPhase::Killed;
    if (c.onComplete) c.onComplete();
}

int TweenRunner::KillTarget(const void* target, bool complete) {
    // Null is what tweens without a target hold, so matching it would end all of those.
    if (!target) return 0;
    State& s = S();
    int killed = 0;
    // Scans the whole pool because nested tweens are not in the active list, and goes by index
    // because completion callbacks may add slots.
    for (size_t i = 0; i < s.pool.size(); ++i) {
        TweenCore& c = s.pool[i];
        if (!c.IsLive() || c.target != target || !ParentLive(c)) continue;
        Kill(c, complete);
        ++killed;
    }
    return killed;
}

void TweenRunner::KillAll(bool complete) {
    State& s = S();
    // Nested tweens are not visited; they end with their sequence.
    for (size_t i = 0; i < s.active.size(); ++i) Kill(s.pool[s.active[i]], complete);
}

bool TweenRunner::IsTweening(const void* target) {
    if (!target) return false;
    // A tween whose object is gone stays Active until an Update reaches it, so TargetDead is asked
    // here too.
    for (const TweenCore& c : S().pool)
        if (c.IsLive() && c.target == target && !TargetDead(c) && ParentLive(c)) return true;
    return false;
}

int TweenRunner::ActiveCount() {
    State& s = S();
    int n = 0;
    // Ended entries stay listed until Compact runs, so only live ones are counted. A sequence
    // counts as one, whatever it holds.
    for (uint32_t index : s.active) n += s.pool[index].IsLive();
    return n;
}

bool TweenRunner::AddToSequence(TweenCore& sequence, uint32_t sequenceIndex, const Tween& tween, double time) {
    TweenCore* child = Find(tween.index(), tween.generation());
    if (!child || !child->IsLive()) {
        Log::Error("Sequence: cannot add a tween that is no longer active");
        return false;
    }
    // A tween has a single driver, and its place is worked out before it starts, so one that is
    // nested or running is refused.
    if (child == &sequence || child->parent != TweenCore::kNoParent || child->started) {
        Log::Error("Sequence: cannot add a tween that is already playing or nested");
        return false;
    }
    if (child->loops < 0) {
        Log::Error("Sequence: a nested tween cannot loop for ever; it plays once");
        child->loops = 1;
    }
    // The item's length must be known now, but a speed becomes a duration only when the tween
    // starts.
    if (child->speedBased) {
        Log::Error("Sequence: a nested tween cannot be speed-based; its speed is read as a duration");
        child->speedBased = false;
    }
    State& s = S();
    const uint32_t childIndex = tween.index();
    // From here on only the sequence moves the child; left on the list, it would be stepped twice
    // a frame.
    std::erase(s.active, childIndex);
    child->parent = sequenceIndex;
    SequenceItem item;
    item.tween = childIndex;
    // The delay becomes part of the start: time 2, delay 0.5, duration 1 and 2 loops give start
    // 2.5, length 2 and a sequence of at least 4.5, while lastItemStart is 2 for Join. These are
    // copies, so set delay and loops before adding.
    item.start = std::max(0.0, time) + child->delay;
    item.length = child->TotalDuration();
    child->delayLeft = 0.0f;
    sequence.lastItemStart = std::max(0.0, time);
    sequence.duration = std::max(sequence.duration, static_cast<float>(item.start + item.length));
    sequence.items.push_back(std::move(item));
    return true;
}

void TweenRunner::Reset() {
    State& s = S();
    if (s.hooked) Runtime::RemoveHook(FramePhase::Update, s.hook);
    s.pool.clear();
    s.freeSlots.clear();
    s.active.clear();
    // Lets the next Create hook Update into the frame again.
    s.hooked = false;
    s.hook = 0;
}

}  // namespace Engine
