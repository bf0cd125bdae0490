// The flights of earned stars and collected gems.
#include <vector>

#include "board/BubbleGameContext.h"
#include "board/BubbleSystem.h"
#include "board/BubbleView.h"
#include "board/IBubbleLevel.h"
#include "board/OnBoardBubble.h"
#include "board/Stage.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "play/BubbleGame.h"
#include "play/BubbleGameTarget.h"
#include "view/BoardPresentation.h"
#include "view/BubbleHud.h"
#include "view/BubbleResource.h"
#include "view/GemCollectEffect.h"
#include "view/RescuedBirdManager.h"
#include "view/StarCollectEffect.h"
#include "view/UIScoreProgressBar.h"

namespace Morvu::BubbleGameNS {

using Engine::Vector3;

namespace {

// Null both when no level is current and when the current level is not a BubbleGame, so callers
// need just one test.
BubbleGame* Game() { return dynamic_cast<BubbleGame*>(IBubbleLevel::Current()); }

UIScoreProgressBar* StarBar() {
    const BubbleGame* game = Game();
    return game != nullptr && game->m_hud != nullptr ? game->m_hud->GetStarProgressBar() : nullptr;
}

/// Where the flights fly: the bubble system's root.
Engine::Transform* FlightRoot() {
    const IBubbleLevel* level = IBubbleLevel::Current();
    const BubbleSystem* system = level != nullptr ? level->GetBubbleSystem() : nullptr;
    return system != nullptr ? system->m_rootTransform : nullptr;
}

// False also when there is no level or context, which makes a star in flight stop once the level
// is gone.
bool GameIsStarted() {
    const IBubbleLevel* level = IBubbleLevel::Current();
    const BubbleGameContext* context = level != nullptr ? level->GetGameContext() : nullptr;
    return context != nullptr && context->gameIsStarted;
}

}  // namespace

// Stars.

void BoardPresentation::FlyStar(int starIndex) {
    // A level may have more thresholds than the bar has marks: those stars count but do not fly.
    const UIScoreProgressBar* bar = StarBar();
    // With 3 marks, stars 0 to 2 fly and star 3 is skipped.
    if (bar == nullptr || starIndex >= bar->StarMarkCount()) return;
    StartRoutine(StarFlightCo(starIndex));
}

// One star's flight runs in order: intro, curved path, lit mark, burst, removal. It spans many
// frames, so the effect is held through Refs and checked again as the frames pass.
Engine::Routine BoardPresentation::StarFlightCo(int starIndex) {
    co_await Engine::NextFrame();
    BubbleResource* resource = BubbleResource::Instance();
    if (resource == nullptr || resource->m_starCollectEffectTemplate == nullptr) co_return;
    StarCollectEffect* made = Engine::GameObject::Instantiate(*resource->m_starCollectEffectTemplate, FlightRoot());
    if (made == nullptr) co_return;
    made->gameObject()->SetActive(true);
    Engine::Ref<StarCollectEffect> effect(made);
    Engine::Ref<Engine::GameObject> effectObject(made->gameObject());
    Engine::Transform& effectTransform = made->transform();
    if (const IBubbleLevel* level = IBubbleLevel::Current(); level != nullptr && level->GetStage() != nullptr) {
        const Engine::Bounds& world = level->GetStage()->m_worldBounds;
        // With a half-height of 5 the star starts 1.5 units above the stage's centre. Without a
        // stage it stays where it was instantiated.
        effectTransform.setPosition(world.center + Vector3(0.0f, kStarStartRaise * world.extents.y, 0.0f));
    }
    co_await Engine::NextFrame();

    // Returns true when the flight must end, after destroying what is left of the effect; the
    // caller then has to return at once. The object has its own Ref because the component may be
    // gone while the object remains.
    auto stopped = [&] {
        if (effect && GameIsStarted()) return false;
        if (effectObject) Engine::Destroy(effectObject.get());
        return true;
    };
    while (true) {
        if (stopped()) co_return;
        Engine::Animation* intro = effect->m_animator;
        if (intro == nullptr || !intro->IsPlaying()) break;
        co_await Engine::NextFrame();
    }
    // The intro has finished, so its animator is switched off and leaves the transform to the
    // tweens below.
    if (effect->m_animator != nullptr) effect->m_animator->setEnabled(false);
    UIScoreProgressBar* bar = StarBar();
    Vector3 target = bar != nullptr ? bar->GetStarPosition(starIndex) : effectTransform.position();
    // The path tween works in local space, while the bar gives a world position.
    if (Engine::Transform* parent = effectTransform.parent()) target = parent->InverseTransformPoint(target);
    Vector3 start = effectTransform.localPosition();
    start.z = 0.0f;
    target.z = 0.0f;
    // The middle point sits one unit right of halfway: from (0, 0) to (4, 6) the star passes
    // through (3, 3).
    const Vector3 middle((start.x + target.x) * 0.5f + 1.0f, (start.y + target.y) * 0.5f, 0.0f);
    Engine::Tweens::LocalPath(effectTransform, {start, middle, target}, kStarFlightDuration);
    Engine::Tweens::Scale(effectTransform, kStarEndScale, kStarFlightDuration);
    // Path and scale tweens share one duration and one target, so this single test waits for both.
    while (Engine::Tweens::IsTweening(&effectTransform)) {
        if (stopped()) co_return;
        co_await Engine::NextFrame();
    }
    if (effect->m_particleOnReach != nullptr) effect->m_particleOnReach->Play();
    // Fetched again because the HUD may have changed during the flight.
    bar = StarBar();
    if (effect->m_renderer != nullptr) {
        // The width is measured at the end of the shrinking, so the mark receives the size the
        // star has on arrival. The star is hidden right after, leaving only the burst visible.
        if (bar != nullptr) bar->LightenStar(starIndex, effect->m_renderer->bounds().width);
        effect->m_renderer->setEnabled(false);
    }
    while (effect->m_particleOnReach != nullptr && effect->m_particleOnReach->IsAlive()) {
        if (stopped()) co_return;
        co_await Engine::NextFrame();
    }
    if (effectObject) Engine::Destroy(effectObject.get());
}

// Gems.

void BoardPresentation::FlyGem(const OnBoardBubble& bubble) {
    BubbleResource* resource = BubbleResource::Instance();
    Engine::Transform* root = FlightRoot();
    GemCollectEffect* effect = nullptr;
    if (resource != nullptr && resource->m_gemCollectEffectTemplate != nullptr) {
        effect = Engine::GameObject::Instantiate(*resource->m_gemCollectEffectTemplate, root);
    } else {
        Engine::Log::Error("GemCollectController: no gem collect effect template");
        Engine::GameObject* object = Engine::GameObject::Create("GemCollectEffect", root);
        effect = object->AddComponent<GemCollectEffect>();
        effect->m_transform = &object->transform();
        effect->m_renderer = object->AddComponent<Engine::SpriteRenderer>();
    }
    effect->gameObject()->SetActive(true);
    // A bubble without a view starts its gem at the world origin.
    const Vector3 position = bubble.bubbleView != nullptr ? bubble.bubbleView->transform().position() : Vector3{};
    effect->m_transform->setPosition(position);

    BubbleGame* game = Game();
    const BubbleGame::BubbleGameTarget* target = game != nullptr ? game->m_gameTarget.get() : nullptr;
    const bool defaultGem = target != nullptr && target->m_targetBubbleDef.has_value() &&
                            target->m_targetBubbleDef->gemType == BubbleGemType::Default;
    // A default gem wears its bubble's colour and also frees a bird; any other target shows its
    // icon. defaultGem can only be true when target, and therefore game, is non-null, so game
    // needs no further test here.
    if (defaultGem) {
        if (resource != nullptr && effect->m_renderer != nullptr)
            effect->m_renderer->setSprite(resource->GetColorDesc(bubble.def.color).gem2Sprite);
        if (game->m_rescuedBirdManager != nullptr) game->m_rescuedBirdManager->RescueBird(bubble.def, effect->m_transform->position());
    } else if (effect->m_renderer != nullptr && target != nullptr && target->m_targetDef != nullptr) {
        effect->m_renderer->setSprite(target->m_targetDef->icon);
    }

    // The routine keeps a reference to this record across frames. A list keeps its elements in
    // place when others are added or removed; a vector could move them and leave the reference
    // dangling.
    GemFlight& flight = m_gemFlights.emplace_back();
    flight.effect = effect;
    StartRoutine(GemFlightCo(flight));
}

// Picks one of three routes by distance and height. All are speed based, so the number passed as
// duration is units per second: 3 units at speed 9 take about a third of a second.
Engine::Tween BoardPresentation::GemFlyTo(GemCollectEffect& effect, Vector3 target) const {
    const Vector3 p = effect.m_transform->position();
    const Vector3 end{target.x, target.y, 0.0f};
    const float d = Engine::Vector2::Distance(p.xy(), end.xy());
    if (d < kGemStraightDistance) return Engine::Tweens::Move(*effect.m_transform, end, kGemFlightSpeed).SetSpeedBased();
    std::vector<Vector3> points;
    if (target.y <= p.y + kGemFarAbove) {
        // From (0, 0) to (6, 2) the gem dips through (3, -0.5) on its way.
        points = {p, {p.x + (target.x - p.x) * 0.5f, p.y - kGemMidDip, 0.0f}, end};
    } else {
        const Vector3 u = (end - p).Normalized();
        Vector3 side{0.0f, 0.0f, 1.0f};
        // A target more than 1 unit to the right always gets the +z side; otherwise chance picks
        // the sign, and with it the side the curve bends to.
        if (!(target.x > p.x + 1.0f) && !(Engine::Random::Value() > 0.5f)) side = {0.0f, 0.0f, -1.0f};
        // The cross product of direction and side gives a unit vector across the flight. From (0,
        // 0) to (0, 7) with +z it is (1, 0), so the path bends through (0.5, 3).
        const Vector3 w = Vector3{u.y * side.z - u.z * side.y, u.z * side.x - u.x * side.z, u.x * side.y - u.y * side.x}.Normalized();
        points = {p, p + u * (d * kGemBendShare) + w * kGemBendOffset, end};
    }
    return Engine::Tweens::Path(*effect.m_transform, std::move(points), kGemFlightSpeed).SetSpeedBased();
}

// Dips the gem, flies it to the counter and lets it vanish. Every way out goes through
// OnGemFlightComplete, which destroys the effect and drops the record.
Engine::Routine BoardPresentation::GemFlightCo(GemFlight& flight) {
    co_await Engine::NextFrame();
    BubbleGame* game = Game();
    BubbleHud* hud = game != nullptr ? game->m_hud : nullptr;
    const Vector3 target = hud != nullptr ? hud->GetGemDropPoint() : Vector3{};

    GemCollectEffect& effect = *flight.effect;
    const Engine::Tween dip = Engine::Tweens::LocalMove(
        *effect.m_transform, effect.m_transform->localPosition() - Vector3{0.0f, kGemDipDistance, 0.0f}, kGemDipDuration);
    if (effect.m_animation != nullptr) effect.m_animation->Play();
    co_await dip.WaitForCompletion();
    // The flag is read only once a tween has finished, so a cancelled gem completes its current
    // dip or flight before it disappears.
    if (flight.cancelled) {
        OnGemFlightComplete(flight);
        co_return;
    }

    const Engine::Tween fly = GemFlyTo(effect, target);
    co_await fly.WaitForCompletion();
    if (flight.cancelled) {
        OnGemFlightComplete(flight);
        co_return;
    }

    // The counter changes on arrival, so a flight that ended at either check above never updates
    // it.
    if (hud != nullptr) hud->UpdateTargetWithAnimation();
    const Engine::Tween vanish = Engine::Tweens::Scale(*effect.m_transform, 0.0f, kGemVanishDuration);
    if (effect.m_particleSystem != nullptr) effect.m_particleSystem->Play();
    // Both the shrinking and the particles must be over, since destroying the effect sooner would
    // cut the burst short.
    auto landed = [&effect, vanish] {
        return !vanish.IsActive() && (effect.m_particleSystem == nullptr || !effect.m_particleSystem->IsAlive());
    };
    co_await Engine::WaitUntil(landed);
    OnGemFlightComplete(flight);
}

void BoardPresentation::OnGemFlightComplete(GemFlight& flight) {
    if (flight.effect != nullptr) Engine::Destroy(flight.effect->gameObject());
    // Matches by address, so only this flight's record goes. The reference is dead afterwards, and
    // the routine must not touch it again.
    m_gemFlights.remove_if([&](const GemFlight& running) { return &running == &flight; });
}

// Only marks the flights; each routine removes its own record later. Clearing the list here would
// leave running routines with dangling references. A gem already vanishing no longer reads the
// flag and ends normally.
void BoardPresentation::CancelGemFlights() {
    for (GemFlight& flight : m_gemFlights) flight.cancelled = true;
}

}  // namespace Morvu::BubbleGameNS
