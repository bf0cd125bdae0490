// Physics query and simulation costs: the shot trajectory's casts on a full board, and a round of falling bubbles.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace Engine;

namespace {
constexpr int kColumns = 12;
constexpr int kRows = 50;  // 600 bubbles
constexpr float kRadius = 0.5f;

void BuildBoard() {
    auto* board = GameObject::Create("Board");
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            auto* bubble = GameObject::Create("Bubble", &board->transform());
            // Odd rows shift by one radius and rows rise by 0.866, so diagonal neighbours lie
            // sqrt(0.25 + 0.75) = 1 apart and just touch, as those in a row do. Even rows span x =
            // -6 to 5, odd ones -5.5 to 5.5.
            float x = (col - kColumns / 2) * 2 * kRadius + (row % 2) * kRadius;
            bubble->transform().setLocalPosition({x, 10.0f + row * 0.866f * 2 * kRadius, 0});
            bubble->AddComponent<CircleCollider2D>()->setRadius(kRadius);
        }
}

void BM_CircleCastsOnAFullBoard(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime::Init();
    BuildBoard();
    PhysicsScene2D scene = Physics2D::defaultPhysicsScene();
    std::array<RaycastHit2D, 2> hits{};
    int total = 0;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            // Zero is straight up, hence sine for x and cosine for y. The fan runs from -70
            // degrees at i = 0 to +70 at i = 199; that far out a cast is about 27 units aside at y
            // = 10, so the widest ones miss the board.
            float angle = (-70.0f + 140.0f * i / 199.0f) * kDeg2Rad;
            Vector2 dir{std::sin(angle), std::cos(angle)};
            // The trajectory's probe and its full-radius confirmation.
            float radius = (i % 2) ? kRadius : 0.16f * kRadius;
            total += scene.CircleCast({0, 0}, radius, dir, 1000.0f, hits);
        }
    }
    benchmark::DoNotOptimize(total);
    state.counters["casts"] = benchmark::Counter(200.0 * state.iterations(), benchmark::Counter::kIsRate);
    Runtime::Shutdown();
}
BENCHMARK(BM_CircleCastsOnAFullBoard)->Unit(benchmark::kMicrosecond);

void BM_HundredFallingBodiesForOneSecond(benchmark::State& state) {
    Log::SetEcho(false);
    // A run moves the bodies, so each iteration builds a new world, with setup and teardown kept
    // out of the timing.
    for (auto _ : state) {
        state.PauseTiming();
        Runtime::Init();
        auto* floor = GameObject::Create("Floor");
        floor->transform().setPosition({0, -2});
        floor->AddComponent<BoxCollider2D>()->setSize({40, 1});
        for (int i = 0; i < 100; ++i) {
            auto* bubble = GameObject::Create("Falling");
            // Five rows of twenty, 1.1 apart against a diameter of 1, so no two overlap at the
            // start. They span x = -11 to 9.9, within the floor's -20 to 20.
            bubble->transform().setPosition({(i % 20) * 1.1f - 11.0f, 2.0f + (i / 20) * 1.1f, 0});
            bubble->AddComponent<CircleCollider2D>()->setRadius(kRadius);
            auto* body = bubble->AddComponent<Rigidbody2D>();
            body->setCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
            body->setGravityScale(1.7f);
            // Sideways pushes cycle through -2, -1, 0, 1, which drives some neighbours together:
            // bubble 3 gets 1 and bubble 4 gets -2.
            body->AddForce({static_cast<float>(i % 4 - 2), 4.0f}, ForceMode2D::Impulse);
        }
        state.ResumeTiming();
        Runtime::RunFrames(60);
        state.PauseTiming();
        Runtime::Shutdown();
        state.ResumeTiming();
    }
    // The rate is frames per second and kInvert makes it seconds per frame: 10 iterations in 0.06
    // s are 600 frames, or 0.0001 s each.
    state.counters["per_frame_us"] =
        benchmark::Counter(60.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HundredFallingBodiesForOneSecond)->Unit(benchmark::kMillisecond);
}  // namespace
