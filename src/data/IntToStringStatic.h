#pragma once
// The decimal texts of 0 to 9999, built once, so that counters and score widgets refresh without
// formatting numbers.
#include <string>
#include <vector>

namespace Morvu {

class IntToStringStatic {
public:
    static constexpr int kCachedCount = 10000;

    /// The cached text for 0 to 9999, any other number formatted afresh.
    static std::string GetString(int n);
    /// Builds the cache unless it exists.
    static void Load();

    static inline std::vector<std::string> s_stringList;
};

}  // namespace Morvu
