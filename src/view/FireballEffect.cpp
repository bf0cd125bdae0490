/*
 * Darkens the stage with a black square, then plays a burst of fire turned along the shot. Create
 * builds the objects and leaves them hidden. PlayEffect starts PlayCo, which spreads the steps
 * over several frames, and ResetState cuts that routine off at any point. m_running covers the
 * time from PlayEffect until the last particle has died, which is shorter than the routine itself,
 * since the darkening may still be fading out by then.
 */
#include "view/FireballEffect.h"

#include <cmath>

#include "board/Stage.h"
#include "data/AudioManager.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "play/BubbleGame.h"

namespace Morvu::BubbleGameNS {

using Engine::Color;
using Engine::GameObject;
using Engine::ParticleSystem;
using Engine::Vector2;
using Engine::Vector3;

namespace {
/// The darkening sits above the board; the fire above the shot.
constexpr const char* kBackgroundLayer = "Default+1";
constexpr int kBackgroundOrder = 200;
constexpr const char* kFireLayer = "Foreground";
constexpr int kFireOrder = 50;
/// The cone of flames around the shot's direction, in degrees.
constexpr float kConeArc = 50.0f;

// The lifetime, speed and size passed in are upper ends: a lifetime of 0.5 gives particles living
// between 0.3 and 0.5 s. The system neither loops nor starts by itself, so nothing burns until
// PlayCo plays it.
ParticleSystem* AddFire(GameObject& object, float lifetime, float speed, float size, float rate, Color color) {
    auto* fire = object.AddComponent<ParticleSystem>();
    fire->setSprite(Engine::ArtCatalogue::Shared().Get("effect/spark"));
    fire->setSortingLayerName(kFireLayer);
    fire->setSortingOrder(kFireOrder);
    fire->main.loop = false;
    // Emission covers 60% of the hold, 0.48 s of 0.8 s, so the last flames die out around the time
    // the stage brightens.
    fire->main.duration = FireballEffect::kFireHold * 0.6f;
    fire->main.playOnAwake = false;
    fire->main.startLifetime = {lifetime * 0.6f, lifetime};
    fire->main.startSpeed = {speed * 0.5f, speed};
    fire->main.startSize = {size * 0.5f, size};
    fire->main.startColor = color;
    fire->emission.rateOverTime = rate;
    fire->shape.radius = 0.1f;
    fire->colorOverLifetime.enabled = true;
    // Goes from white at t = 0 to a fully transparent orange {1, 0.4, 0, 0} at t = 1.
    fire->colorOverLifetime.color = [](float t) { return Color{1.0f, 1.0f - 0.6f * t, 1.0f - t, 1.0f - t}; };
    return fire;
}
}  // namespace

FireballEffect* FireballEffect::Create(Engine::Transform* parent) {
    GameObject* root = GameObject::Create("FireballEffect", parent);
    auto* effect = root->AddComponent<FireballEffect>();

    GameObject* background = GameObject::Create("Darken", &root->transform());
    effect->m_backgroundRenderer = background->AddComponent<Engine::SpriteRenderer>();
    effect->m_backgroundRenderer->setSprite(Engine::Sprite::Square());
    effect->m_backgroundRenderer->setSize({1.0f, 1.0f});
    effect->m_backgroundRenderer->setSortingLayerName(kBackgroundLayer);
    effect->m_backgroundRenderer->setSortingOrder(kBackgroundOrder);

    // A glow at the muzzle with a cone of flames pointing up its local y axis.
    GameObject* fire = GameObject::Create("Fire", &root->transform());
    effect->m_effectPS = AddFire(*fire, 0.35f, 1.0f, 1.2f, 30.0f, {1.0f, 0.85f, 0.4f, 1.0f});
    effect->m_effectPS->shape.radius = 0.0f;
    GameObject* cone = GameObject::Create("Flames", &fire->transform());
    // The arc opens from the local x axis, so turning by 90 - 25 = 65 degrees makes it span 65 to
    // 115 degrees, centred on the y axis.
    cone->transform().setLocalRotationZ(90.0f - kConeArc / 2.0f);
    ParticleSystem* flames = AddFire(*cone, 0.5f, 9.0f, 0.6f, 160.0f, {1.0f, 0.6f, 0.15f, 1.0f});
    flames->shape.arc = kConeArc;
    effect->HideAll();
    return effect;
}

void FireballEffect::Awake() { HideAll(); }

// The null checks let this run from Awake before Create has filled the two pointers.
void FireballEffect::HideAll() {
    if (m_effectPS != nullptr) {
        m_effectPS->Stop(true, Engine::ParticleStopBehavior::StopEmittingAndClear);
        m_effectPS->gameObject()->SetActive(false);
    }
    if (m_backgroundRenderer != nullptr) {
        // A fade still running would go on changing the alpha after the square is hidden.
        Engine::Tweens::Kill(m_backgroundRenderer);
        m_backgroundRenderer->gameObject()->SetActive(false);
    }
}

void FireballEffect::PlayEffect(BubbleGame* bubbleGame, Vector3 sourcePos, Vector2 dir) {
    if (m_running) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(kSoundName);
    // An earlier PlayCo may still be waiting for its darkening to fade out; left alone, its last
    // step would hide the new darkening.
    StopAllRoutines();
    m_running = true;
    StartRoutine(PlayCo(bubbleGame, sourcePos, dir));
}

Engine::Routine FireballEffect::PlayCo(BubbleGame* bubbleGame, Vector3 sourcePos, Vector2 dir) {
    co_await Engine::NextFrame();
    if (m_backgroundRenderer != nullptr) {
        Engine::Transform& cover = m_backgroundRenderer->transform();
        // The square is laid out once and keeps its size. Without a game or stage the flag stays
        // false, so the next play tries again. Its side is one unit, so the scale is twice the
        // extents: an extent of 5 gives 10.
        if (!m_isLayout && bubbleGame != nullptr && bubbleGame->m_stage != nullptr) {
            const Engine::Bounds& bounds = bubbleGame->m_stage->m_worldBounds;
            cover.setPosition(bounds.center);
            cover.setLocalScale({2.0f * bounds.extents.x, 2.0f * bounds.extents.y, 1.0f});
            m_isLayout = true;
        }
        Engine::Tweens::Kill(m_backgroundRenderer);
        m_backgroundRenderer->setColor({0.0f, 0.0f, 0.0f, 0.0f});
        m_backgroundRenderer->gameObject()->SetActive(true);
        Engine::Tweens::Fade(*m_backgroundRenderer, kDarkAlpha, kFadeDuration);
    }
    co_await Engine::NextFrame();

    if (m_effectPS != nullptr) {
        // Place and angle are set before the fire is switched on. A shot straight up, (0, 1),
        // gives 90 - 90 = 0 degrees; one to the right, (1, 0), gives -90.
        Engine::Transform& fire = m_effectPS->transform();
        fire.setPosition(sourcePos);
        // Its up axis along the shot.
        fire.setLocalRotationZ(std::atan2(dir.y, dir.x) * Engine::kRad2Deg - 90.0f);
        m_effectPS->gameObject()->SetActive(true);
        m_effectPS->Play();
    }
    co_await Engine::WaitForSeconds(kFireHold);

    if (m_backgroundRenderer != nullptr) Engine::Tweens::Fade(*m_backgroundRenderer, 0.0f, kFadeDuration);
    co_await Engine::WaitWhile([this] { return m_effectPS != nullptr && m_effectPS->IsAlive(true); });
    if (m_effectPS != nullptr) m_effectPS->gameObject()->SetActive(false);
    // Cleared before the fade-out is awaited, so a new shot is accepted from here on.
    m_running = false;

    co_await Engine::WaitWhile([this] { return m_backgroundRenderer != nullptr && Engine::Tweens::IsTweening(m_backgroundRenderer); });
    if (m_backgroundRenderer != nullptr) m_backgroundRenderer->gameObject()->SetActive(false);
}

void FireballEffect::ResetState() {
    StopAllRoutines();
    // The stopped routine no longer reaches its own clearing of the flag; without this line
    // PlayEffect would ignore later shots.
    m_running = false;
    HideAll();
}

}  // namespace Morvu::BubbleGameNS
