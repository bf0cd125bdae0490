#pragma once
// The names of the game items; the value of a name is the item's index everywhere.
#include <optional>
#include <string_view>

namespace Morvu {

class GameItemName {
public:
    enum class Name : int {
        None = 0,
        Coin = 1,
        Gem = 2,
        Lives = 3,
        UnlimitedLivesTime = 4,
        Bomb = 5,
        Rainbow = 6,
        Fireball = 7,
        Lightning = 8,
        AddBubble = 9,
        SuperShooter = 10,
        FireElf = 11,
    };

    /// The value of the last name; arrays indexed by item name have LastIndex + 1 elements.
    static constexpr int LastIndex = static_cast<int>(Name::FireElf);

    static std::string_view ToString(Name name);
    /// The name written as text ("Coin"); none for an unknown text.
    static std::optional<Name> Parse(std::string_view text);
};

}  // namespace Morvu
