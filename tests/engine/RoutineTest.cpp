/*
 * Checks how coroutine routines start, resume, nest, stop and fail. Tests start a routine, mostly
 * on the fixture's Host component, step the engine by hand and compare the trace with an expected
 * list. Entries carry the number of the frame they were written in, so one comparison covers both
 * order and timing: work done inside the start call is stamped 0, and the first stepped frame is
 * 1. Two parameterised suites run one body over a table of timed waits and over the ways a routine
 * can end itself.
 */
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/Routine.h"
#include "tests/engine/EngineFixture.h"

using namespace Engine;
using namespace EngineTests;

namespace {

/// A component to run routines on; the tests write the routines as lambdas over a trace.
class Host : public Component {};

/// Runs its destructor when the routine frame that holds it goes away.
struct FrameGuard {
    bool* released;
    ~FrameGuard() {
        if (released) *released = true;
    }
};

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_object = GameObject::Create("host");
        m_host = m_object->AddComponent<Host>();
    }
    void Note(const std::string& what) { m_trace.push_back(what + "@" + std::to_string(Time::frameCount())); }
    /// Notes `name` every frame until stopped; sets `*released` when its frame goes away.
    Routine TickForever(std::string name, bool* released = nullptr) {
        // The guard is a local of the coroutine, so it is destroyed with the coroutine frame even
        // while the endless loop is suspended. `name` is taken by value so that its copy lives in
        // that frame across the waits.
        FrameGuard guard{released};
        while (true) {
            co_await NextFrame();
            Note(name);
        }
    }

    GameObject* m_object = nullptr;
    Host* m_host = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsAtStart) {
    // The coroutine reads its captures through the closure object, not from a copy in its own
    // frame, so `co` must be a local that outlives the routine's last step.
    auto co = [this]() -> Routine {
        Note("first");
        co_await NextFrame();
        Note("second");
    };
    RoutineHandle handle = m_host->StartRoutine(co());
    EXPECT_EQ(m_trace, (Trace{"first@0"}));
    EXPECT_TRUE(handle.IsRunning());
    Runtime::Frame();
    EXPECT_EQ(m_trace, (Trace{"first@0", "second@1"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, RoutineThatNeverWaitsEndsAtStart) {
    auto co = [this]() -> Routine {
        Note("only");
        co_return;
    };
    RoutineHandle handle = m_host->StartRoutine(co());
    EXPECT_EQ(m_trace, (Trace{"only@0"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(Routines::RunningCount(), 0);
}

TEST_F(RoutineTest, NestedRoutineRunsAtOnceAndCallerGoesOnInTheSameStep) {
    auto inner = [this](int waits) -> Routine {
        Note("inner begins");
        for (int i = 0; i < waits; ++i) co_await NextFrame();
        Note("inner ends");
    };
    auto outer = [this, inner]() -> Routine {
        Note("outer begins");
        co_await inner(0);
        Note("after instant inner");
        co_await inner(2);
        Note("after waiting inner");
    };
    // inner(0) never suspends, so its caller carries on in frame 0. inner(2) suspends at its first
    // wait, loops in frame 1 and ends in frame 2, where the caller resumes in the same step. The
    // third frame would expose an extra entry.
    m_host->StartRoutine(outer());
    EXPECT_EQ(m_trace, (Trace{"outer begins@0", "inner begins@0", "inner ends@0", "after instant inner@0",
                              "inner begins@0"}));
    Runtime::RunFrames(3);
    EXPECT_EQ(m_trace, (Trace{"outer begins@0", "inner begins@0", "inner ends@0", "after instant inner@0",
                              "inner begins@0", "inner ends@2", "after waiting inner@2"}));
}

TEST_F(RoutineTest, DeeplyNestedRoutinesUnwindInOneStep) {
    // A std::function, because the lambda calls itself by name. level(3) awaits level(2) and so on
    // down to level(0), which alone waits for a frame, so one resume there must finish all four.
    std::function<Routine(int)> level = [&](int depth) -> Routine {
        if (depth > 0) co_await level(depth - 1);
        else co_await NextFrame();
        Note("level " + std::to_string(depth));
    };
    m_host->StartRoutine(level(3));
    EXPECT_TRUE(m_trace.empty());
    Runtime::Frame();
    EXPECT_EQ(m_trace, (Trace{"level 0@1", "level 1@1", "level 2@1", "level 3@1"}));
}

TEST_F(RoutineTest, SatisfiedWaitsDoNotWait) {
    bool flag = true;
    auto co = [&]() -> Routine {
        co_await WaitUntil([&] { return flag; });
        Note("until");
        co_await WaitWhile([&] { return !flag; });
        Note("while");
    };
    m_host->StartRoutine(co());
    // No frame has run, so both notes must come from the start call.
    EXPECT_EQ(m_trace, (Trace{"until@0", "while@0"}));
}

// Sets a flag from its update, as game code does.
class FlagSetter : public Component {
public:
    bool* m_flag = nullptr;
    int m_frame = 0;

protected:
    void Update() override {
        if (Time::frameCount() == m_frame) *m_flag = true;
    }
};

TEST_F(RoutineTest, UnmetWaitIsCheckedOnceAFrameAfterTheUpdates) {
    bool flag = false;
    auto* setter = m_object->AddComponent<FlagSetter>();
    setter->m_flag = &flag;
    setter->m_frame = 3;
    int checks = 0;
    auto co = [&]() -> Routine {
        co_await WaitUntil([&] {
            ++checks;
            return flag;
        });
        Note("flag seen");
    };
    m_host->StartRoutine(co());
    EXPECT_EQ(checks, 1);
    // The wait is met in frame 3, the same frame as the setter's Update, so the check comes after
    // it. A predicate still polled in the fourth frame would bring `checks` to 5.
    Runtime::RunFrames(4);
    EXPECT_EQ(m_trace, (Trace{"flag seen@3"}));
    EXPECT_EQ(checks, 4);  // at start, then frames 1, 2 and 3
}

TEST_F(RoutineTest, WaitWhileHoldsUntilThePredicateFails) {
    int counter = 0;
    auto co = [&]() -> Routine {
        // The predicate counts its own calls: 1 at the start and 2 in frame 1 keep the wait going,
        // 3 in frame 2 ends it.
        co_await WaitWhile([&] { return ++counter < 3; });
        Note("done");
    };
    m_host->StartRoutine(co());
    Runtime::RunFrames(3);
    EXPECT_EQ(m_trace, (Trace{"done@2"}));
}

TEST_F(RoutineTest, TimedWaitOnScaledTimeStopsWhileTimeScaleIsZero) {
    auto co = [&]() -> Routine {
        co_await WaitForSeconds(0.5f);
        Note("scaled");
    };
    m_host->StartRoutine(co());
    // Frame 1 uses up 0.25 s of the half second. The ten frames at scale 0 (2 to 11) add nothing,
    // and frame 12 brings the rest, so progress survives the pause.
    Runtime::Frame();
    Time::setTimeScale(0.0f);
    Runtime::RunFrames(10);
    EXPECT_TRUE(m_trace.empty());
    Time::setTimeScale(1.0f);
    Runtime::Frame();
    EXPECT_EQ(m_trace, (Trace{"scaled@12"}));
}

// One wait started before the first frame, at 0.25 s a frame: the frame in which the routine goes on.
struct TimedWaitCase {
    // Becomes part of the test name, so it must be unique and made of letters and digits.
    const char* label;
    WaitInstruction (*wait)();
    float timeScale;
    int resumeFrame;
};

void PrintTo(const TimedWaitCase& c, std::ostream* os) { *os << c.label; }

// Scaled waits advance by 0.25 s times the time scale: half a second takes 2 frames at scale 1 and
// 4 at scale 0.5 (0.125 s each). Realtime waits take 2 frames at scales 0, 1 and 2 alike.
const TimedWaitCase kTimedWaits[] = {
    {"NextFrame", [] { return NextFrame(); }, 1.0f, 1},
    {"ZeroSecondsStillWaitsAFrame", [] { return WaitForSeconds(0.0f); }, 1.0f, 1},
    {"HalfSecond", [] { return WaitForSeconds(0.5f); }, 1.0f, 2},
    {"HalfSecondAtHalfSpeed", [] { return WaitForSeconds(0.5f); }, 0.5f, 4},
    {"RealtimeHalfSecond", [] { return WaitForSecondsRealtime(0.5f); }, 1.0f, 2},
    {"RealtimeHalfSecondWhilePaused", [] { return WaitForSecondsRealtime(0.5f); }, 0.0f, 2},
    {"RealtimeHalfSecondAtDoubleSpeed", [] { return WaitForSecondsRealtime(0.5f); }, 2.0f, 2},
};

class TimedWaitTest : public RoutineTest, public ::testing::WithParamInterface<TimedWaitCase> {};

TEST_P(TimedWaitTest, ResumesInTheExpectedFrame) {
    Time::setTimeScale(GetParam().timeScale);
    // Stays -1 if the routine never resumes, which matches no case. The six frames run below reach
    // past the latest expected one, 4.
    int resumedAt = -1;
    auto co = [&]() -> Routine {
        co_await GetParam().wait();
        resumedAt = Time::frameCount();
    };
    m_host->StartRoutine(co());
    Runtime::RunFrames(6);
    EXPECT_EQ(resumedAt, GetParam().resumeFrame);
}

INSTANTIATE_TEST_SUITE_P(Waits, TimedWaitTest, ::testing::ValuesIn(kTimedWaits),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(RoutineTest, EndOfFrameWaitResumesInTheSameFrame) {
    auto co = [&]() -> Routine {
        co_await WaitForEndOfFrame();
        Note("end");
        co_await WaitForEndOfFrame();
        Note("end again");
    };
    Runtime::AddHook(FramePhase::Update, [&] {
        // The frame check keeps frame 2 from starting a second routine. The second wait begins
        // during frame 1's end-of-frame step and must hold until the end of frame 2, not be met in
        // the same pass.
        if (Time::frameCount() == 1) m_host->StartRoutine(co());
    });
    Runtime::RunFrames(2);
    EXPECT_EQ(m_trace, (Trace{"end@1", "end again@2"}));
}

TEST_F(RoutineTest, StoppedByHandle) {
    bool released = false;
    RoutineHandle handle = m_host->StartRoutine(TickForever("tick", &released));
    Runtime::Frame();
    m_host->StopRoutine(handle);
    EXPECT_FALSE(handle.IsRunning());
    // No frame has run since the stop, so StopRoutine itself must have destroyed the coroutine
    // frame.
    EXPECT_TRUE(released);
    Runtime::RunFrames(2);
    EXPECT_EQ(m_trace, (Trace{"tick@1"}));
}

TEST_F(RoutineTest, StoppingOneRoutineLeavesTheOthers) {
    RoutineHandle a = m_host->StartRoutine(TickForever("a"));
    RoutineHandle b = m_host->StartRoutine(TickForever("b"));
    m_host->StopRoutine(a);
    Runtime::Frame();
    EXPECT_EQ(m_trace, (Trace{"b@1"}));
    EXPECT_TRUE(b.IsRunning());
    m_host->StopAllRoutines();
    EXPECT_FALSE(b.IsRunning());
}

TEST_F(RoutineTest, StopsWhenTheOwnerIsDestroyed) {
    bool released = false;
    RoutineHandle handle = m_host->StartRoutine(TickForever("tick", &released));
    // Destroy is deferred: the object lives through the coming frame, and its routine is gone once
    // that frame has ended.
    Destroy(m_object);
    Runtime::Frame();  // still ticks in the frame of the destroy
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(released);
    Runtime::Frame();
    EXPECT_EQ(m_trace, (Trace{"tick@1"}));
}

TEST_F(RoutineTest, StopsWhenTheOwnersObjectOrAParentIsDeactivated) {
    GameObject* child = GameObject::Create("child", &m_object->transform());
    Host* childHost = child->AddComponent<Host>();
    RoutineHandle own = m_host->StartRoutine(TickForever("own"));
    RoutineHandle childs = childHost->StartRoutine(TickForever("child"));
    // Stops both routines within the call, the child's through its parent. Switching the object on
    // again does not bring them back, so the trace stays empty.
    m_object->SetActive(false);
    EXPECT_FALSE(own.IsRunning());
    EXPECT_FALSE(childs.IsRunning());
    m_object->SetActive(true);
    Runtime::Frame();
    EXPECT_TRUE(m_trace.empty());
}

TEST_F(RoutineTest, DisablingTheComponentAloneDoesNotStopIt) {
    auto co = [&]() -> Routine {
        co_await NextFrame();
        Note("tick");
    };
    m_host->StartRoutine(co());
    // Unlike switching the object off, this leaves the component's routines running.
    m_host->setEnabled(false);
    Runtime::Frame();
    EXPECT_EQ(m_trace, (Trace{"tick@1"}));
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    LogCapture log;
    m_object->SetActive(false);
    auto co = [&]() -> Routine {
        Note("ran");
        co_return;
    };
    RoutineHandle handle = m_host->StartRoutine(co());
    // A refused start gives back an empty handle, and the body is not entered at all.
    EXPECT_FALSE(handle);
    EXPECT_TRUE(m_trace.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Coroutine couldn't be started because the game object 'host' is inactive!"));
}

// A routine that ends its own life in the middle of a step goes no further than its next wait,
// even a wait that is already met.
enum class SelfEnd { StopHandle, StopAll, Deactivate, DestroyImmediate };

class RoutineSelfEndTest : public RoutineTest, public ::testing::WithParamInterface<SelfEnd> {};

TEST_P(RoutineSelfEndTest, StopsAtItsNextWait) {
    // Captured by reference, because the routine needs its own handle and that is assigned only
    // once StartRoutine returns.
    RoutineHandle handle;
    bool released = false;
    auto nested = [&]() -> Routine {
        Note("nested ran");
        co_return;
    };
    auto co = [&]() -> Routine {
        FrameGuard guard{&released};
        // This wait lets StartRoutine return and fill `handle`; without it the StopHandle case
        // would run with an empty one.
        co_await NextFrame();
        switch (GetParam()) {
            case SelfEnd::StopHandle: m_host->StopRoutine(handle); break;
            case SelfEnd::StopAll: m_host->StopAllRoutines(); break;
            case SelfEnd::Deactivate: m_object->SetActive(false); break;
            case SelfEnd::DestroyImmediate: DestroyImmediate(m_object); break;
        }
        // A running coroutine cannot be cut off in mid-step, so this note is still written after
        // the stop.
        Note("rest of step");
        co_await WaitUntil([] { return true; });
        Note("after met wait");
        co_await nested();
        Note("after nested");
    };
    handle = m_host->StartRoutine(co());
    Runtime::RunFrames(2);
    EXPECT_EQ(m_trace, (Trace{"rest of step@1"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(released);
    EXPECT_EQ(Routines::RunningCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, RoutineSelfEndTest,
                         ::testing::Values(SelfEnd::StopHandle, SelfEnd::StopAll, SelfEnd::Deactivate,
                                           SelfEnd::DestroyImmediate));

TEST_F(RoutineTest, NestedRoutineThatStopsItsOwnerDoesNotHandBackToItsCaller) {
    auto inner = [&]() -> Routine {
        co_await NextFrame();
        // inner then ends without meeting another wait, so the stop must also take effect where a
        // nested routine hands control back to its caller.
        m_object->SetActive(false);
        Note("inner ends");
    };
    auto outer = [&]() -> Routine {
        co_await inner();
        Note("outer goes on");
    };
    m_host->StartRoutine(outer());
    Runtime::RunFrames(2);
    EXPECT_EQ(m_trace, (Trace{"inner ends@1"}));
}

TEST_F(RoutineTest, FailingRoutineIsLoggedAndItsCallerStops) {
    LogCapture log;
    auto inner = [&]() -> Routine {
        co_await NextFrame();
        // Thrown after a wait, so it surfaces while a frame is stepped, not in StartRoutine.
        // RunFrames must still return normally.
        throw std::runtime_error("broken");
    };
    auto outer = [&]() -> Routine {
        co_await inner();
        Note("outer goes on");
    };
    RoutineHandle handle = m_host->StartRoutine(outer());
    Runtime::RunFrames(2);
    EXPECT_TRUE(m_trace.empty());
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "Routine failed: broken"));
}

TEST_F(RoutineTest, RoutineStartedFromARoutineRunsAtOnceAndWaitsForItsOwnFrames) {
    auto child = [&]() -> Routine {
        Note("child first");
        co_await NextFrame();
        Note("child second");
    };
    auto parent = [&]() -> Routine {
        co_await NextFrame();
        // The child runs to its first wait inside this call, so its note comes before the
        // parent's. Its NextFrame holds until frame 2 although it was started in the middle of
        // frame 1's step.
        m_host->StartRoutine(child());
        Note("parent goes on");
    };
    m_host->StartRoutine(parent());
    Runtime::RunFrames(2);
    EXPECT_EQ(m_trace, (Trace{"child first@1", "parent goes on@1", "child second@2"}));
}

TEST_F(RoutineTest, RoutineWithoutOwnerRunsUntilStopped) {
    RoutineHandle handle = Routines::Start(nullptr, TickForever("tick"));
    Runtime::RunFrames(2);
    // With no owner whose end could stop it, the routine is stopped by handle; the third frame
    // then adds no tick.
    Routines::Stop(handle);
    Runtime::Frame();
    EXPECT_EQ(m_trace, (Trace{"tick@1", "tick@2"}));
}

}  // namespace
