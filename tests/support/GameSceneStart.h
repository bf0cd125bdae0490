#pragma once
// Starts a level in the game scene the program builds, for scene tests.
#include "engine/kernel/Runtime.h"

namespace Morvu::BubbleGameNS {
class BubbleGame;
}

namespace TestSupport {

/// Starts the engine with `options`, loads the game scene as the program builds it and starts the level
/// given as level JSON in it. Returns the level controller, or null (with a test failure) when the scene or
/// the level would not load. The caller waits for the state its test needs.
Morvu::BubbleGameNS::BubbleGame* StartGameScene(const char* levelJson, const Engine::RuntimeOptions& options = {});

}  // namespace TestSupport
