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
    void Update() override { s_updateEvent.Invoke(); }
};

}  // namespace Morvu
