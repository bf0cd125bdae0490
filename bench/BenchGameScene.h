#pragma once
// The game scene as the board benchmarks build it, on a stage 11 units wide and 20 high: the level controller,
// the turret and its queue, the board with its manager and scroller, the bubble system with its finder and
// presentation, a bubble factory with a colour pool, and the particle pools' frame event. Each benchmark adds
// its own parts to it.
#include <cstdint>
#include <functional>
#include <vector>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BoardPhysicsScene.h"
#include "board/BoardScroller.h"
#include "board/BubbleFinder.h"
#include "board/BubbleSystem.h"
#include "board/PhysicsLayerSettings.h"
#include "board/ShootBubbleQueue.h"
#include "board/Stage.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "view/BoardPresentation.h"
#include "view/BubbleFactory.h"
#include "view/EffectManager.h"
#include "view/RecycleParticlePool.h"

namespace BenchSupport {

/// Raises the particle pools' frame event, as the game's scene manager does every frame: without it no
/// finished effect goes back to its pool, and every play after the reserve copies a new one.
class PoolFrameEvent : public Engine::Component {
protected:
    void Update() override { Morvu::BubbleGameNS::RecycleParticlePool::s_updateEvent.Invoke(); }
};

class BenchGameScene {
public:
    Morvu::BubbleGameNS::BubbleGame* game = nullptr;
    Morvu::BubbleGameNS::Board* board = nullptr;
    Morvu::BubbleGameNS::BoardManager* manager = nullptr;
    Morvu::BubbleGameNS::BubbleSystem* system = nullptr;
    Morvu::BubbleGameNS::BubbleFinder* finder = nullptr;
    Morvu::BubbleGameNS::BoardPresentation* presentation = nullptr;
    Morvu::BubbleGameNS::BubbleFactory* factory = nullptr;
    Morvu::BubbleGameNS::ShootBubbleQueue* queue = nullptr;

    BenchGameScene(const BenchGameScene&) = delete;
    BenchGameScene& operator=(const BenchGameScene&) = delete;

protected:
    BenchGameScene() = default;
    ~BenchGameScene() { Engine::Runtime::Shutdown(); }

    /// Starts the engine and loads the physics scene and the game scene, whose build calls `addParts` with
    /// the scene's root once the shared parts stand; then runs a frame, lays the board out and gives the
    /// queue five colours and a fixed seed.
    void LoadScene(const std::function<void(Engine::GameObject& root)>& addParts) {
        Engine::Log::SetEcho(false);
        Engine::Runtime::Init();
        Morvu::BubbleGameNS::PhysicsLayerSettings::Apply();
        Morvu::BubbleGameNS::BoardPhysicsScene::RegisterScene();
        Engine::SceneManager::Register("BubbleGame", [this, addParts](Engine::Scene&) { addParts(BuildScene()); });
        Engine::SceneManager::LoadSceneImmediate(Morvu::BubbleGameNS::BoardPhysicsScene::kSceneName);
        Engine::SceneManager::LoadSceneImmediate("BubbleGame");
        Engine::Runtime::Frame();
        board->InitBoard(1.0f);
        manager->SetupLayout();
        queue->SetRandomColor(std::vector<uint8_t>{1, 2, 3, 4, 5});
        queue->SetRandom(1985);
    }

private:
    Engine::GameObject& BuildScene() {
        using namespace Morvu::BubbleGameNS;
        using Engine::GameObject;
        GameObject* root = GameObject::Create("BubbleGame");
        game = root->AddComponent<BubbleGame>();
        root->AddComponent<PoolFrameEvent>();
        auto* stage = root->AddComponent<Stage>();
        stage->m_worldBounds = Engine::Bounds({0, 0, 0}, {11, 20, 0});
        stage->m_boardWorldBounds = Engine::Bounds({0, 1, 0}, {11, 16, 0});
        stage->m_zeroRowWorldPositionY = -7.0f;
        game->m_stage = stage;
        auto* turret = root->AddComponent<BubbleTurret>();
        queue = root->AddComponent<ShootBubbleQueue>();
        turret->m_shootBubbleQueue = queue;
        game->m_turret = turret;

        GameObject* boardObject = GameObject::Create("Board", &root->transform());
        board = boardObject->AddComponent<Board>();
        board->m_boardTransform = &boardObject->transform();
        board->m_bubbleContainerTransform = &GameObject::Create("Bubbles", &boardObject->transform())->transform();
        manager = boardObject->AddComponent<BoardManager>();
        manager->m_board = board;
        manager->m_boardScroller = boardObject->AddComponent<BoardScroller>();
        game->m_boardManager = manager;

        GameObject* systemObject = GameObject::Create("BubbleSystem", &root->transform());
        system = systemObject->AddComponent<BubbleSystem>();
        finder = systemObject->AddComponent<BubbleFinder>();
        system->m_bubbleFinder = finder;
        presentation = systemObject->AddComponent<BoardPresentation>();
        presentation->m_effectManager = systemObject->AddComponent<EffectManager>();
        system->m_presentation = presentation;
        system->m_rootTransform = &systemObject->transform();
        game->m_bubbleSystem = system;

        factory = GameObject::Create("BubbleFactory", &root->transform())->AddComponent<BubbleFactory>();
        BubbleFactory::BubblePoolContext colors;
        colors.bubbleDef.kindType = BubbleKind::Type::Color;
        factory->m_poolDef.push_back(colors);
        return *root;
    }
};

}  // namespace BenchSupport
