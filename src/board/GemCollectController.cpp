#include "board/GemCollectController.h"

#include <vector>

#include "board/BoardManager.h"
#include "board/OnBoardBubble.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "play/BubbleGame.h"
#include "play/BubbleGameTarget.h"
#include "view/BubbleHud.h"
#include "view/BubbleResource.h"
#include "board/BubbleView.h"
#include "board/IBoardPresentation.h"
#include "view/GemCollectEffect.h"
#include "view/RescuedBirdManager.h"

namespace Morvu::BubbleGameNS {

using Engine::Vector3;

GemCollectEffect* BubbleSystem::GemCollectController::NewEffect() const {
    BubbleResource* resource = BubbleResource::Instance();
    GemCollectEffect* effect = nullptr;
    if (resource != nullptr && resource->m_gemCollectEffectTemplate != nullptr) {
        effect = Engine::GameObject::Instantiate(*resource->m_gemCollectEffectTemplate, m_bubbleSystem->m_rootTransform);
    } else {
        Engine::Log::Error("GemCollectController: no gem collect effect template");
        Engine::GameObject* object = Engine::GameObject::Create("GemCollectEffect", m_bubbleSystem->m_rootTransform);
        effect = object->AddComponent<GemCollectEffect>();
        effect->m_transform = &object->transform();
        effect->m_renderer = object->AddComponent<Engine::SpriteRenderer>();
    }
    effect->gameObject()->SetActive(true);
    return effect;
}

void BubbleSystem::GemCollectController::CollectGem(OnBoardBubble& bubble) {
    m_bubbleSystem->m_boardManager->RemoveBubbleFromBoard(bubble, false);
    GemCollectEffect* effect = NewEffect();
    const Vector3 position = bubble.bubbleView != nullptr ? bubble.bubbleView->transform().position() : Vector3{};
    effect->m_transform->setPosition(position);

    BubbleGame* game = dynamic_cast<BubbleGame*>(m_bubbleSystem->m_bubbleGame);
    const BubbleGame::BubbleGameTarget* target = game != nullptr ? game->m_gameTarget.get() : nullptr;
    const bool defaultGem = target != nullptr && target->m_targetBubbleDef.has_value() &&
                            target->m_targetBubbleDef->gemType == BubbleGemType::Default;
    if (defaultGem) {
        if (BubbleResource* resource = BubbleResource::Instance(); resource != nullptr && effect->m_renderer != nullptr)
            effect->m_renderer->setSprite(resource->GetColorDesc(bubble.def.color).gem2Sprite);
        if (game->m_rescuedBirdManager != nullptr) game->m_rescuedBirdManager->RescueBird(bubble.def, effect->m_transform->position());
    } else if (effect->m_renderer != nullptr && target != nullptr && target->m_targetDef != nullptr) {
        effect->m_renderer->setSprite(target->m_targetDef->icon);
    }

    RunningContext& context = m_runningEffects.emplace_back();
    context.effect = effect;
    context.bubble = &bubble;
    m_bubbleSystem->StartRoutine(CollectGem(context));
}

Engine::Tween BubbleSystem::GemCollectController::FlyTo(GemCollectEffect& effect, Vector3 target) const {
    const Vector3 p = effect.m_transform->position();
    const Vector3 end{target.x, target.y, 0.0f};
    const float d = Engine::Vector2::Distance(p.xy(), end.xy());
    if (d < kStraightDistance) return Engine::Tweens::Move(*effect.m_transform, end, kFlightSpeed).SetSpeedBased();
    std::vector<Vector3> points;
    if (target.y <= p.y + kFarAbove) {
        points = {p, {p.x + (target.x - p.x) * 0.5f, p.y - kMidDip, 0.0f}, end};
    } else {
        const Vector3 u = (end - p).Normalized();
        Vector3 side{0.0f, 0.0f, 1.0f};
        if (!(target.x > p.x + 1.0f) && !(Engine::Random::Value() > 0.5f)) side = {0.0f, 0.0f, -1.0f};
        const Vector3 w = Vector3{u.y * side.z - u.z * side.y, u.z * side.x - u.x * side.z, u.x * side.y - u.y * side.x}.Normalized();
        points = {p, p + u * (d * kBendShare) + w * kBendOffset, end};
    }
    return Engine::Tweens::Path(*effect.m_transform, std::move(points), kFlightSpeed).SetSpeedBased();
}

Engine::Routine BubbleSystem::GemCollectController::CollectGem(RunningContext& context) {
    co_await Engine::NextFrame();
    BubbleGame* game = dynamic_cast<BubbleGame*>(m_bubbleSystem->m_bubbleGame);
    BubbleHud* hud = game != nullptr ? game->m_hud : nullptr;
    const Vector3 target = hud != nullptr ? hud->GetGemDropPoint() : Vector3{};
    if (OnBoardBubble* bubble = context.bubble) {
        if (bubble->bubbleView != nullptr)
            m_bubbleSystem->presentation().PlaySoapBubbleBurstWorld(bubble->bubbleView->transform().position(), true);
        m_bubbleSystem->m_boardManager->DestroyBubbleView(*bubble);
        context.bubble = nullptr;
    }

    GemCollectEffect& effect = *context.effect;
    const Engine::Tween dip =
        Engine::Tweens::LocalMove(*effect.m_transform, effect.m_transform->localPosition() - Vector3{0.0f, kDipDistance, 0.0f},
                                  kDipDuration);
    if (effect.m_animation != nullptr) effect.m_animation->Play();
    co_await dip.WaitForCompletion();
    if (context.tokenSrc.IsCancellationRequested()) {
        OnEffectComplete(context);
        co_return;
    }

    const Engine::Tween flight = FlyTo(effect, target);
    co_await flight.WaitForCompletion();
    if (context.tokenSrc.IsCancellationRequested()) {
        OnEffectComplete(context);
        co_return;
    }

    if (hud != nullptr) hud->UpdateTargetWithAnimation();
    const Engine::Tween vanish = Engine::Tweens::Scale(*effect.m_transform, 0.0f, kVanishDuration);
    if (effect.m_particleSystem != nullptr) effect.m_particleSystem->Play();
    auto landed = [&effect, vanish] {
        return !vanish.IsActive() && (effect.m_particleSystem == nullptr || !effect.m_particleSystem->IsAlive());
    };
    co_await Engine::WaitUntil(landed);
    OnEffectComplete(context);
}

void BubbleSystem::GemCollectController::OnEffectComplete(RunningContext& context) {
    if (context.effect != nullptr) Engine::Destroy(context.effect->gameObject());
    m_runningEffects.remove_if([&](const RunningContext& running) { return &running == &context; });
}

void BubbleSystem::GemCollectController::ResetState() {
    for (RunningContext& context : m_runningEffects) {
        context.tokenSrc.Cancel();
        if (context.bubble == nullptr) continue;
        m_bubbleSystem->m_boardManager->DestroyBubbleView(*context.bubble);
        context.bubble = nullptr;
    }
}

}  // namespace Morvu::BubbleGameNS
