#include "board/StarCollectController.h"

#include <vector>

#include "board/BubbleLevelDef.h"
#include "engine/anim/Animation.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "play/BubbleGame.h"
#include "board/Stage.h"
#include "view/BubbleHud.h"
#include "view/BubbleResource.h"
#include "view/StarCollectEffect.h"
#include "view/UIScoreProgressBar.h"

namespace Morvu::BubbleGameNS {

using Engine::Vector3;

namespace {
UIScoreProgressBar* StarBar(const BubbleGame* game) {
    return game != nullptr && game->m_hud != nullptr ? game->m_hud->GetStarProgressBar() : nullptr;
}
}  // namespace

void BubbleSystem::StarCollectController::OnScoreChange(int32_t score) {
    BubbleSystem& system = *m_bubbleSystem;
    UIScoreProgressBar* bar = StarBar(dynamic_cast<const BubbleGame*>(system.m_bubbleGame));
    if (score == 0 || bar == nullptr || system.m_gameCtx == nullptr) return;
    const BubbleLevelDef* levelDef = system.m_gameCtx->levelDef();
    if (levelDef == nullptr) return;
    const std::vector<int32_t>& scores = levelDef->scores;
    while (system.m_starCount < static_cast<int32_t>(scores.size()) &&
           score >= scores[static_cast<size_t>(system.m_starCount)]) {
        const int32_t index = system.m_starCount++;
        // A level may have more thresholds than the bar has marks: those stars count but do not fly.
        if (!system.m_gameCtx->isBlackTheme() && index < bar->StarMarkCount()) system.StartRoutine(AddStarCo(index));
    }
}

Engine::Routine BubbleSystem::StarCollectController::AddStarCo(int starIndex) {
    BubbleSystem& system = *m_bubbleSystem;
    co_await Engine::NextFrame();
    BubbleResource* resource = BubbleResource::Instance();
    if (resource == nullptr || resource->m_starCollectEffectTemplate == nullptr) co_return;
    StarCollectEffect* made = Engine::GameObject::Instantiate(*resource->m_starCollectEffectTemplate, system.m_rootTransform);
    if (made == nullptr) co_return;
    made->gameObject()->SetActive(true);
    Engine::Ref<StarCollectEffect> effect(made);
    Engine::Ref<Engine::GameObject> effectObject(made->gameObject());
    Engine::Transform& effectTransform = made->transform();
    if (system.m_bubbleGame != nullptr && system.m_bubbleGame->GetStage() != nullptr) {
        const Engine::Bounds& world = system.m_bubbleGame->GetStage()->m_worldBounds;
        effectTransform.setPosition(world.center + Vector3(0.0f, kStartRaise * world.extents.y, 0.0f));
    }
    co_await Engine::NextFrame();

    auto stopped = [&] {
        if (effect && system.m_gameCtx != nullptr && system.m_gameCtx->gameIsStarted) return false;
        if (effectObject) Engine::Destroy(effectObject.get());
        return true;
    };
    while (true) {
        if (stopped()) co_return;
        Engine::Animation* intro = effect->m_animator;
        if (intro == nullptr || !intro->IsPlaying()) break;
        co_await Engine::NextFrame();
    }
    if (effect->m_animator != nullptr) effect->m_animator->setEnabled(false);
    UIScoreProgressBar* bar = StarBar(dynamic_cast<const BubbleGame*>(system.m_bubbleGame));
    Vector3 target = bar != nullptr ? bar->GetStarPosition(starIndex) : effectTransform.position();
    if (Engine::Transform* parent = effectTransform.parent()) target = parent->InverseTransformPoint(target);
    Vector3 start = effectTransform.localPosition();
    start.z = 0.0f;
    target.z = 0.0f;
    const Vector3 middle((start.x + target.x) * 0.5f + 1.0f, (start.y + target.y) * 0.5f, 0.0f);
    Engine::Tweens::LocalPath(effectTransform, {start, middle, target}, kFlightDuration);
    Engine::Tweens::Scale(effectTransform, kEndScale, kFlightDuration);
    while (Engine::Tweens::IsTweening(&effectTransform)) {
        if (stopped()) co_return;
        co_await Engine::NextFrame();
    }
    if (effect->m_particleOnReach != nullptr) effect->m_particleOnReach->Play();
    bar = StarBar(dynamic_cast<const BubbleGame*>(system.m_bubbleGame));
    if (effect->m_renderer != nullptr) {
        if (bar != nullptr) bar->LightenStar(starIndex, effect->m_renderer->bounds().width);
        effect->m_renderer->setEnabled(false);
    }
    while (effect->m_particleOnReach != nullptr && effect->m_particleOnReach->IsAlive()) {
        if (stopped()) co_return;
        co_await Engine::NextFrame();
    }
    if (effectObject) Engine::Destroy(effectObject.get());
}

}  // namespace Morvu::BubbleGameNS
