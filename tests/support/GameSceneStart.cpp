/*
 * Brings up the engine, loads the game scene and hands a parsed level to its controller.
 * StartGameScene builds on LoadGameScene, so the engine is running and the controller exists
 * before the level is parsed. A failure is reported as a test failure and also returned as null,
 * so the calling test runs on and has to check the pointer.
 */
#include "tests/support/GameSceneStart.h"

#include <gtest/gtest.h>

#include <memory>

#include "board/BubbleGameStartParam.h"
#include "board/BubbleLevelDef.h"
#include "board/PhysicsLayerSettings.h"
#include "data/CoinSystem.h"
#include "data/LivesSystem.h"
#include "data/Player.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Scene.h"
#include "play/BubbleGame.h"
#include "shell/BubbleGameScene.h"
#include "shell/BubbleSceneManager.h"

namespace TestSupport {

using Morvu::BubbleGameNS::BubbleGame;

BubbleGame* LoadGameScene(const Engine::RuntimeOptions& options) {
    Engine::Runtime::Init(options);
    // The layer settings and the scene's registration come after Init and before the load, which
    // asks for the scene by name.
    Morvu::BubbleGameNS::PhysicsLayerSettings::Apply();
    Morvu::BubbleGameScene::Register();
    Engine::SceneManager::LoadSceneImmediate(Morvu::BubbleSceneManager::kSceneName);
    BubbleGame* game = BubbleGame::Instance();
    EXPECT_NE(game, nullptr) << "the game scene has no level controller";
    return game;
}

BubbleGame* StartGameScene(const char* levelJson, const Engine::RuntimeOptions& options) {
    BubbleGame* game = LoadGameScene(options);
    if (!game) return nullptr;
    auto param = std::make_shared<Morvu::BubbleGameNS::BubbleGameStartParam>();
    param->levelDef = Morvu::BubbleGameNS::BubbleLevelDef::FromJsonText(levelJson, "test level");
    // The expectation only records the failure and does not leave the function, so the null check
    // below has to stop StartGame from getting a parameter without a level.
    EXPECT_NE(param->levelDef, nullptr) << "the test level does not load";
    if (!param->levelDef) return nullptr;
    game->StartGame(param);
    return game;
}

void AddPlayerSystems() {
    Engine::GameObject::Create("Player")->AddComponent<Morvu::Player>();
    Engine::GameObject::Create("Coins")->AddComponent<Morvu::CoinSystem>();
    Engine::GameObject::Create("Lives")->AddComponent<Morvu::LivesSystem>();
}

}  // namespace TestSupport
