// Hex grid conversions and neighbour look-ups, which run many times per shot; none of them may allocate.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

#include "board/HexGrid.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// The counting allocator below pairs malloc with free, which the compiler cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Morvu::BubbleGameNS::BubblePattern;
using Morvu::BubbleGameNS::HexGrid;
using Engine::Vector2Int;

// Board cells one unit wide, as the game lays them out.
const HexGrid kGrid(HexGrid::CellWidthToCellHeight(1.0f) * 0.5f);

constexpr int kPointCount = 1024;

std::array<Vector2Int, kPointCount> MakePoints() {
    std::array<Vector2Int, kPointCount> points{};
    for (int i = 0; i < kPointCount; ++i) points[i] = {(i * 7) % 21 - 10, (i * 13) % 64 - 20};
    return points;
}
const std::array<Vector2Int, kPointCount> kPoints = MakePoints();

// Reports the allocations made while the benchmark loop ran, per iteration.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state) : m_state(state), m_start(g_allocations.load()) {}
    ~AllocationCounter() {
        const long made = g_allocations.load() - m_start;
        m_state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(made) /
                                                             static_cast<double>(std::max<int64_t>(1, m_state.iterations())));
    }

private:
    benchmark::State& m_state;
    long m_start;
};

void BM_OffsetToWorld(benchmark::State& state) {
    int i = 0;
    AllocationCounter counter(state);
    for (auto _ : state) {
        const Engine::Vector3 position = kGrid.CubeToPixel(HexGrid::OffsetPointToCubePoint(kPoints[i]));
        benchmark::DoNotOptimize(position);
        i = (i + 1) & (kPointCount - 1);
    }
}
BENCHMARK(BM_OffsetToWorld);

void BM_WorldToOffset(benchmark::State& state) {
    std::array<Engine::Vector2, kPointCount> positions{};
    for (int k = 0; k < kPointCount; ++k)
        positions[k] = Engine::Vector2(kGrid.CubeToPixel(HexGrid::OffsetPointToCubePoint(kPoints[k]))) +
                       Engine::Vector2{0.13f * ((k % 5) - 2), 0.11f * ((k % 3) - 1)};
    int i = 0;
    AllocationCounter counter(state);
    for (auto _ : state) {
        const Vector2Int offset = HexGrid::CubePointToOffsetPoint(kGrid.PixelToCube(positions[i]));
        benchmark::DoNotOptimize(offset);
        i = (i + 1) & (kPointCount - 1);
    }
}
BENCHMARK(BM_WorldToOffset);

// Looks up the neighbours of a bubble (six for One, ten for Flat3 in its three rotations) and visits each.
void BM_NeighbourLookup(benchmark::State& state) {
    const auto pattern = static_cast<BubblePattern::Type>(state.range(0));
    int i = 0;
    AllocationCounter counter(state);
    for (auto _ : state) {
        const Vector2Int cell = kPoints[i];
        int sum = 0;
        for (const Vector2Int step : HexGrid::GetNeighbourOffsetPoints(cell, pattern, i % 3)) {
            const Vector2Int neighbour = cell + step;
            sum += neighbour.x * 31 + neighbour.y;
        }
        benchmark::DoNotOptimize(sum);
        i = (i + 1) & (kPointCount - 1);
    }
}
BENCHMARK(BM_NeighbourLookup)
    ->ArgName("pattern")
    ->Arg(static_cast<int>(BubblePattern::Type::One))
    ->Arg(static_cast<int>(BubblePattern::Type::Flat3));

}  // namespace
