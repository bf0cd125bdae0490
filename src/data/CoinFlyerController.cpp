/*
 * Splits a coin amount over a swarm of cloned flyers, flies them to a receiver and credits the
 * inventory. AddCoinFlyers fills a FlyContext and starts FlyCo, which fades the flyers in, spills
 * them, launches each with StartFinalFlight and waits until the landings have emptied the list. A
 * landing only informs the receiver; the inventory gets the whole total once, from FlyCo at the
 * end or from StopFlyers. The isStopped flag keeps both from granting, so FlyCo has to test it
 * after every wait.
 */
#include "data/CoinFlyerController.h"

#include <algorithm>
#include <cmath>

#include "data/CoinFlyer.h"
#include "data/GameItem.h"
#include "data/ICoinFlyerReceiver.h"
#include "data/Inventory.h"
#include "data/Player.h"
#include "data/UICoinView.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace Morvu {
namespace {
// Turns pauses given in frames into seconds at a fixed 60 per second, whatever the real frame
// rate: 6 frames are 0.1 seconds.
constexpr float kFrameSeconds = 1.0f / 60.0f;

/// A uniform random point inside the unit circle.
Engine::Vector2 InsideUnitCircle() {
    const float angle = Engine::Random::Range(0.0f, 2.0f * Engine::kPi);
    // Area grows with the square of the radius, so without the root the points would crowd at the
    // centre. A draw of 0.25 gives radius 0.5, the circle holding a quarter of the area.
    const float radius = std::sqrt(Engine::Random::Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}
}  // namespace

void CoinFlyerController::OnCloned(const Engine::CloneMap& map) {
    m_flyerTemplate = map.Remap(m_flyerTemplate);
    m_defaultCoinReceiver = map.Remap(m_defaultCoinReceiver);
}

void CoinFlyerController::Start() {
    // The template serves only for cloning and stays hidden; FlyCo switches on the clones.
    if (CoinFlyer* flyerTemplate = m_flyerTemplate.get()) flyerTemplate->gameObject()->SetActive(false);
}

int CoinFlyerController::CalculateFlyerCount(int coinCount, std::optional<CoinFlyerSetupParam> param) const {
    const CoinFlyerSetupParam setup = param.value_or(m_defaultParam);
    int count = 1;
    if (setup.preset == CoinFlyerPreset::Safebox) count = kSafeboxFlyerCount;
    else if (setup.preset == CoinFlyerPreset::None) count = setup.flyerCount > 0 ? setup.flyerCount : 1;
    // Never more flyers than coins, so each carries at least one: 3 coins with 10 flyers requested
    // give 3. The caller has already refused counts below 1, which keeps its division by this
    // result valid.
    return std::min(count, coinCount);
}

void CoinFlyerController::AddCoinFlyers(Engine::Vector3 startPosition, int coinCount,
                                        std::optional<CoinFlyerSetupParam> param) {
    AddCoinFlyers(m_defaultCoinReceiver.get(), startPosition, coinCount, param);
}

void CoinFlyerController::AddCoinFlyers(ICoinFlyerReceiver* receiver, Engine::Vector3 startPosition, int coinCount,
                                        std::optional<CoinFlyerSetupParam> param) {
    if (coinCount < 1) {
        Engine::Log::Error("AddCoinFlyers with " + std::to_string(coinCount) + " coins: nothing flies");
        return;
    }
    CoinFlyer* flyerTemplate = m_flyerTemplate.get();
    if (!receiver || !flyerTemplate) {
        // Nothing can fly; the coins still belong to the player.
        Engine::Log::Error(std::string("AddCoinFlyers without ") + (receiver ? "a flyer template" : "a receiver") +
                           ": " + std::to_string(coinCount) + " coins are granted at once");
        GrantCoins(coinCount);
        return;
    }
    auto context = std::make_shared<FlyContext>();
    context->receiver = receiver;
    context->coin = coinCount;
    context->targetPosition = receiver->GetDropPosition();
    // Takes the depth of the target, so the swarm stays in the receiver's plane.
    context->startPosition = {startPosition.x, startPosition.y, context->targetPosition.z};

    const int n = CalculateFlyerCount(coinCount, param);
    const int share = coinCount / n;
    context->flyers.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        CoinFlyer* flyer = Engine::GameObject::Instantiate(*flyerTemplate, &transform());
        // Starts fully transparent for the fade-in in FlyCo.
        if (Engine::SpriteRenderer* sprite = flyer->m_renderer.get()) sprite->setColor({1.0f, 1.0f, 1.0f, 0.0f});
        flyer->m_coinValue = share;
        flyer->transform().setLocalScale({m_flyerScale, m_flyerScale, m_flyerScale});
        context->flyers.emplace_back(flyer);
    }
    // The last flyer takes the remainder, so the shares add up to the total: 10 coins on 3 flyers
    // are 3, 3 and 4.
    context->flyers.back()->m_coinValue = coinCount - share * (n - 1);
    StartRoutine(FlyCo(context));
}

Engine::Routine CoinFlyerController::FlyCo(std::shared_ptr<FlyContext> context) {
    // Registered here so that StopFlyers can find the swarm; whichever of the two finishes it also
    // removes it.
    m_contexts.push_back(context);
    for (const auto& ref : context->flyers) {
        const Engine::Vector2 u = InsideUnitCircle();
        ref->transform().setPosition(context->startPosition +
                                     Engine::Vector3(u.x * m_flyerScale, u.y * m_flyerScale * kSpillHeightShare, 0.0f));
    }
    context->receiver->BeginDropMode();
    co_await Engine::NextFrame();
    if (context->isStopped) co_return;

    for (const auto& ref : context->flyers) {
        if (CoinFlyer* flyer = ref.get()) {
            flyer->gameObject()->SetActive(true);
            if (Engine::SpriteRenderer* sprite = flyer->m_renderer.get())
                Engine::Tweens::Fade(*sprite, 1.0f, kFadeInSeconds);
        }
        co_await Engine::NextFrame();
        // StopFlyers may have cleared the list during the wait, which invalidates this loop's
        // iterators, so the routine must leave before the next step.
        if (context->isStopped) co_return;
    }

    // The coins spill downwards and towards the target's side: to the right when it lies right of
    // the start, otherwise to the left.
    const float side = context->startPosition.x < context->targetPosition.x ? 1.0f : -1.0f;
    for (const auto& ref : context->flyers) {
        const float drop = Engine::Random::Range(kSpillMin, kSpillMax);
        const float sideways = Engine::Random::Range(kSpillMin, kSpillMax);
        if (CoinFlyer* flyer = ref.get()) {
            Engine::Transform& t = flyer->transform();
            Engine::Tweens::LocalMove(
                t, t.localPosition() + Engine::Vector3(side * sideways * m_flyerScale, -drop * m_flyerScale, 0.0f),
                kSpillSeconds);
        }
        const float pauseFrames = Engine::Random::Range(kSpillPauseMinFrames, kSpillPauseMaxFrames);
        co_await Engine::WaitForSecondsRealtime(pauseFrames * kFrameSeconds);
        if (context->isStopped) co_return;
    }

    // A copy, because early flyers can land and be erased from the context's list while this loop
    // is still waiting to launch the others.
    const std::vector<Engine::Ref<CoinFlyer>> launch = context->flyers;
    for (const auto& ref : launch) {
        CoinFlyer* flyer = ref.get();
        if (!flyer) continue;
        Engine::Transform* t = &flyer->transform();
        // The spill has to end first, or two tweens would move the same transform.
        co_await Engine::WaitWhile([t] { return Engine::Tweens::IsTweening(t); });
        if (context->isStopped) co_return;
        StartFinalFlight(context, *flyer);
        co_await Engine::WaitForSecondsRealtime(kLaunchPauseSeconds);
        if (context->isStopped) co_return;
    }

    // The raw pointer stays valid because the routine's own shared pointer outlives the wait.
    FlyContext* swarm = context.get();
    co_await Engine::WaitWhile([swarm] { return !swarm->flyers.empty(); });
    if (context->isStopped) co_return;

    GrantCoins(context->coin);
    context->receiver->EndDropMode(context->coin);
    std::erase(m_contexts, context);
}

void CoinFlyerController::StartFinalFlight(const std::shared_ptr<FlyContext>& context, CoinFlyer& flyer) {
    Engine::Transform& t = flyer.transform();
    const Engine::Vector3 position = t.position();
    const Engine::Vector3 target = context->targetPosition;
    const Engine::Vector3 middle = position + (target - position) * kFlightMiddleShare;
    // The callback holds the swarm weakly, so a pending tween does not keep it alive, and a flyer
    // destroyed meanwhile is detected through its reference.
    std::weak_ptr<FlyContext> weak = context;
    Engine::Ref<CoinFlyer> ref(&flyer);
    Engine::Tweens::Path(t, {position, middle, target}, m_flyerScale * kFlightSpeed)
        .SetSpeedBased()
        .OnComplete([weak, ref] {
            std::shared_ptr<FlyContext> swarm = weak.lock();
            CoinFlyer* landed = ref.get();
            if (!swarm || swarm->isStopped || !landed) return;
            swarm->receiver->OnDropCoin(landed->m_coinValue);
            // This is what ends the final wait in FlyCo: the swarm is complete when its last flyer
            // has been erased.
            std::erase(swarm->flyers, ref);
            Engine::Destroy(landed->gameObject());
        });
}

// A stopped swarm shows its remaining coins on the counter at once and still hands the whole total to
// the inventory: no coin has been granted before the completion step, and none may be lost.
void CoinFlyerController::StopFlyers() {
    for (const auto& context : m_contexts) {
        for (const auto& ref : context->flyers) {
            CoinFlyer* flyer = ref.get();
            if (!flyer) continue;
            // Landed flyers have already left the list, so no share is reported twice. If 3 of 10
            // coins have landed, the receiver gets the other 7 here, while the inventory gets all
            // 10 below.
            context->receiver->OnDropCoin(flyer->m_coinValue);
            Engine::Destroy(flyer->gameObject());
        }
        context->flyers.clear();
        // Makes the suspended FlyCo leave at its next check, before it could grant the same coins
        // again.
        context->isStopped = true;
        GrantCoins(context->coin);
        context->receiver->EndDropMode(0);
    }
    m_contexts.clear();
}

void CoinFlyerController::GrantCoins(int coins) {
    Player* player = Player::Instance();
    Inventory* inventory = player ? player->m_inventory.get() : nullptr;
    GameItem* coin = inventory ? inventory->GetItem(GameItemName::Name::Coin) : nullptr;
    // Without a player, an inventory or the Coin item the amount is only logged and not kept for
    // later.
    if (!coin) {
        Engine::Log::Error("No Coin item to add " + std::to_string(coins) + " coins to");
        return;
    }
    coin->ChangeGameItemValue(coins);
}

}  // namespace Morvu
