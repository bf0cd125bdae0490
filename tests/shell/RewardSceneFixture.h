#pragma once
// The game scene the program builds, with a level started from JSON with pre-level boosters, for the tests
// of the reward shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "board/BubbleGamePreBoosterType.h"
#include "board/BubbleGameStartParam.h"
#include "board/BubbleLevelDef.h"
#include "board/PhysicsLayerSettings.h"
#include "core/LevelName.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "play/BubbleGame.h"
#include "play/PlayerAimInput.h"
#include "shell/BubbleGameScene.h"
#include "shell/BubbleSceneManager.h"
#include "support/GameSceneStart.h"
#include "support/RenderedFrame.h"

namespace RewardTest {

class RewardSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game = TestSupport::LoadGameScene();
        ASSERT_NE(game, nullptr);
    }
    void TearDown() override {
        Engine::Runtime::Shutdown();
        Engine::SceneManager::ClearRegistry();
    }
    /// Starts the level past every booster's unlock level, with the pre-level boosters given.
    void StartLevel(const char* levelJson, std::vector<Morvu::BubbleGameNS::BubbleGamePreBoosterType> preBoosters = {}) {
        auto param = std::make_shared<Morvu::BubbleGameNS::BubbleGameStartParam>();
        param->levelDef = Morvu::BubbleGameNS::BubbleLevelDef::FromJsonText(levelJson, "reward level");
        ASSERT_NE(param->levelDef, nullptr);
        param->levelName = Morvu::LevelName(0, 19);
        param->preBoosters = std::move(preBoosters);
        game->StartGame(param);
    }
    bool Started() const { return game->m_gameContext->gameIsStarted && game->m_aimInput->inputEnable(); }
    static void Frames(int count) { Engine::Runtime::RunFrames(count); }
    /// Frames until `done` holds; how many it took, or -1 after `maxFrames`.
    template <typename Done>
    static int FramesUntil(Done done, int maxFrames = 2400) {
        for (int i = 1; i <= maxFrames; ++i) {
            Engine::Runtime::Frame();
            if (done()) return i;
        }
        return -1;
    }
    /// Saves the frame under $MORVU_PICTURES when that is set.
    static void Picture(const std::string& name) {
        if (const char* dir = std::getenv("MORVU_PICTURES")) Testing::RenderedFrame frame(std::string(dir) + "/" + name);
    }
    /// The show of a kind now under the level controller, or null.
    template <typename T>
    T* Find() const {
        T* effect = game->gameObject()->GetComponentInChildren<T>();
        return effect != nullptr && !effect->gameObject()->isDestroyPending() ? effect : nullptr;
    }

    Engine::LogCapture log;
    Morvu::BubbleGameNS::BubbleGame* game = nullptr;
};

}  // namespace RewardTest
