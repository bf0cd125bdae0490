// One frame of the loop with 10,000 live components and 1,000 running routines.
#include <benchmark/benchmark.h>

#include "engine/kernel/Component.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Routine.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/World.h"

namespace {

// Nine Tickers and one RoutineHost fill each object, so 1,000 x 10 gives the 10,000 live
// components that BM_KernelFrame checks for.
constexpr int kObjects = 1000;
constexpr int kComponentsPerObject = 10;
constexpr int kRoutines = 1000;

/// A component with per-frame work in every update hook, as game components have.
class Ticker : public Engine::Component {
public:
    int m_ticks = 0;
    float m_phase = 0.0f;

protected:
    // LateUpdate's decay keeps this sum bounded: with one fixed step per frame it nears 49.5,
    // since (49.5 + 0.5) x 0.99 = 49.5.
    void FixedUpdate() override { m_phase += 0.5f; }
    void Update() override { ++m_ticks; }
    void LateUpdate() override { m_phase *= 0.99f; }
};

/// Runs routines with the mix of waits game code uses: next frame, timed, a condition, a nested routine.
class RoutineHost : public Engine::Component {
public:
    int m_counter = 0;

    Engine::Routine Step() {
        ++m_counter;
        co_await Engine::NextFrame();
    }
    // The loop never returns, so the number of running routines holds steady while frames are
    // timed. A routine keeps its kind for life: kinds 0 to 999 give 250 routines to each wait.
    Engine::Routine Loop(int kind) {
        while (true) {
            switch (kind % 4) {
                case 0: co_await Engine::NextFrame(); break;
                case 1: co_await Engine::WaitForSeconds(0.05f); break;
                // Each test advances the counter, so the condition holds every other time: 0
                // passes, 1 fails, 2 passes. The lambda holds this, so the host must outlive the
                // wait.
                case 2: co_await Engine::WaitUntil([this] { return (m_counter++ & 1) == 0; }); break;
                default: co_await Step(); break;
            }
        }
    }
};

void BM_KernelFrame(benchmark::State& state) {
    Engine::Runtime::Init();
    std::vector<RoutineHost*> hosts;
    for (int i = 0; i < kObjects; ++i) {
        Engine::GameObject* go = Engine::GameObject::Create("object");
        for (int c = 0; c < kComponentsPerObject - 1; ++c) go->AddComponent<Ticker>();
        hosts.push_back(go->AddComponent<RoutineHost>());
    }
    for (int r = 0; r < kRoutines; ++r) hosts[r % hosts.size()]->StartRoutine(hosts[r % hosts.size()]->Loop(r));
    Engine::Runtime::RunFrames(3);
    // SkipWithError does not leave the function: the timed loop then runs no iterations, and
    // Shutdown is still reached.
    if (Engine::World::LiveCount() != kObjects * kComponentsPerObject || Engine::Routines::RunningCount() != kRoutines)
        state.SkipWithError("the scene is not what the benchmark meant to build");
    for (auto _ : state) Engine::Runtime::Frame();
    state.counters["components"] = Engine::World::LiveCount();
    state.counters["routines"] = Engine::Routines::RunningCount();
    Engine::Runtime::Shutdown();
}
BENCHMARK(BM_KernelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
