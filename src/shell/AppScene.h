#pragma once
// The boot scene "App" as the game builds it, and the other scenes the shell loads by name.

namespace Morvu {

class AppScene {
public:
    /// Registers the builders of the boot scene, the entry scene and the game scene.
    static void Register();
};

}  // namespace Morvu
