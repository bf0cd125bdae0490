/*
 * Builds the number texts on first use, then answers by index: 9999 comes from the list, 10000 and
 * -1 are formatted.
 */
#include "data/IntToStringStatic.h"

namespace Morvu {

void IntToStringStatic::Load() {
    if (!s_stringList.empty()) return;
    s_stringList.reserve(kCachedCount);
    for (int i = 0; i < kCachedCount; ++i) s_stringList.push_back(std::to_string(i));
}

std::string IntToStringStatic::GetString(int n) {
    Load();
    if (n >= 0 && n < kCachedCount) return s_stringList[n];
    return std::to_string(n);
}

}  // namespace Morvu
