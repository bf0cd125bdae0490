// One frame with 1,000 tweens running at once (moves, turns, paths, punches and sequences).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace Engine;

constexpr int kTweens = 1000;

// Each object carries five tweens (move, turn, path, punch, sequence), so 1000 / 5 = 200 objects
// make up the total; kTweens has to stay a multiple of 5. Move and path share the position, punch
// and sequence the scale: only the load counts here, not the pose.
void MakeMixedTweens() {
    for (int i = 0; i < kTweens / 5; ++i) {
        Transform& t = GameObject::Create("Tweened")->transform();
        Tweens::LocalMove(t, {1, 2, 0}, 0.7f).SetLoops(-1, LoopType::Yoyo);
        Tweens::LocalRotateZ(t, -360.0f, 2.0f, RotateMode::FastBeyond360).SetLoops(-1).SetEase(Ease::Linear);
        Tweens::LocalPath(t, {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}}, 0.9f).SetLoops(-1, LoopType::Yoyo);
        Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.5f).SetLoops(-1);
        Sequence s = Tweens::NewSequence();
        // One pass lasts 0.3 + 0.2 = 0.5 seconds.
        s.Append(Tweens::Scale(t, 2.0f, 0.3f)).AppendInterval(0.2f);
        s.SetLoops(-1, LoopType::Yoyo);
    }
}

void MakeMoves() {
    for (int i = 0; i < kTweens; ++i) {
        Transform& t = GameObject::Create("Tweened")->transform();
        // Durations run from 0.7 to 1.699 seconds, so the moves don't all turn round in the same
        // frame.
        Tweens::LocalMove(t, {1, 2, 0}, 0.7f + 0.001f * i).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
    }
}

template <void (*Make)()>
void BM_TweenFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime::Init();
    Make();
    // Creation and the first two frames stay outside the timed loop.
    Runtime::RunFrames(2);
    for (auto _ : state) Runtime::Frame();
    // Read before Shutdown, while the tweens still exist.
    state.counters["tweens"] = Tweens::ActiveCount();
    Runtime::Shutdown();
}

BENCHMARK(BM_TweenFrame<MakeMixedTweens>)->Name("Frame/1000MixedTweens")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenFrame<MakeMoves>)->Name("Frame/1000Moves")->Unit(benchmark::kMicrosecond);

// The baseline: subtract it from the other two to get the tweens' own cost.
void BM_EmptyFrame(benchmark::State& state) {
    Runtime::Init();
    for (auto _ : state) Runtime::Frame();
    Runtime::Shutdown();
}
BENCHMARK(BM_EmptyFrame)->Name("Frame/NoTweens")->Unit(benchmark::kMicrosecond);

}  // namespace
