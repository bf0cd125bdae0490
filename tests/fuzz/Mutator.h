#pragma once
// A seeded mutator of valid files: every input it makes from a seed is the same on every run, so a seed
// alone names a failing input. It flips and replaces bytes, truncates, puts values of the wrong type, huge
// and negative numbers, unsafe names and huge arrays into the JSON, and nests it very deep.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Fuzz {

class Mutator {
public:
    explicit Mutator(uint32_t seed) : m_random(seed) {}

    /// One to three mutations of `valid` (a JSON text, or any bytes when `json` is false).
    std::string Mutate(const std::string& valid, bool json = true);

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

private:
    using Json = nlohmann::ordered_json;

    std::string MutateBytes(std::string bytes);
    std::string MutateStructure(const std::string& text);
    Json Replacement();
    static std::string Deep(int depth, const std::string& inner);

    std::mt19937 m_random;
};

}  // namespace Fuzz
