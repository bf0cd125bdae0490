#pragma once
// A player with every game item over a temporary data folder, a camera and a seeded random source, for
// the coin flyers and the reward collection effects.
#include <memory>
#include <string>
#include <vector>

#include "data/GameItem.h"
#include "data/GameSystemManager.h"
#include "data/ICoinFlyerReceiver.h"
#include "data/Inventory.h"
#include "data/Player.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/render/Camera.h"
#include "DataTestFixture.h"

namespace Morvu::Testing {

/// Every game item, no starting counts.
inline const char* kRewardResources =
    R"({"m_gameItems":[{"itemName":"Coin"},{"itemName":"Gem"},{"itemName":"Lives"},)"
    R"({"itemName":"UnlimitedLivesTime"},{"itemName":"Bomb"},{"itemName":"Rainbow"},{"itemName":"Fireball"},)"
    R"({"itemName":"Lightning"},{"itemName":"AddBubble"},{"itemName":"SuperShooter"},{"itemName":"FireElf"}],)"
    R"("m_boosterGameItems":["Bomb","Rainbow","Fireball","Lightning","AddBubble","SuperShooter","FireElf"]})";

/// A receiver that writes down what a swarm tells it.
class RecordingReceiver : public ICoinFlyerReceiver {
public:
    void OnDropCoin(int coin) override { calls.push_back("drop " + std::to_string(coin)); }
    Engine::Vector3 GetDropPosition() override { return dropPosition; }
    void BeginDropMode() override { calls.push_back("begin"); }
    void EndDropMode(int hintAmount) override { calls.push_back("end " + std::to_string(hintAmount)); }

    Engine::Vector3 dropPosition{0.0f, 8.0f, 5.0f};
    std::vector<std::string> calls;
};

class RewardTest : public DataTest {
protected:
    using Name = GameItemName::Name;

    void SetUp() override {
        DataTest::SetUp();
        UseResources({{"GameResources", kRewardResources}});
        Engine::Random::InitState(7);
        Engine::LocalClock::Set(Engine::DateTime::FromLocal(2024, 5, 1, 12, 0, 0));
        player = Engine::GameObject::Create("Player")->AddComponent<Player>();
        camera = Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>();
        camera->setOrthographicSize(9.6f);
        camera->setBackgroundColor({0.1f, 0.12f, 0.2f, 1.0f});
        m_saves = Engine::Subscription(GameSystemManager::s_onCollectSaveDataEvent, [this] { OnSave(); });
    }
    void TearDown() override {
        m_saves.Reset();
        Engine::Runtime::Shutdown();
        Engine::LocalClock::UseSystemClock();
        DataTest::TearDown();
    }

    /// One frame of 1/60 s; the local clock moves with it.
    static void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            Engine::LocalClock::Advance(Engine::Runtime::options().manualDelta);
            Engine::Runtime::Frame();
        }
    }

    Inventory& inventory() const { return *player->m_inventory; }
    GameItem* Item(Name name) const { return inventory().GetItem(name); }
    int Count(Name name) const { return Item(name)->value; }
    float Time(Name name) const { return Item(name)->time; }

    Player* player = nullptr;
    Engine::Camera* camera = nullptr;
    /// What each save saw of the coins, in order, and the frame of the latest save.
    std::vector<int> m_coinsAtSave;
    int m_saveFrame = -1;

private:
    void OnSave() {
        m_coinsAtSave.push_back(Count(Name::Coin));
        m_saveFrame = Engine::Time::frameCount();
    }
    Engine::Subscription m_saves;
};

}  // namespace Morvu::Testing
