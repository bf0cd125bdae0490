#pragma once
// The engine's one shared random source. Float draws include both ends, integer draws exclude the top.
#include <cstdint>
#include <random>

namespace Engine {

class Random {
public:
    static void InitState(uint32_t seed);
    /// Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    /// Uniform in [min, max): the top is excluded; returns min when max <= min.
    static int Range(int min, int max);
    /// Uniform in [0, 1], both ends included.
    static float Value();
    static std::mt19937& Generator();
};

/// A random source of its own, for the parts that keep a seeded generator apart from the shared one.
class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 0) : m_engine(seed) {}
    void Seed(uint32_t seed) { m_engine.seed(seed); }
    float Range(float min, float max);
    int Range(int min, int max);
    float Value();
    std::mt19937& Generator() { return m_engine; }

private:
    std::mt19937 m_engine;
};

}  // namespace Engine
