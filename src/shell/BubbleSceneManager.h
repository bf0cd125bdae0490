#pragma once
#include "core/BaseGameScene.h"
#include "board/BoardPhysicsScene.h"
#include "core/IGetPlayingLevel.h"
#include "play/BubbleGame.h"
#include "view/RecycleParticlePool.h"

namespace Morvu {

/// Scene manager of the game scene "BubbleGame" and its companion physics scene "BoardPhysics".
class BubbleSceneManager : public BaseGameScene<BubbleSceneManager>, public IGetPlayingLevel {
public:
    static constexpr const char* kSceneName = "BubbleGame";
    static constexpr const char* kBoardPhysicsSceneName = "BoardPhysics";
    /// The game scene's level controller while it exists; set and cleared by that component.
    static inline GameSceneObject*& s_bubbleGame = BubbleGameNS::BubbleGame::s_sceneObject;
    /// The component of the "BoardPhysics" scene while it exists; set and cleared by that component.
    static inline Engine::Component*& boardPhysicsScene = BubbleGameNS::BoardPhysicsScene::s_sceneObject;
    /// Raised once per frame while this manager's object is active; the particle pools recycle on it.
    static inline Engine::Event<>& s_updateEvent = BubbleGameNS::RecycleParticlePool::s_updateEvent;
    /// Raised as the game scene starts and stops; the game scene's own events.
    static inline Engine::Event<>& s_onSceneStartEvent = BubbleGameNS::BubbleGame::s_onSceneStartEvent;
    static inline Engine::Event<>& s_onSceneStopEvent = BubbleGameNS::BubbleGame::s_onSceneStopEvent;
    /// Set and cleared by the game scene as it starts and stops.
    static inline bool& s_sceneIsStarted = BubbleGameNS::BubbleGame::s_sceneIsStarted;
    /// Raised just before and just after a level starts.
    static inline Engine::Event<> s_onGamePreStart;
    static inline Engine::Event<> s_onGameStarted;

    static void OnSceneStart();
    static void OnSceneStop();
    static void OnGamePreStart();
    static void OnGameStarted();

    SceneName m_sceneName() const override { return SceneName::BubbleGame; }
    Engine::Routine LoadSceneCo(GameStartParamPtr context) override;
    void ShowScene(GameStartParamPtr context) override;
    /// Unloads "BoardPhysics" and "BubbleGame" when they are present, without waiting.
    void DestroyScene() override;
    bool IsSceneIsLoaded() const override { return s_bubbleGame != nullptr; }
    bool IsSceneUnloaded() const override { return s_bubbleGame == nullptr && boardPhysicsScene == nullptr; }
    /// The running game's level, or the invalid level when no game exists.
    LevelName GetPlayingLevel() const override;

protected:
    void Update() override;
};

}  // namespace Morvu
