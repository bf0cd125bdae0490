/*
 * Keeps the started routines in one list and moves each on a step at a time. Start files an entry
 * and runs it to its first wait; that wait records in the entry which coroutine to wake and when,
 * and a later pass of the frame loop resumes the entries whose wait is met. Coroutines awaited by
 * one another share one entry, so a chain waits and stops as one. Stop and StopAll only flag a
 * routine whose step is running; Resume destroys it once the step returns.
 */
#include "engine/kernel/Routine.h"

#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/Component.h"

namespace Engine {

struct RoutineEntry {
    uint64_t id = 0;
    Component* owner = nullptr;
    Routine top;
    // The innermost suspended coroutine of the chain, the one to resume; `top` owns the outermost.
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    int suspendFrame = 0;
    uint64_t suspendStamp = 0;
    double target = 0.0;
    std::function<bool()> predicate;
    bool running = false;
    bool done = false;
    bool stopRequested = false;
};

namespace {
// Held by pointer: a step may start routines and grow the list while promises, `g_current` and
// loops still hold the addresses of entries.
std::vector<std::unique_ptr<RoutineEntry>> g_entries;
uint64_t g_nextId = 0;
int g_scanDepth = 0;
uint64_t g_stamp = 0;  // moves on at every resume pass, so a wait set during a pass waits for the next one
RoutineEntry* g_current = nullptr;  // the routine whose step is running now

// Leaves the entry in the list, marked done, for Compact to erase, so loops over the list keep
// their indices.
void DestroyEntry(RoutineEntry& e) {
    if (e.owner) e.owner->AdjustRoutineCount(-1);
    e.done = true;
    e.wait = WaitKind::None;
    e.leaf = {};
    e.predicate = nullptr;
    Routine dying = std::move(e.top);  // destroys the frame chain (may run destructors that touch routines)
}

// Does nothing inside a loop over the list: erasing there would shift its indices and free the
// entry it is working on.
void Compact() {
    if (g_scanDepth > 0) return;
    std::erase_if(g_entries, [](const std::unique_ptr<RoutineEntry>& e) { return e->done; });
}

void Resume(RoutineEntry& e) {
    e.wait = WaitKind::None;
    e.predicate = nullptr;
    e.running = true;
    // A step may start another routine, whose first step then runs nested in this one, so the
    // outer routine is put back afterwards.
    RoutineEntry* outer = std::exchange(g_current, &e);
    e.leaf.resume();
    g_current = outer;
    e.running = false;
    if (e.done || e.stopRequested) DestroyEntry(e);
}

// A routine asked to stop while its step runs goes no further than its next wait, even one already met.
bool CurrentStopRequested() { return g_current && g_current->stopRequested; }

// The frame test makes even a zero wait last: WaitForSeconds(0) set in frame 10 is ready in frame
// 11 at the earliest. End-of-frame and fixed-step waits give false here, as they have passes of
// their own.
bool Ready(const RoutineEntry& e) {
    switch (e.wait) {
        case WaitKind::NextFrame: return Time::frameCount() > e.suspendFrame;
        case WaitKind::Seconds: return Time::frameCount() > e.suspendFrame && Time::time() >= e.target;
        case WaitKind::SecondsRealtime:
            return Time::frameCount() > e.suspendFrame && Time::realtimeSinceStartup() >= e.target;
        case WaitKind::While: return Time::frameCount() > e.suspendFrame && !e.predicate();
        case WaitKind::Until: return Time::frameCount() > e.suspendFrame && e.predicate();
        default: return false;
    }
}

template <typename Pred>
void ResumeWhere(Pred ready) {
    const uint64_t pass = ++g_stamp;
    ++g_scanDepth;
    for (size_t i = 0; i < g_entries.size(); ++i) {
        RoutineEntry& e = *g_entries[i];
        // In pass 7, a routine that resumes and waits again is stamped 7 and skipped, as is one
        // started meanwhile at the list's end; pass 8 can take both.
        if (e.done || e.running || e.stopRequested || e.suspendStamp >= pass) continue;
        if (ready(e)) Resume(e);
    }
    --g_scanDepth;
    Compact();
}

RoutineEntry* Find(uint64_t id) {
    for (auto& e : g_entries)
        if (e->id == id && !e->done) return e.get();
    return nullptr;
}
}  // namespace

// The handle returned runs next. A nested routine hands over to the one awaiting it, in the same
// step; the outermost marks the entry done and returns to Resume. After a stop request the
// awaiting routine is not continued, and Resume destroys the whole chain.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    RoutineEntry* root = h.promise().root;
    if (h.promise().continuation && !(root && root->stopRequested)) return h.promise().continuation;
    if (root && !h.promise().continuation) root->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    if (root) root->stopRequested = true;  // the routine that called this one goes no further either
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& ex) {
        Log::Exception(std::string("Routine failed: ") + ex.what());
    } catch (...) {
        Log::Exception("Routine failed");
    }
}

// A stop request forces the suspending path even for an empty or finished routine, since only a
// suspended chain can be destroyed.
bool Routine::await_ready() const noexcept { return (!m_handle || m_handle.done()) && !CurrentStopRequested(); }

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    if (CurrentStopRequested()) return std::noop_coroutine();
    // The awaited routine gets the same entry, so a wait at any depth finds it.
    m_handle.promise().root = parent.promise().root;
    m_handle.promise().continuation = parent;
    return m_handle;
}

bool WaitInstruction::await_ready() const {
    if (CurrentStopRequested()) return false;
    switch (kind) {
        case WaitKind::While: return !predicate || !predicate();
        case WaitKind::Until: return !predicate || predicate();
        default: return false;
    }
}

void WaitInstruction::await_suspend(Routine::Handle h) {
    RoutineEntry* e = h.promise().root;
    // From here on Resume wakes this coroutine directly, not the ones awaiting it.
    e->leaf = h;
    e->wait = kind;
    e->suspendFrame = Time::frameCount();
    e->suspendStamp = g_stamp;
    if (kind == WaitKind::Seconds) e->target = Time::time() + seconds;
    if (kind == WaitKind::SecondsRealtime) e->target = Time::realtimeSinceStartup() + seconds;
    if (kind == WaitKind::While || kind == WaitKind::Until) e->predicate = predicate;
}

WaitInstruction NextFrame() { return {WaitKind::NextFrame, 0.0f, nullptr}; }
WaitInstruction WaitForSeconds(float seconds) { return {WaitKind::Seconds, seconds, nullptr}; }
WaitInstruction WaitForSecondsRealtime(float seconds) { return {WaitKind::SecondsRealtime, seconds, nullptr}; }
WaitInstruction WaitForEndOfFrame() { return {WaitKind::EndOfFrame, 0.0f, nullptr}; }
WaitInstruction WaitForFixedUpdate() { return {WaitKind::FixedUpdate, 0.0f, nullptr}; }

bool RoutineHandle::IsRunning() const { return Routines::IsRunning(*this); }

RoutineHandle Routines::Start(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    // Returning here destroys `routine` with none of its body run, as it starts suspended.
    if (owner && !owner->gameObject()->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + owner->gameObject()->name() +
                   "' is inactive!");
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    RoutineEntry* e = entry.get();
    e->id = ++g_nextId;
    e->owner = owner;
    e->top = std::move(routine);
    e->top.handle().promise().root = e;
    e->leaf = e->top.handle();
    // Counted before the first step, because StopAll returns early for an owner whose count is 0.
    if (owner) owner->AdjustRoutineCount(1);
    g_entries.push_back(std::move(entry));
    // Taken before the step: a routine that ends in it is erased by Compact, and its handle then
    // simply finds nothing.
    RoutineHandle handle(e->id);
    Resume(*e);
    Compact();
    return handle;
}

void Routines::Stop(RoutineHandle handle) {
    RoutineEntry* e = Find(handle.id());
    if (!e) return;
    if (e->running) {
        e->stopRequested = true;
        return;
    }
    DestroyEntry(*e);
    Compact();
}

void Routines::StopAll(Component* owner) {
    if (!owner || owner->routineCount() <= 0) return;
    ++g_scanDepth;
    for (size_t i = 0; i < g_entries.size(); ++i) {
        RoutineEntry& e = *g_entries[i];
        if (e.done || e.owner != owner) continue;
        if (e.running) {
            // The owner may be freed before this step ends: let go of it now.
            e.stopRequested = true;
            // The count is settled here and the owner cleared, so DestroyEntry will not count it
            // down again.
            owner->AdjustRoutineCount(-1);
            e.owner = nullptr;
        } else {
            DestroyEntry(e);
        }
    }
    --g_scanDepth;
    Compact();
}

bool Routines::IsRunning(RoutineHandle handle) {
    RoutineEntry* e = Find(handle.id());
    return e && !e->stopRequested;
}

int Routines::RunningCount() {
    int n = 0;
    for (auto& e : g_entries) n += !e->done;
    return n;
}

void Routines::ResumeFrameWaits() { ResumeWhere(Ready); }
void Routines::ResumeEndOfFrame() {
    ResumeWhere([](const RoutineEntry& e) { return e.wait == WaitKind::EndOfFrame; });
}
void Routines::ResumeFixedUpdate() {
    ResumeWhere([](const RoutineEntry& e) { return e.wait == WaitKind::FixedUpdate; });
}

void Routines::StopEverything() {
    ++g_scanDepth;
    // The size is read at each turn, so routines started by destructors during the loop are
    // stopped too.
    for (size_t i = 0; i < g_entries.size(); ++i) {
        RoutineEntry& e = *g_entries[i];
        if (!e.done) DestroyEntry(e);
    }
    --g_scanDepth;
    Compact();
}

}  // namespace Engine
