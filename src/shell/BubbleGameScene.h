#pragma once
// The game scene "BubbleGame" as the game builds it.

namespace Morvu {

/// Registers the builder of the game scene and of its board physics scene, so that both load by name.
class BubbleGameScene {
public:
    static void Register();
};

}  // namespace Morvu
