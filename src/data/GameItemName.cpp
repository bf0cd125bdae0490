/*
 * Converts item names to text and back through one table whose positions are the enum values.
 */
#include "data/GameItemName.h"

#include <array>

namespace Morvu {
namespace {
// Keep the order of the enum: a missing entry still compiles and leaves an empty name at the end.
constexpr std::array<std::string_view, GameItemName::LastIndex + 1> kNames = {
    "None",     "Coin",    "Gem",      "Lives",     "UnlimitedLivesTime", "Bomb",
    "Rainbow",  "Fireball", "Lightning", "AddBubble", "SuperShooter",       "FireElf",
};
}  // namespace

std::string_view GameItemName::ToString(Name name) {
    const int index = static_cast<int>(name);
    if (index < 0 || index > LastIndex) return {};
    return kNames[index];
}

// The match is exact and case-sensitive: "Coin" gives Coin, "coin" gives nothing.
std::optional<GameItemName::Name> GameItemName::Parse(std::string_view text) {
    for (int i = 0; i <= LastIndex; ++i)
        if (kNames[i] == text) return static_cast<Name>(i);
    return std::nullopt;
}

}  // namespace Morvu
