/*
 * Checks that coins sent to fly across the screen end up in the player's inventory, whichever way
 * the swarm ends. AddCoinFlyers splits a sum over flyers made from a template; frames then carry
 * them through fade-in, spill and flight, while the receiver gets a begin, a drop per landed flyer
 * and an end. The inventory changes on completion, when the swarm is stopped, or at once if no
 * template is set. Tests advance time by running frames and compare the receiver's recorded calls
 * with the inventory.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "data/CoinFlyer.h"
#include "data/CoinFlyerController.h"
#include "data/GameCamera.h"
#include "data/GameEnv.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "RewardTestFixture.h"

namespace Morvu {
namespace {

using Engine::Vector3;

class CoinFlyerTest : public Testing::RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        controller = Engine::GameObject::Create("CoinFlyers")->AddComponent<CoinFlyerController>();
        // The template is a child of the controller, which is why a child count of 1 later means
        // that no flyers are left over.
        auto* coin = Engine::GameObject::Create("Flyer", &controller->transform());
        auto* flyer = coin->AddComponent<CoinFlyer>();
        flyer->m_renderer = coin->AddComponent<Engine::SpriteRenderer>();
        flyer->m_renderer->setSprite(Engine::Sprite::Circle());
        controller->m_flyerTemplate = flyer;
        controller->m_flyerScale = 0.5f;
        Engine::Runtime::Frame();
    }

    /// The flyers of the latest swarm, in order, and their coins.
    std::vector<int> Values() const {
        // Needs a swarm in m_contexts, because back() on an empty list is undefined.
        std::vector<int> values;
        for (const auto& flyer : controller->m_contexts.back()->flyers) values.push_back(flyer->m_coinValue);
        return values;
    }
    /// Frames until no swarm flies; -1 when they never end.
    int FlyToEnd() {
        for (int frame = 1; frame <= 60 * 20; ++frame) {
            Engine::Runtime::Frame();
            if (!controller->IsFlying()) return frame;
        }
        return -1;
    }
    // Adds up the numbers behind "drop ", whose five characters substr(5) skips; begin and end
    // calls do not count.
    int Dropped() const {
        int coins = 0;
        for (const std::string& call : receiver.calls)
            if (call.starts_with("drop ")) coins += std::stoi(call.substr(5));
        return coins;
    }

    CoinFlyerController* controller = nullptr;
    Testing::RecordingReceiver receiver;
};

TEST_F(CoinFlyerTest, FlyerCountsAndCoinsPerFlyer) {
    struct Case {
        int coins;
        std::optional<CoinFlyerSetupParam> param;
        std::vector<int> values;
    };
    // Flyers get the coins divided by their count, rounded down, and the last also takes the
    // remainder: 25 over 10 flyers is nine times 2, then 7. There are no more flyers than coins,
    // so 5 coins with the Safebox preset make 5. With the None preset a count of 0 or below gives
    // a single flyer, as does preset value 2.
    const std::vector<Case> cases{
        {20, std::nullopt, {4, 4, 4, 4, 4}},
        {7, CoinFlyerSetupParam{CoinFlyerPreset::None, 5}, {1, 1, 1, 1, 3}},
        {3, std::nullopt, {1, 1, 1}},
        {25, CoinFlyerSetupParam{CoinFlyerPreset::Safebox, 0}, {2, 2, 2, 2, 2, 2, 2, 2, 2, 7}},
        {5, CoinFlyerSetupParam{CoinFlyerPreset::Safebox, 0}, {1, 1, 1, 1, 1}},
        {9, CoinFlyerSetupParam{CoinFlyerPreset::None, 0}, {9}},
        {9, CoinFlyerSetupParam{CoinFlyerPreset::None, -3}, {9}},
        {9, CoinFlyerSetupParam{static_cast<CoinFlyerPreset>(2), 6}, {9}},
        {1, std::nullopt, {1}},
    };
    for (const Case& c : cases) {
        controller->AddCoinFlyers(&receiver, {}, c.coins, c.param);
        EXPECT_EQ(controller->CalculateFlyerCount(c.coins, c.param), static_cast<int>(c.values.size())) << c.coins;
        EXPECT_EQ(Values(), c.values) << c.coins;
        EXPECT_EQ(controller->m_contexts.back()->coin, c.coins);
    }
}

TEST_F(CoinFlyerTest, CoinsReachTheInventoryOnlyWhenTheLastOneHasLanded) {
    controller->AddCoinFlyers(&receiver, {3, -4, 0}, 20);
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"begin"})) << "drop mode starts at once";
    int frame = 0;
    int framesWithAllDropped = 0;
    // The inventory is read before each frame, so it must stay at 0 up to the completing frame.
    // The frame limit ends the loop if the swarm hangs.
    while (controller->IsFlying() && frame < 1200) {
        EXPECT_EQ(Count(Name::Coin), 0) << "frame " << frame;
        Engine::Runtime::Frame();
        ++frame;
        // Counts frames in which the drops already add up to 20 but the swarm is still flying; the
        // grant must not lag behind the last landing.
        if (controller->IsFlying() && Dropped() == 20) ++framesWithAllDropped;
    }
    EXPECT_EQ(Count(Name::Coin), 20);
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"begin", "drop 4", "drop 4", "drop 4", "drop 4", "drop 4",
                                                        "end 20"}));
    EXPECT_EQ(framesWithAllDropped, 0) << "the swarm completes on the frame its last coin lands";
    EXPECT_EQ(controller->transform().childCount(), 1) << "only the template is left";
    EXPECT_GT(frame, 60) << "fade-in, spill and flight take over a second";
    EXPECT_LT(frame, 300);
}

TEST_F(CoinFlyerTest, TheSwarmStartsInTheReceiversDepthPlaneAndFliesToItsDropPosition) {
    receiver.dropPosition = {0.0f, 8.0f, 5.0f};
    controller->AddCoinFlyers(&receiver, {3, -4, -2}, 4);
    const auto& context = *controller->m_contexts.back();
    // x and y come from the given start, z from the receiver: a start at z -2 with a drop position
    // at z 5 begins at 5.
    EXPECT_EQ(context.startPosition, (Vector3{3, -4, 5}));
    EXPECT_EQ(context.targetPosition, receiver.dropPosition);
    for (const auto& flyer : context.flyers) {
        const Vector3 p = flyer->transform().position();
        EXPECT_LE((p - context.startPosition).Magnitude(), controller->m_flyerScale + 1e-4f);
        EXPECT_FLOAT_EQ(p.z, 5.0f);
        EXPECT_FALSE(flyer->gameObject()->activeSelf()) << "hidden until the fade-in";
        EXPECT_EQ(flyer->m_renderer->color().a, 0.0f);
        EXPECT_EQ(flyer->transform().localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
    }
}

TEST_F(CoinFlyerTest, TheSpillGoesTowardsTheTargetsSide) {
    for (const float startX : {4.0f, -4.0f}) {
        controller->AddCoinFlyers(&receiver, {startX, 0, 0}, 5, CoinFlyerSetupParam{CoinFlyerPreset::None, 2});
        auto context = controller->m_contexts.back();
        // Flyers need not start at one exact point, so movement is measured per flyer from where
        // it was placed.
        std::vector<Vector3> placed;
        for (const auto& flyer : context->flyers) placed.push_back(flyer->transform().position());
        Engine::Runtime::RunFrames(25);  // the spills run; no flight has started
        ASSERT_EQ(context->flyers.size(), 2u);
        for (size_t i = 0; i < placed.size(); ++i) {
            const Vector3 moved = context->flyers[i]->transform().position() - placed[i];
            if (startX > 0) EXPECT_LT(moved.x, -0.05f) << "start right of the target: to the left";
            else EXPECT_GT(moved.x, 0.05f) << "start left of the target: to the right";
            EXPECT_LT(moved.y, -0.05f) << "and down";
        }
        controller->StopFlyers();
    }
}

TEST_F(CoinFlyerTest, IsFlyingHoldsUntilTheLastSwarmCompletes) {
    controller->AddCoinFlyers(&receiver, {-3, 0, 0}, 3);
    // The second swarm joins while the first is still running. The inventory must end up with 3 +
    // 30 coins, and the later swarm's end call must come last.
    Engine::Runtime::RunFrames(20);
    controller->AddCoinFlyers(&receiver, {3, 0, 0}, 30, CoinFlyerSetupParam{CoinFlyerPreset::Safebox, 0});
    EXPECT_EQ(controller->m_contexts.size(), 2u);
    EXPECT_GT(FlyToEnd(), 0);
    EXPECT_EQ(Count(Name::Coin), 33);
    EXPECT_EQ(std::count(receiver.calls.begin(), receiver.calls.end(), "begin"), 2);
    EXPECT_EQ(receiver.calls.back(), "end 30");
}

// A stopped swarm used to show its coins on the counter and never add them.
TEST_F(CoinFlyerTest, StoppingASwarmStillGrantsItsCoins) {
    // The stops fall at different stages of the swarm, and the check on droppedBefore proves that
    // it had not finished. StopFlyers drops the coins that have not landed yet, so the drops reach
    // 20, while the end call reports 0.
    for (const int framesBeforeStop : {0, 3, 30, 80}) {
        receiver.calls.clear();
        const int before = Count(Name::Coin);
        controller->AddCoinFlyers(&receiver, {3, -4, 0}, 20);
        Engine::Runtime::RunFrames(framesBeforeStop);
        const int droppedBefore = Dropped();
        controller->StopFlyers();
        EXPECT_FALSE(controller->IsFlying());
        EXPECT_EQ(Count(Name::Coin), before + 20) << framesBeforeStop;
        EXPECT_EQ(Dropped(), 20) << "the counter is shown every coin";
        EXPECT_LT(droppedBefore, 20);
        EXPECT_EQ(receiver.calls.back(), "end 0");
        // A full swarm of 20 coins takes fewer than 300 frames, so a late second grant would show
        // up within this wait.
        Engine::Runtime::RunFrames(300);
        EXPECT_EQ(Count(Name::Coin), before + 20) << "granted once";
        EXPECT_EQ(Dropped(), 20);
        EXPECT_EQ(controller->transform().childCount(), 1);
    }
}

TEST_F(CoinFlyerTest, ASwarmWithoutAFlyerTemplateGrantsItsCoinsAtOnce) {
    Engine::LogCapture log;
    // Without a template nothing can fly, so the grant must not wait for frames: the test runs
    // none before it reads the inventory.
    controller->m_flyerTemplate = nullptr;
    controller->AddCoinFlyers(&receiver, {}, 12);
    EXPECT_EQ(Count(Name::Coin), 12);
    EXPECT_FALSE(controller->IsFlying());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "AddCoinFlyers without a flyer template: 12 coins are granted at once"));
}

TEST_F(CoinFlyerTest, TheEnvironmentExposesItsControllerAndTheCameraBecomesCurrent) {
    auto* env = Engine::GameObject::Create("GameEnv")->AddComponent<GameEnv>();
    EXPECT_EQ(env->coinFlyerController(), nullptr);
    env->SetCoinFlyerController(controller);
    EXPECT_EQ(env->coinFlyerController(), static_cast<ICoinFlyerController*>(controller));
    env->coinFlyerController()->AddCoinFlyers(&receiver, {}, 2, std::nullopt);
    EXPECT_TRUE(controller->IsFlying());

    auto* gameCamera = camera->gameObject()->AddComponent<GameCamera>();
    EXPECT_EQ(GameCamera::CurrentInstance(), gameCamera);
    EXPECT_EQ(gameCamera->m_camera.get(), camera);
    auto* other = Engine::GameObject::Create("Other")->AddComponent<GameCamera>();
    EXPECT_EQ(GameCamera::CurrentInstance(), other);
    // Disabling the current camera leaves none, though gameCamera is still enabled; there is no
    // fallback. Enabling other makes it current again.
    other->setEnabled(false);
    EXPECT_EQ(GameCamera::CurrentInstance(), nullptr);
    other->setEnabled(true);
    gameCamera->setEnabled(false);
    EXPECT_EQ(GameCamera::CurrentInstance(), other) << "disabling another camera leaves the current one";
}

}  // namespace
}  // namespace Morvu
