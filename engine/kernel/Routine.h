#pragma once
// Routines: C++20 coroutines resumed by the frame loop, owned by a component.
//
//   Routine ShowCo() {
//       co_await WaitForSeconds(0.5f);     // scaled game time
//       co_await NextFrame();
//       co_await WaitUntil([&] { return m_ready; });
//       co_await OtherCo();                 // runs at once; we go on in the same step when it ends
//   }
//   StartRoutine(ShowCo());                 // runs at once up to the first wait
//
// A routine stops when its owner is destroyed or the owner's object is deactivated, or by its handle.
// Stopped from inside its own step, it goes no further than its next co_await, even one already met.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace Engine {

class Component;
struct RoutineEntry;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineEntry* root = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(m_handle); }
    Handle handle() const { return m_handle; }
    Handle release() { return std::exchange(m_handle, {}); }

    // Awaiting a routine from another runs it at once, nested.
    bool await_ready() const noexcept;
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, While, Until, EndOfFrame, FixedUpdate };

/// One wait of a routine; `co_await` it.
struct WaitInstruction {
    WaitKind kind = WaitKind::NextFrame;
    float seconds = 0.0f;
    std::function<bool()> predicate;

    bool await_ready() const;
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Resume on the next frame, after the update callbacks.
WaitInstruction NextFrame();
/// Resume once this much scaled game time has passed (never while the time scale is 0).
WaitInstruction WaitForSeconds(float seconds);
/// Resume once this much real time has passed.
WaitInstruction WaitForSecondsRealtime(float seconds);
// g++ 12 destroys a temporary that owns resources twice when it is made inside a co_await expression
// (a lambda capturing a shared_ptr or a string by value, or a braced `T{...}` argument). Predicates made
// in place may therefore capture only by reference, `this` or plain values; make any other one a local
// first: `auto done = [op] { return op->isDone; }; co_await WaitUntil(done);`.
template <typename F>
inline constexpr bool kPredicateSafeInAwait =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

/// Wait frame by frame while the predicate holds; no wait at all when it does not hold now.
template <typename F>
WaitInstruction WaitWhile(F&& predicate) {
    static_assert(kPredicateSafeInAwait<F>, "capture by reference, or make the predicate a local first");
    return {WaitKind::While, 0.0f, std::function<bool()>(std::forward<F>(predicate))};
}
/// Wait frame by frame until the predicate holds; no wait at all when it holds now.
template <typename F>
WaitInstruction WaitUntil(F&& predicate) {
    static_assert(kPredicateSafeInAwait<F>, "capture by reference, or make the predicate a local first");
    return {WaitKind::Until, 0.0f, std::function<bool()>(std::forward<F>(predicate))};
}
/// Resume after this frame has been drawn.
WaitInstruction WaitForEndOfFrame();
/// Resume after the next fixed (physics) step.
WaitInstruction WaitForFixedUpdate();

/// Identifies a started routine; it can stop it and ask whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : m_id(id) {}
    uint64_t id() const { return m_id; }
    bool IsRunning() const;
    explicit operator bool() const { return m_id != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    uint64_t m_id = 0;
};

/// The frame loop's routine scheduler.
class Routines {
public:
    /// Starts `routine` for `owner` (may be null for engine-wide routines); runs it at once to its first wait.
    /// Logs an error and gives an empty handle when the owner's object is inactive.
    static RoutineHandle Start(Component* owner, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAll(Component* owner);
    static bool IsRunning(RoutineHandle handle);
    static int RunningCount();

    // Frame-loop phases.
    static void ResumeFrameWaits();
    static void ResumeEndOfFrame();
    static void ResumeFixedUpdate();
    static void StopEverything();
};

}  // namespace Engine
