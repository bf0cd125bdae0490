#pragma once
// Starts a level in the game scene the program builds, for scene tests.
#include "engine/kernel/Runtime.h"

namespace Morvu::BubbleGameNS {
class BubbleGame;
}

namespace TestSupport {

/// Starts the engine with `options` and loads the game scene as the program builds it. Returns the level
/// controller, or null (with a test failure) when the scene has none.
Morvu::BubbleGameNS::BubbleGame* LoadGameScene(const Engine::RuntimeOptions& options = {});

/// Starts the engine with `options`, loads the game scene as the program builds it and starts the level
/// given as level JSON in it. Returns the level controller, or null (with a test failure) when the scene or
/// the level would not load. The caller waits for the state its test needs.
Morvu::BubbleGameNS::BubbleGame* StartGameScene(const char* levelJson, const Engine::RuntimeOptions& options = {});

/// A level of one shot, which cannot make three of a colour: it is lost with that shot.
inline constexpr const char* kOneShotLevel = R"({"bubbleColors":[1,2],"ballCount":1,"shootQueue":[1],"bubbles":[
    {"pos":{"x":-5,"y":0},"kindType":1,"color":1},
    {"pos":{"x":5,"y":0},"kindType":1,"color":2}]})";

/// The player's inventory, the prices and the lives of the app's systems, which the revive and the loss use.
void AddPlayerSystems();

}  // namespace TestSupport
