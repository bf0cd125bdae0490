#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/Input.h"
#include "engine/kernel/Routine.h"
#include "engine/kernel/World.h"
#include "tests/engine/EngineFixture.h"

using namespace Engine;
using namespace EngineTests;

namespace {

// One fixed step a frame, so that every hook shows up once.
class FrameLoopTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Runtime::SetManualDelta(1.0f / 60.0f);
    }
};

TEST_F(FrameLoopTest, HooksRunInLifecycleOrder) {
    Trace& trace = m_trace;
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Tracer>(&trace, "a");
    EXPECT_EQ(trace, (Trace{"a.Awake", "a.OnEnable"}));

    Runtime::Frame();
    EXPECT_EQ(trace, (Trace{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    trace.clear();
    go->SetActive(false);
    Runtime::Frame();
    go->SetActive(true);
    Destroy(go);
    EXPECT_EQ(trace, (Trace{"a.OnDisable", "a.OnEnable"}));
    Runtime::Frame();
    EXPECT_EQ(trace, (Trace{"a.OnDisable", "a.OnEnable", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable",
                            "a.OnDestroy"}));
}

// Records the order of everything that happens inside one frame.
class PhaseProbe : public Component {
public:
    explicit PhaseProbe(Trace* trace) : m_trace(trace) {}
    Trace* m_trace;

protected:
    void Start() override {
        StartRoutine(NextFrameCo());
        StartRoutine(EndOfFrameCo());
        StartRoutine(SecondsCo());
        StartRoutine(FixedCo());
    }
    void FixedUpdate() override { m_trace->push_back("FixedUpdate"); }
    void Update() override { m_trace->push_back("Update"); }
    void LateUpdate() override { m_trace->push_back("LateUpdate"); }

private:
    Routine NextFrameCo() {
        co_await NextFrame();
        m_trace->push_back("routine next frame");
    }
    Routine SecondsCo() {
        co_await WaitForSeconds(0.01f);
        m_trace->push_back("routine seconds");
    }
    Routine EndOfFrameCo() {
        co_await NextFrame();
        co_await WaitForEndOfFrame();
        m_trace->push_back("routine end of frame");
    }
    Routine FixedCo() {
        co_await NextFrame();
        co_await WaitForFixedUpdate();
        m_trace->push_back("routine fixed");
    }
};

TEST_F(FrameLoopTest, PhasesRunInFrameOrder) {
    Runtime::SetManualDelta(1.0f / 30.0f);  // two fixed steps a frame
    Trace& trace = m_trace;
    for (auto phase : {FramePhase::Input, FramePhase::FixedStep, FramePhase::Update, FramePhase::LateUpdate,
                       FramePhase::EndOfFrame}) {
        Runtime::AddHook(phase, [&trace, phase] {
            static const char* names[] = {"hook input", "hook fixed", "hook update", "hook late", "hook end"};
            trace.push_back(names[static_cast<int>(phase)]);
        });
    }
    GameObject::Create("probe")->AddComponent<PhaseProbe>(&trace);
    Runtime::Frame();
    trace.clear();
    Runtime::Frame();
    EXPECT_EQ(trace, (Trace{"hook input", "FixedUpdate", "hook fixed", "FixedUpdate", "hook fixed", "Update",
                            "hook update", "routine next frame", "routine seconds", "LateUpdate", "hook late",
                            "routine end of frame", "hook end"}));
    trace.clear();
    Runtime::Frame();
    EXPECT_EQ(trace, (Trace{"hook input", "FixedUpdate", "hook fixed", "routine fixed", "FixedUpdate", "hook fixed",
                            "Update", "hook update", "LateUpdate", "hook late", "hook end"}));
}

TEST_F(FrameLoopTest, InjectedInputReachesTheNextFrame) {
    Input::InjectPointerDown({10, 20});
    EXPECT_FALSE(Input::GetMouseButtonDown());
    Runtime::Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_TRUE(Input::GetMouseButton());
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));
    Runtime::Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown());
    EXPECT_TRUE(Input::GetMouseButton());
}

// Adds a component to its own object from a hook.
class Spawner : public Tracer {
public:
    Spawner(Trace* trace, std::string tag, bool inAwake) : Tracer(trace, std::move(tag)), m_inAwake(inAwake) {}
    bool m_inAwake;

protected:
    void Awake() override {
        Tracer::Awake();
        if (m_inAwake) gameObject()->AddComponent<Tracer>(m_trace, "child");
    }
    void Update() override {
        Tracer::Update();
        if (!m_inAwake && !m_spawned) {
            m_spawned = true;
            gameObject()->AddComponent<Tracer>(m_trace, "child");
        }
    }

private:
    bool m_spawned = false;
};

TEST_F(FrameLoopTest, ComponentAddedDuringAwakeIsAwokenAtOnceAndStartsBeforeItsFirstUpdate) {
    Trace& trace = m_trace;
    GameObject::Create("a")->AddComponent<Spawner>(&trace, "a", true);
    EXPECT_EQ(trace, (Trace{"a.Awake", "child.Awake", "child.OnEnable", "a.OnEnable"}));
    trace.clear();
    Runtime::Frame();
    // The added component went live first, so it runs first.
    EXPECT_EQ(trace, (Trace{"child.Start", "a.Start", "child.FixedUpdate", "a.FixedUpdate", "child.Update",
                            "a.Update", "child.LateUpdate", "a.LateUpdate"}));
}

TEST_F(FrameLoopTest, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    Runtime::SetManualDelta(0.01f);  // no fixed step in the first frame
    Trace& trace = m_trace;
    GameObject::Create("a")->AddComponent<Spawner>(&trace, "a", false);
    trace.clear();
    Runtime::Frame();
    EXPECT_EQ(trace, (Trace{"a.Start", "a.Update", "child.Awake", "child.OnEnable", "a.LateUpdate"}));
    trace.clear();
    Runtime::Frame();
    EXPECT_EQ(trace, (Trace{"child.Start", "a.FixedUpdate", "child.FixedUpdate", "a.Update", "child.Update",
                            "a.LateUpdate", "child.LateUpdate"}));
}

// Destroys another object at once from its Start.
class StartKiller : public Tracer {
public:
    StartKiller(Trace* trace, GameObject* target) : Tracer(trace, "k"), m_target(target) {}
    GameObject* m_target;

protected:
    void Start() override {
        Tracer::Start();
        DestroyImmediate(m_target);
    }
};

TEST_F(FrameLoopTest, EachComponentStartsOnceInQueueOrderAndWhatWentAwayFirstNeverStarts) {
    Trace& trace = m_trace;
    GameObject::Create("a")->AddComponent<Tracer>(&trace, "a");
    auto* b = GameObject::Create("b")->AddComponent<Tracer>(&trace, "b");
    GameObject* gone = GameObject::Create("gone");
    gone->AddComponent<Tracer>(&trace, "gone")->setEnabled(false);
    gone->GetComponent<Tracer>()->setEnabled(true);
    GameObject* victim = GameObject::Create("victim");
    GameObject::Create("k")->AddComponent<StartKiller>(&trace, victim);
    victim->AddComponent<Tracer>(&trace, "v");
    // Switched off and on again before its first frame, b is queued again but starts once, in its first place.
    b->setEnabled(false);
    b->setEnabled(true);
    b->gameObject()->SetActive(false);
    b->gameObject()->SetActive(true);
    DestroyImmediate(gone);
    // Likely made where the one gone was: it must start in its own place, last.
    GameObject::Create("late")->AddComponent<Tracer>(&trace, "late");
    trace.clear();
    Runtime::SetManualDelta(0.01f);  // no fixed step
    Runtime::Frame();
    // Updates follow the order of going live, in which b came last.
    EXPECT_EQ(trace, (Trace{"a.Start", "b.Start", "k.Start", "v.OnDisable", "v.OnDestroy", "late.Start", "a.Update",
                            "k.Update", "b.Update", "late.Update", "a.LateUpdate", "k.LateUpdate", "b.LateUpdate",
                            "late.LateUpdate"}));
}

TEST_F(FrameLoopTest, ComponentOnInactiveObjectWaitsForActivation) {
    Trace& trace = m_trace;
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Tracer>(&trace, "a");
    Runtime::RunFrames(2);
    EXPECT_TRUE(trace.empty());
    go->SetActive(true);
    Runtime::Frame();
    EXPECT_EQ(trace, (Trace{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(FrameLoopTest, DisabledComponentIsAwokenButNotStartedUntilEnabled) {
    Trace& trace = m_trace;
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    auto* tracer = go->AddComponent<Tracer>(&trace, "a");
    tracer->setEnabled(false);
    go->SetActive(true);
    Runtime::Frame();
    EXPECT_EQ(trace, (Trace{"a.Awake"}));
    tracer->setEnabled(true);
    Runtime::Frame();
    EXPECT_EQ(trace, (Trace{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// Destroys another object from its update.
class Destroyer : public Component {
public:
    explicit Destroyer(GameObject* target) : m_target(target) {}
    Ref<GameObject> m_target;
    bool m_sawTargetInLateUpdate = false;

protected:
    void Update() override { Destroy(m_target.get()); }
    void LateUpdate() override { m_sawTargetInLateUpdate = static_cast<bool>(m_target); }
};

TEST_F(FrameLoopTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    Trace& trace = m_trace;
    GameObject* victim = GameObject::Create("victim");
    victim->AddComponent<Tracer>(&trace, "v");
    GameObject* child = GameObject::Create("child", &victim->transform());
    child->AddComponent<Tracer>(&trace, "c");
    auto* destroyer = GameObject::Create("d")->AddComponent<Destroyer>(victim);
    Ref<GameObject> childRef(child);
    trace.clear();

    Runtime::Frame();
    EXPECT_TRUE(destroyer->m_sawTargetInLateUpdate);
    EXPECT_FALSE(destroyer->m_target);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(trace, (Trace{"v.Start", "c.Start", "v.FixedUpdate", "c.FixedUpdate", "v.Update", "c.Update",
                            "v.LateUpdate", "c.LateUpdate", "v.OnDisable", "c.OnDisable", "v.OnDestroy",
                            "c.OnDestroy"}));
}

TEST_F(FrameLoopTest, DelayedDestroyWaitsForGameTime) {
    Runtime::SetManualDelta(kFrame);
    GameObject* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    Runtime::Frame();
    EXPECT_TRUE(ref);
    Runtime::Frame();
    EXPECT_FALSE(ref);
}

TEST_F(FrameLoopTest, DestroyedComponentLeavesItsObject) {
    Trace& trace = m_trace;
    GameObject* go = GameObject::Create("a");
    auto* tracer = go->AddComponent<Tracer>(&trace, "a");
    Runtime::Frame();
    trace.clear();
    Destroy(tracer);
    EXPECT_EQ(go->GetComponent<Tracer>(), tracer);
    Runtime::Frame();
    EXPECT_EQ(go->GetComponent<Tracer>(), nullptr);
    EXPECT_EQ(trace, (Trace{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(FrameLoopTest, ClocksFollowTheTimeScale) {
    Runtime::SetManualDelta(kFrame);
    Runtime::RunFrames(2);
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_FLOAT_EQ(Time::time(), 0.5f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), kFrame);

    Time::setTimeScale(0.0f);
    Runtime::RunFrames(2);
    EXPECT_FLOAT_EQ(Time::time(), 0.5f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kFrame);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f);

    Time::setTimeScale(2.0f);
    Runtime::Frame();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f);
}

// Counts its fixed steps.
class FixedCounter : public Component {
public:
    int m_steps = 0;
    float m_fixedDelta = 0.0f;

protected:
    void FixedUpdate() override {
        ++m_steps;
        m_fixedDelta = Time::deltaTime();
    }
};

TEST_F(FrameLoopTest, FixedStepsFollowScaledTime) {
    Runtime::SetManualDelta(kFrame);
    auto* counter = GameObject::Create("a")->AddComponent<FixedCounter>();
    Runtime::Frame();  // 0.25 s is 15 steps of 1/60 s
    EXPECT_EQ(counter->m_steps, 15);
    EXPECT_FLOAT_EQ(counter->m_fixedDelta, 1.0f / 60.0f);
    Time::setTimeScale(0.0f);
    Runtime::RunFrames(3);
    EXPECT_EQ(counter->m_steps, 15);
}

TEST_F(FrameLoopTest, LongFrameCapsGameTimeButNotUnscaledTime) {
    Runtime::SetManualDelta(10.0f);
    auto* counter = GameObject::Create("a")->AddComponent<FixedCounter>();
    Runtime::Frame();
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 10.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_EQ(counter->m_steps, 20);
}

TEST_F(FrameLoopTest, RunUntilStopsWhenDoneOrOutOfFrames) {
    Runtime::SetManualDelta(kFrame);
    EXPECT_TRUE(Runtime::RunUntil([] { return Time::frameCount() >= 3; }));
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_FALSE(Runtime::RunUntil([] { return false; }, 5));
    EXPECT_EQ(Time::frameCount(), 8);
}

TEST_F(FrameLoopTest, DrawingRunsBetweenLateUpdateAndEndOfFrame) {
    Runtime::Shutdown();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    RuntimeOptions windowed;
    windowed.headless = false;
    windowed.manualDelta = kFrame;
    if (!Runtime::Init(windowed) || !Display::IsWindowed()) GTEST_SKIP() << "no window on this machine";
    Trace& trace = m_trace;
    Runtime::AddHook(FramePhase::LateUpdate, [&] { trace.push_back("late"); });
    Runtime::AddHook(FramePhase::EndOfFrame, [&] { trace.push_back("end"); });
    const ScopedDrawHook late(10, [&](SDL_Renderer*) { trace.push_back("draw 10"); });
    const ScopedDrawHook early(-5, [&](SDL_Renderer*) { trace.push_back("draw -5"); });
    Runtime::Frame();
    EXPECT_EQ(trace, (Trace{"late", "draw -5", "draw 10", "end"}));
}

}  // namespace

namespace {

// Updates only, recording its tag.
class UpdateOnly : public Component {
public:
    UpdateOnly(Trace* trace, std::string tag) : m_trace(trace), m_tag(std::move(tag)) {}

protected:
    void Update() override { m_trace->push_back(m_tag); }
    void OnApplicationPause(bool paused) override { m_trace->push_back((paused ? "pause " : "resume ") + m_tag); }

private:
    Trace* m_trace;
    std::string m_tag;
};

// No per-frame hook at all.
class Still : public Component {};

TEST_F(FrameLoopTest, ComponentsWithoutAPhaseHookLeaveItsListAndTheOthersKeepTheirOrder) {
    Trace& trace = m_trace;
    const int before[3] = {World::PhaseCount(0), World::PhaseCount(1), World::PhaseCount(2)};
    GameObject* a = GameObject::Create("a");
    a->AddComponent<UpdateOnly>(&trace, "a");
    for (int i = 0; i < 50; ++i) GameObject::Create("still")->AddComponent<Still>();
    GameObject* b = GameObject::Create("b");
    b->AddComponent<UpdateOnly>(&trace, "b");
    b->AddComponent<Still>();
    Runtime::Frame();
    EXPECT_EQ(trace, (Trace{"a", "b"}));
    // Only the two updaters stay, and only in the update list.
    EXPECT_EQ(World::PhaseCount(0), before[0]);
    EXPECT_EQ(World::PhaseCount(1), before[1] + 2);
    EXPECT_EQ(World::PhaseCount(2), before[2]);
    // Disabled and enabled again, a component keeps to the phases it has hooks for.
    a->SetActive(false);
    a->SetActive(true);
    Runtime::Frame();
    EXPECT_EQ(trace, (Trace{"a", "b", "b", "a"}));
    EXPECT_EQ(World::PhaseCount(1), before[1] + 2);
    Destroy(b);  // at the end of the frame
    Runtime::RunFrames(2);
    EXPECT_EQ(trace, (Trace{"a", "b", "b", "a", "b", "a", "a"}));
    EXPECT_EQ(World::PhaseCount(1), before[1] + 1);
}

// A pool's way with the loop: many objects switched off in one frame (a few, or most of them), some switched
// on again, some destroyed, over many frames. Each frame must update exactly the live ones, each once, in the
// order they last went live, however the lists keep their holes.
TEST_F(FrameLoopTest, UpdatesFollowTheOrderOfGoingLiveThroughManySwitchesOffAndOn) {
    Trace& trace = m_trace;
    std::vector<GameObject*> objects;
    std::vector<std::string> live;  // the model: tags in the order they went live
    for (int i = 0; i < 200; ++i) {
        objects.push_back(GameObject::Create("o" + std::to_string(i)));
        objects.back()->AddComponent<UpdateOnly>(&trace, objects.back()->name());
        live.push_back(objects.back()->name());
    }
    uint32_t seed = 5;
    auto next = [&seed](size_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<size_t>((seed >> 8) % n);
    };
    const int base = World::PhaseCount(1) - static_cast<int>(live.size());
    for (int frame = 0; frame < 60; ++frame) {
        // Every tenth frame switches most objects off at once, the others a few.
        const size_t switches = frame % 10 == 9 ? 170 : 1 + next(20);
        for (size_t k = 0; k < switches; ++k) {
            GameObject* object = objects[next(objects.size())];
            if (object == nullptr) continue;
            const bool on = !object->activeSelf();
            object->SetActive(on);
            std::erase(live, object->name());
            if (on) live.push_back(object->name());
        }
        std::string dying;
        if (frame % 7 == 3) {  // one destroyed: it still updates in this frame and is gone at its end
            const size_t at = next(objects.size());
            if (objects[at] != nullptr) {
                dying = objects[at]->name();
                Destroy(objects[at]);
                objects[at] = nullptr;
            }
        }
        trace.clear();
        Runtime::Frame();
        ASSERT_EQ(trace, live) << "frame " << frame;
        std::erase(live, dying);
    }
    EXPECT_EQ(World::PhaseCount(1), base + static_cast<int>(live.size()));
}

// The list of live components closes its holes between passes: whoever stands behind a hole moves up, and
// must still leave the list from its new place, and a broadcast must still reach each live one once, in the
// order it went live.
TEST_F(FrameLoopTest, ABroadcastReachesTheLiveComponentsInOrderAfterTheListClosesItsHoles) {
    Trace& trace = m_trace;
    const int base = World::LiveCount();
    std::vector<GameObject*> objects;
    for (int i = 0; i < 40; ++i) {
        objects.push_back(GameObject::Create("o" + std::to_string(i)));
        objects.back()->AddComponent<UpdateOnly>(&trace, objects.back()->name());
    }
    auto expectPause = [&](const std::vector<int>& live) {
        Trace expected;
        for (int i : live) expected.push_back("pause o" + std::to_string(i));
        trace.clear();
        World::BroadcastPause(true);
        EXPECT_EQ(trace, expected);
        EXPECT_EQ(World::LiveCount(), base + static_cast<int>(live.size()));
    };
    // Most go off at once (more holes than members: the next pass closes them), two come back.
    for (int i = 0; i < 30; ++i) objects[static_cast<size_t>(i)]->SetActive(false);
    objects[3]->SetActive(true);
    objects[1]->SetActive(true);
    expectPause({30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 3, 1});
    // Those that moved up leave from where they stand now; one switched on again joins at the end.
    objects[35]->SetActive(false);
    objects[39]->SetActive(false);
    objects[3]->SetActive(false);
    objects[35]->SetActive(true);
    expectPause({30, 31, 32, 33, 34, 36, 37, 38, 1, 35});
    DestroyImmediate(objects[31]);
    expectPause({30, 32, 33, 34, 36, 37, 38, 1, 35});
}

// Switch hooks on the derived class only; the classes around it have none, and the loop stops calling
// those once it has found them empty.
class Quiet : public Component {};
class Loud : public Quiet {
public:
    explicit Loud(Trace* trace) : m_trace(trace) {}

protected:
    void OnEnable() override { m_trace->push_back("on"); }
    void OnDisable() override { m_trace->push_back("off"); }

private:
    Trace* m_trace;
};

TEST_F(FrameLoopTest, EverySwitchReachesTheClassesWithTheirOwnEnableAndDisable) {
    Trace& trace = m_trace;
    GameObject* object = GameObject::Create("o");
    object->AddComponent<Quiet>();
    Loud* loud = object->AddComponent<Loud>(&trace);
    object->AddComponent<Quiet>();
    for (int i = 0; i < 3; ++i) {
        object->SetActive(false);
        object->SetActive(true);
    }
    loud->setEnabled(false);
    loud->setEnabled(true);
    Destroy(loud);
    Runtime::Frame();
    EXPECT_EQ(trace, (Trace{"on", "off", "on", "off", "on", "off", "on", "off", "on", "off"}));
}

// Start as a class's only hook: its own, inherited from its base, or public; and an Update without a Start.
class StartsOnly : public Component {
public:
    StartsOnly(Trace* trace, std::string tag) : m_trace(trace), m_tag(std::move(tag)) {}

protected:
    void Start() override { m_trace->push_back(m_tag + ".Start"); }

private:
    Trace* m_trace;
    std::string m_tag;
};
class InheritsStart : public StartsOnly {
public:
    using StartsOnly::StartsOnly;
};
class PublicStart : public Component {
public:
    explicit PublicStart(Trace* trace) : m_trace(trace) {}
    void Start() override { m_trace->push_back("p.Start"); }

private:
    Trace* m_trace;
};
class UpdatesOnly : public Component {
public:
    explicit UpdatesOnly(Trace* trace) : m_trace(trace) {}

protected:
    void Update() override { m_trace->push_back("u.Update"); }

private:
    Trace* m_trace;
};
// Switches its target on in its first Update.
class Switcher : public Component {
public:
    explicit Switcher(GameObject* target) : m_target(target) {}

protected:
    void Update() override {
        if (m_target != nullptr) m_target->SetActive(true);
        m_target = nullptr;
    }

private:
    GameObject* m_target;
};

TEST_F(FrameLoopTest, ComponentsWithAStartOrAnUpdateSwitchedOnMidFrameStartInTheNextFramesStartPass) {
    Runtime::SetManualDelta(0.01f);  // no fixed step in the first frame
    Trace& trace = m_trace;
    GameObject* host = GameObject::Create("host");
    host->SetActive(false);
    // Components with nothing of their own to start stand between them.
    host->AddComponent<Quiet>();
    host->AddComponent<StartsOnly>(&trace, "s");
    host->AddComponent<Quiet>();
    host->AddComponent<InheritsStart>(&trace, "i");
    host->AddComponent<PublicStart>(&trace);
    host->AddComponent<Quiet>();
    host->AddComponent<UpdatesOnly>(&trace);
    GameObject::Create("switch")->AddComponent<Switcher>(host);
    Runtime::Frame();
    // Switched on during the update pass: none has started, so the Update waits too.
    EXPECT_EQ(trace, Trace{});
    Runtime::Frame();
    EXPECT_EQ(trace, (Trace{"s.Start", "i.Start", "p.Start", "u.Update"}));
    trace.clear();
    host->SetActive(false);
    host->SetActive(true);
    Runtime::Frame();
    EXPECT_EQ(trace, Trace{"u.Update"});
}

}  // namespace
