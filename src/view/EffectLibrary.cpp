/*
 * Builds the board's effects in code from emitters, sprites and short animation clips. Populate
 * fills an EffectManager with particle pools, the score, toast and burst managers and two booster
 * hints; the Create functions make the moves hint, the alarm and the shot trail, each on its own.
 * The helpers work in layers: an Emitter describes one particle system, MakeParticle joins one or
 * more into a template, and MakePool wraps the template with its sound. Clips that fade a sprite
 * need the alpha property, so the public builders that use clips register it first.
 */
#include "view/EffectLibrary.h"

#include <string>

#include "data/IntToStringStatic.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Paths.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "view/AnimatorPose.h"
#include "view/BubbleArt.h"
#include "view/BubbleScoreEffectManager.h"
#include "view/EffectLabel.h"
#include "view/EffectManager.h"
#include "view/HintEffects.h"
#include "view/ModifiedBubbleEffectManager.h"
#include "view/NumberToastEffectManager.h"

namespace Morvu::BubbleGameNS {
namespace {
using Engine::Color;
using Engine::GameObject;
using Engine::MinMaxValue;
using Engine::ParticleSystem;

// The same name serves for registering the property and for the curves that drive it; the two must
// match exactly.
constexpr const char* kAlpha = "SpriteRenderer.alpha";

/// How one particle system of an effect looks and moves.
struct Emitter {
    const char* sprite = nullptr;  // art name; a disc when null
    Color color = Color::White();
    // Serves both as the size of the single burst and as the most particles alive at once.
    int count = 12;
    MinMaxValue speed{1.0f, 3.0f};
    MinMaxValue lifetime{0.3f, 0.6f};
    MinMaxValue size{0.15f, 0.3f};
    float gravity = 0.0f;
    float radius = 0.1f;
    float arc = 360.0f;
    /// Fades out over the particle's life.
    bool fade = true;
    // In degrees. Any value but 0 gives the emitter a child object of its own in MakeParticle; on
    // a root emitter it is not read.
    float rotation = 0.0f;
};

std::shared_ptr<Engine::Sprite> Art(const char* name) {
    return name != nullptr ? Engine::ArtCatalogue::Shared().Get(name) : nullptr;
}

ParticleSystem* AddEmitter(GameObject& object, const Emitter& e) {
    auto* ps = object.AddComponent<ParticleSystem>();
    // Switching the object on does not start the particles by itself; they wait for a call to
    // play.
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 0.05f;
    ps->main.startLifetime = e.lifetime;
    ps->main.startSpeed = e.speed;
    ps->main.startSize = e.size;
    ps->main.startColor = e.color;
    ps->main.gravityModifier = e.gravity;
    ps->main.maxParticles = e.count;
    ps->emission.rateOverTime = 0.0f;
    // With no steady rate, all particles leave in one burst at time 0; maxParticles has the same
    // count, so the burst fits.
    ps->emission.bursts = {{0.0f, e.count}};
    ps->shape.radius = e.radius;
    ps->shape.arc = e.arc;
    if (e.fade) {
        ps->colorOverLifetime.enabled = true;
        // At half the life alpha is 1 - 0.25 = 0.75, so particles stay clearly visible for long
        // and fade late.
        ps->colorOverLifetime.color = [](float t) { return Color{1.0f, 1.0f, 1.0f, 1.0f - t * t}; };
    }
    if (e.sprite != nullptr) ps->setSprite(Art(e.sprite));
    ps->setSortingLayerName(EffectLibrary::kParticleLayer);
    return ps;
}

/// A template object, inactive, under `parent`, with its root emitter and the emitters played with it. Those
/// that emit as the root does sit on the root object itself, after the root's, in the order given: a pooled
/// effect is switched on and off at every play, and each object of its own would add to that walk. Only a
/// turned emitter gets a child object, for its turn.
template <typename Particle = RecycleParticle>
Particle* MakeParticle(Engine::Transform& parent, const std::string& name, const Emitter& root,
                       std::initializer_list<Emitter> children = {}) {
    GameObject* object = GameObject::Create(name, &parent);
    // Off before any component is added, so the template is never active with an effect on it.
    object->SetActive(false);
    auto* particle = object->AddComponent<Particle>();
    particle->m_transform = &object->transform();
    // The root's system has to be the object's first, since Populate finds the colour match
    // systems by their position.
    particle->m_particleSystem = AddEmitter(*object, root);
    int i = 0;
    for (const Emitter& child : children) {
        ++i;
        if (child.rotation == 0.0f) {
            AddEmitter(*object, child);
            continue;
        }
        GameObject* childObject = GameObject::Create(name + "_" + std::to_string(i), &object->transform());
        childObject->transform().setLocalRotationZ(child.rotation);
        AddEmitter(*childObject, child);
    }
    return particle;
}

RecycleParticlePool* MakePool(Engine::Transform& parent, const std::string& name, RecycleParticle* particle,
                              std::string sound, PopSoundChain* chain) {
    GameObject* object = GameObject::Create(name, &parent);
    auto* pool = object->AddComponent<RecycleParticlePool>();
    pool->m_containerTransform = &object->transform();
    // The template moves from the shared parent into its pool's container; false keeps its local
    // placement rather than its world one.
    particle->transform().SetParent(&object->transform(), false);
    pool->m_objectTemplate = particle;
    pool->m_soundGroupName = std::move(sound);
    // Populate gives each pool either a sound name or the pop chain. The chain is held as a plain
    // pointer, so it must live as long as the pool uses it.
    pool->m_soundChain = chain;
    return pool;
}

std::shared_ptr<Engine::AudioClip> Sound(const char* name) {
    return Engine::AudioClip::Load(Engine::Paths::streamingAssetsPath() + "/Sounds/" + name + ".wav");
}

Engine::AudioSource* AddSound(GameObject& object, const char* name) {
    auto* source = object.AddComponent<Engine::AudioSource>();
    source->setPlayOnAwake(false);
    source->setClip(Sound(name));
    return source;
}

Engine::SpriteRenderer* AddSprite(GameObject& object, std::shared_ptr<Engine::Sprite> sprite, const char* layer,
                                  int order = 0) {
    auto* renderer = object.AddComponent<Engine::SpriteRenderer>();
    renderer->setSprite(std::move(sprite));
    renderer->setSortingLayerName(layer);
    renderer->setSortingOrder(order);
    return renderer;
}

/// A pop: the scale grows from `from` past `peak` to 1 in the first quarter, the sprite fades over the last third.
std::shared_ptr<Engine::AnimationClip> PopClip(const std::string& name, float length, float from, float peak,
                                               float rise, bool fadeOut) {
    auto clip = std::make_shared<Engine::AnimationClip>(name, length);
    // For the toast (length 0.9, from 0.3, peak 1.3) the scale is 0.3 at 0 s, 1.3 at 0.135 s and 1
    // from 0.225 s on.
    const Engine::AnimationCurve scale({{0.0f, from}, {length * 0.15f, peak}, {length * 0.25f, 1.0f}, {length, 1.0f}});
    clip->SetCurve("", "localScale.x", scale);
    clip->SetCurve("", "localScale.y", scale);
    // The curve writes the local height itself, from 0 up to rise, so a rising object has to be a
    // child whose parent holds the place. With rise 0 there is no curve and the object keeps its
    // own position.
    if (rise != 0.0f) clip->SetCurve("", "localPosition.y", Engine::AnimationCurve::EaseInOut(0.0f, 0.0f, length, rise));
    // For length 0.9 the sprite is opaque until 0.594 s and gone at 0.9 s. Without the fade, the
    // clip leaves the alpha alone.
    if (fadeOut)
        clip->SetCurve("", kAlpha, Engine::AnimationCurve({{0.0f, 1.0f}, {length * 0.66f, 1.0f}, {length, 0.0f}}));
    return clip;
}

/// An object whose look follows its animator: one state (the entry) with its clip.
Engine::Animator* AddAnimatedState(GameObject& object, const std::string& state, float length,
                                   std::shared_ptr<Engine::AnimationClip> clip) {
    auto* animator = object.AddComponent<Engine::Animator>();
    // State and clip each carry a length, and the callers pass the same number for both to keep
    // them in step.
    animator->AddState(state, length);
    auto* pose = object.AddComponent<AnimatorPose>();
    pose->m_animator = animator;
    pose->SetClip(state, std::move(clip));
    return animator;
}

/// The number stands where the bubble scored; its clip lifts and fades the body that shows the label.
BubbleScoreEffect* MakeScoreTemplate(Engine::Transform& parent) {
    GameObject* object = GameObject::Create("BubbleScore", &parent);
    object->SetActive(false);
    auto* effect = object->AddComponent<BubbleScoreEffect>();
    // The clip moves Body's local height, so the root stays where the score was placed and only
    // the child rises.
    GameObject* body = GameObject::Create("Body", &object->transform());
    auto* label = body->AddComponent<EffectLabel>();
    label->m_renderer = AddSprite(*body, nullptr, EffectLibrary::kOverlayLayer, 10);
    effect->m_textMesh = label;
    // The first number shown would build the number texts and open the font's glyph and shaping tables, a
    // couple of milliseconds in the frame of the first pop: they are made here, while the scene loads.
    IntToStringStatic::Load();
    // Load must come first, as it builds the strings that GetString hands out. The result is
    // dropped here, but the sprite stays in the label cache.
    EffectLabel::Draw(IntToStringStatic::GetString(0));
    auto clip = std::make_shared<Engine::AnimationClip>("ScoreRise", 0.8f);
    const Engine::AnimationCurve scale({{0.0f, 0.4f}, {0.12f, 1.2f}, {0.2f, 1.0f}, {0.8f, 1.0f}});
    clip->SetCurve("Body", "localScale.x", scale);
    clip->SetCurve("Body", "localScale.y", scale);
    clip->SetCurve("Body", "localPosition.y", Engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 0.8f, 0.7f));
    clip->SetCurve("Body", kAlpha, Engine::AnimationCurve({{0.0f, 1.0f}, {0.5f, 1.0f}, {0.8f, 0.0f}}));
    auto* animation = object->AddComponent<Engine::Animation>();
    animation->setClip(clip);
    effect->m_animation = animation;
    return effect;
}

NumberToastEffect* MakeToastTemplate(Engine::Transform& parent) {
    GameObject* object = GameObject::Create("NumberToast", &parent);
    object->SetActive(false);
    auto* toast = object->AddComponent<NumberToastEffect>();
    GameObject* ctrl = GameObject::Create("Ctrl", &object->transform());
    // Ctrl has its own switch besides the root's, so both must be on before the number shows.
    ctrl->SetActive(false);
    auto* label = ctrl->AddComponent<EffectLabel>();
    label->m_renderer = AddSprite(*ctrl, nullptr, EffectLibrary::kOverlayLayer, 20);
    toast->m_label = label;
    toast->m_ctrlTransform = &ctrl->transform();
    toast->m_animation = AddAnimatedState(*ctrl, "Show", 0.9f, PopClip("ToastShow", 0.9f, 0.3f, 1.3f, 0.45f, true));
    return toast;
}

ModifiedBubbleBurstEffect* MakeBurstTemplate(Engine::Transform& parent) {
    GameObject* object = GameObject::Create("ModifiedBurst", &parent);
    object->SetActive(false);
    auto* burst = object->AddComponent<ModifiedBubbleBurstEffect>();
    GameObject* sign = GameObject::Create("Sign", &object->transform());
    burst->m_renderer = AddSprite(*sign, nullptr, EffectLibrary::kOverlayLayer, 5);
    burst->m_animation = AddAnimatedState(*sign, "Burst", 0.6f, PopClip("BurstSign", 0.6f, 0.5f, 1.6f, 0.35f, true));
    // Sparks is a sibling of Sign, so the sign's scaling, rise and fade do not carry over to the
    // particles.
    GameObject* sparks = GameObject::Create("Sparks", &object->transform());
    burst->m_burstParticleSystem = AddEmitter(
        *sparks, {"effect/spark", Color{1.0f, 0.95f, 0.6f}, 14, {1.5f, 3.5f}, {0.3f, 0.55f}, {0.12f, 0.25f}});
    return burst;
}

BoosterFullHintEffect* MakeBoosterFullHint(Engine::Transform& parent, const std::string& name, const char* icon) {
    GameObject* object = GameObject::Create(name, &parent);
    object->SetActive(false);
    auto* hint = object->AddComponent<BoosterFullHintEffect>();
    AddSprite(*object, Art(icon), EffectLibrary::kOverlayLayer, 30);
    // A rise of 0 leaves the position out of the clip, so the hint swells and fades where it was
    // put.
    hint->m_animator = AddAnimatedState(*object, "Full", 1.0f, PopClip("BoosterFull", 1.0f, 0.2f, 1.5f, 0.0f, true));
    AddSound(*object, "star");
    return hint;
}

}  // namespace

void EffectLibrary::RegisterClipProperties() {
    // Each builder can call this without knowing who came first; only the first call in a run
    // registers.
    static bool registered = false;
    if (registered) return;
    registered = true;
    Engine::AnimationClip::RegisterProperty(
        kAlpha, [](GameObject& object) -> Engine::Component* { return object.GetComponent<Engine::SpriteRenderer>(); },
        [](Engine::Component& component, float value) {
            auto& renderer = static_cast<Engine::SpriteRenderer&>(component);
            // Read, changed and written back, so only the alpha moves and a tint set elsewhere
            // stays.
            Color color = renderer.color();
            color.a = value;
            renderer.setColor(color);
        });
}

void EffectLibrary::Populate(EffectManager& manager) {
    RegisterClipProperties();
    Engine::Transform& root = manager.transform();
    GameObject* poolsObject = GameObject::Create("EffectPools", &root);
    Engine::Transform& pools = poolsObject->transform();
    // Taken once here, so the manager must already have its chain; if it had none, the pools below
    // would be built with null.
    PopSoundChain* pops = manager.m_popSoundChain.get();
    const Color white = Color::White();

    // A bubble bursting: shards of the bubble's own picture, sparks in its colour and a soft flash.
    auto* colorMatch = MakeParticle<ColorMatchParticle>(
        pools, "ColorMatch", {"effect/spark", white, 6, {0.5f, 1.2f}, {0.2f, 0.3f}, {0.5f, 0.7f}},
        {{nullptr, white, 8, {1.0f, 2.5f}, {0.35f, 0.6f}, {0.25f, 0.45f}, 1.5f, 0.2f},
         {"effect/spark", white, 10, {1.5f, 3.5f}, {0.25f, 0.45f}, {0.12f, 0.22f}},
         {nullptr, white, 1, {0.0f}, {0.18f}, {1.1f}, 0.0f, 0.0f}});
    {
        std::vector<ParticleSystem*> systems;
        // Order matters: index 0 is the root's own system, and 1 to 3 follow the list above. None
        // of them is turned, so all four sit on one object. The true asks for components on
        // inactive objects too, which the template still is.
        colorMatch->gameObject()->GetComponentsInChildren(systems, true);
        // The children in the order made: shards of the picture, tinted sparks, the flash.
        colorMatch->m_spriteShapeParticleSystem = systems.size() > 1 ? systems[1] : nullptr;
        colorMatch->m_particleSystem1 = systems.size() > 2 ? systems[2] : nullptr;
        colorMatch->m_particleSystem2 = systems.size() > 3 ? systems[3] : nullptr;
    }
    manager.m_colorMatchPool = MakePool(pools, "ColorMatchPool", colorMatch, {}, pops);

    const Color wood{0.62f, 0.42f, 0.24f}, iceBlue{0.75f, 0.92f, 1.0f}, inkDark{0.16f, 0.12f, 0.26f};
    manager.m_woodBreakPool = MakePool(
        pools, "WoodBreakPool",
        MakeParticle(pools, "WoodBreak", {nullptr, wood, 10, {1.5f, 3.0f}, {0.4f, 0.7f}, {0.12f, 0.24f}, 2.0f, 0.2f}),
        "bubble_collide", nullptr);
    // The laser's beam runs both ways along its direction.
    const Color laser{1.0f, 0.35f, 0.35f};
    // An arc of 1 degree makes a narrow ray, and the second emitter, turned by 180 degrees, gets a
    // child object for the opposite one. At 10 to 16 units per second for 0.35 to 0.5 s, a spark
    // travels 3.5 to 8 units.
    manager.m_directionalLaserPool = MakePool(
        pools, "DirectionalLaserPool",
        MakeParticle(pools, "DirectionalLaser",
                     {"effect/spark", laser, 24, {10.0f, 16.0f}, {0.35f, 0.5f}, {0.25f, 0.4f}, 0.0f, 0.0f, 1.0f},
                     {{"effect/spark", laser, 24, {10.0f, 16.0f}, {0.35f, 0.5f}, {0.25f, 0.4f}, 0.0f, 0.0f, 1.0f, true,
                       180.0f}}),
        "laser", nullptr);
    const Color bolt{1.0f, 0.95f, 0.45f};
    // Built like the laser, but slower: 6 to 12 units per second for 0.3 to 0.5 s reach 1.8 to 6
    // units.
    manager.m_lightningPool = MakePool(
        pools, "LightningPool",
        MakeParticle(pools, "Lightning",
                     {"effect/spark", bolt, 30, {6.0f, 12.0f}, {0.3f, 0.5f}, {0.2f, 0.4f}, 0.0f, 0.0f, 1.0f},
                     {{"effect/spark", bolt, 30, {6.0f, 12.0f}, {0.3f, 0.5f}, {0.2f, 0.4f}, 0.0f, 0.0f, 1.0f, true,
                       180.0f}}),
        "lightning", nullptr);
    manager.m_cloudBreakPool = MakePool(
        pools, "CloudBreakPool",
        MakeParticle(pools, "CloudBreak", {"effect/smoke_puff", white, 6, {0.6f, 1.4f}, {0.5f, 0.8f}, {0.4f, 0.7f}}),
        {}, pops);
    manager.m_clonePool = MakePool(
        pools, "ClonePool",
        MakeParticle(pools, "Clone", {"effect/star", Color{0.8f, 1.0f, 0.8f}, 8, {0.8f, 1.8f}, {0.4f, 0.7f}, {0.2f, 0.35f}}),
        "star", nullptr);
    manager.m_spiderWebPool = MakePool(
        pools, "SpiderWebPool",
        MakeParticle(pools, "SpiderWeb", {nullptr, Color{0.92f, 0.92f, 0.95f}, 10, {1.0f, 2.2f}, {0.4f, 0.6f}, {0.06f, 0.12f}, 1.0f}),
        {}, pops);
    manager.m_icePool = MakePool(
        pools, "IcePool",
        MakeParticle(pools, "Ice", {"effect/spark", iceBlue, 12, {1.5f, 3.5f}, {0.35f, 0.6f}, {0.15f, 0.3f}, 2.0f, 0.2f}),
        {}, pops);
    manager.m_soapBubblePool = MakePool(
        pools, "SoapBubblePool",
        MakeParticle(pools, "SoapBubble", {nullptr, Color{0.85f, 0.95f, 1.0f, 0.8f}, 8, {0.8f, 2.0f}, {0.3f, 0.5f}, {0.12f, 0.25f}}),
        {}, pops);
    manager.m_timboPool = MakePool(
        pools, "TimboPool",
        MakeParticle(pools, "Timbo", {"effect/star", Color{1.0f, 0.8f, 0.3f}, 8, {1.0f, 2.5f}, {0.35f, 0.55f}, {0.15f, 0.3f}}),
        {}, pops);
    // A blast: a ring of fire sparks, embers that fall, and smoke.
    manager.m_bombPool = MakePool(
        pools, "BombPool",
        MakeParticle(pools, "Bomb", {"effect/spark", Color{1.0f, 0.6f, 0.15f}, 28, {2.5f, 5.5f}, {0.35f, 0.7f}, {0.2f, 0.4f}},
                     {{nullptr, Color{1.0f, 0.85f, 0.3f}, 16, {1.0f, 3.0f}, {0.5f, 0.9f}, {0.08f, 0.16f}, 1.5f},
                      {"effect/smoke_puff", Color{0.55f, 0.5f, 0.5f, 0.8f}, 8, {0.5f, 1.2f}, {0.6f, 1.0f}, {0.4f, 0.8f}}}),
        "bomb", nullptr);
    manager.m_inkPool = MakePool(
        pools, "InkPool",
        MakeParticle(pools, "Ink", {nullptr, inkDark, 12, {1.0f, 2.5f}, {0.4f, 0.7f}, {0.12f, 0.3f}, 1.2f}), {}, pops);
    manager.m_chameleonPool = MakePool(
        pools, "ChameleonPool",
        MakeParticle(pools, "Chameleon", {nullptr, white, 6, {1.0f, 2.2f}, {0.35f, 0.6f}, {0.25f, 0.4f}, 1.5f, 0.2f}),
        {}, pops);
    // The arc of 180 degrees sends the sparks over half a circle, where the other pools spread
    // over a full one or along a ray.
    manager.m_bubbleDropBurstPool = MakePool(
        pools, "BubbleDropBurstPool",
        MakeParticle(pools, "BubbleDropBurst",
                     {"effect/spark", Color{1.0f, 1.0f, 0.85f}, 12, {1.5f, 3.0f}, {0.3f, 0.5f}, {0.18f, 0.3f}, 1.0f, 0.2f, 180.0f}),
        "land", nullptr);

    // The three managers share this object; each has its own container for what it shows, with the
    // template beside it and not inside.
    GameObject* parts = GameObject::Create("EffectParts", &root);
    auto* scores = parts->AddComponent<BubbleScoreEffectManager>();
    scores->m_containerTransform = &GameObject::Create("ScoreNumbers", &parts->transform())->transform();
    scores->m_scoreTemplate = MakeScoreTemplate(parts->transform());
    manager.m_bubbleScoreEffectManager = scores;

    auto* toasts = parts->AddComponent<NumberToastEffectManager>();
    toasts->m_effectContainerTransform = &GameObject::Create("Toasts", &parts->transform())->transform();
    toasts->m_effectTemplate = MakeToastTemplate(parts->transform());
    manager.m_numberToastEffectManager = toasts;

    auto* bursts = parts->AddComponent<ModifiedBubbleEffectManager>();
    bursts->m_effectContainerTransfrom = &GameObject::Create("Bursts", &parts->transform())->transform();
    bursts->m_burstEffectTemplate = MakeBurstTemplate(parts->transform());
    // The Sign in the burst template has no sprite of its own, so the manager holds both pictures.
    bursts->m_addSprite = Art("bubble/Modified/add");
    bursts->m_minusSprite = Art("bubble/Modified/subtract");
    manager.m_modifiedBubbleEffectManager = bursts;

    manager.m_comboHintFullEffect = MakeBoosterFullHint(parts->transform(), "ComboFullHint", "booster/Fireball");
    manager.m_collectFullHintEffect = MakeBoosterFullHint(parts->transform(), "CollectFullHint", "booster/Bomb");
}

FiveBubblesLeftHint* EffectLibrary::CreateFiveBubblesLeftHint(Engine::Transform* parent) {
    RegisterClipProperties();
    GameObject* object = GameObject::Create("FiveBubblesLeftHint", parent);
    object->SetActive(false);
    auto* hint = object->AddComponent<FiveBubblesLeftHint>();
    AddSprite(*object, Art("hud/moves_badge"), kOverlayLayer, 40);
    GameObject* labelObject = GameObject::Create("Label", &object->transform());
    auto* label = labelObject->AddComponent<EffectLabel>();
    // Order 41 puts the digit over the badge at 40. The renderer is set before setText, which
    // otherwise would store the text and draw nothing.
    label->m_renderer = AddSprite(*labelObject, nullptr, kOverlayLayer, 41);
    label->setText("5");
    // Two states are needed, so the animator and the pose are set up by hand; AddAnimatedState
    // would add a new pair of components for each.
    auto* animator = object->AddComponent<Engine::Animator>();
    animator->AddState("Show", 0.5f);
    animator->AddState("Exit", 0.35f);
    auto* pose = object->AddComponent<AnimatorPose>();
    pose->m_animator = animator;
    pose->SetClip("Show", PopClip("HintShow", 0.5f, 0.2f, 1.25f, 0.0f, false));
    auto exit = std::make_shared<Engine::AnimationClip>("HintExit", 0.35f);
    // Starts from scale 1, where Show ends, so the change of state makes no jump; x and y shrink
    // together to 0.
    exit->SetCurve("", "localScale.x", Engine::AnimationCurve::EaseInOut(0.0f, 1.0f, 0.35f, 0.0f));
    exit->SetCurve("", "localScale.y", Engine::AnimationCurve::EaseInOut(0.0f, 1.0f, 0.35f, 0.0f));
    pose->SetClip("Exit", exit);
    AddSound(*object, "UIOpen");
    return hint;
}

AlarmEffectController* EffectLibrary::CreateAlarm(Engine::Transform* parent) {
    RegisterClipProperties();
    GameObject* object = GameObject::Create("AlarmEffect", parent);
    auto* alarm = object->AddComponent<AlarmEffectController>();
    GameObject* overlay = GameObject::Create("Overlay", &object->transform());
    // The controller and its sound sit on the outer object, so they stay active while the overlay
    // alone is off.
    overlay->SetActive(false);
    // Order -10 keeps the red sheet under the other pictures put on the overlay layer here, whose
    // orders run from 5 to 41.
    alarm->m_renderer = AddSprite(*overlay, Engine::Sprite::Square(), kOverlayLayer, -10);
    alarm->m_renderer->setColor({0.95f, 0.12f, 0.1f, 0.0f});
    // The blink sets the overlay's alpha itself, so it shows again after the stop fade left it at 0.
    auto blink = std::make_shared<Engine::AnimationClip>("AlarmBlink", 1.0f, Engine::WrapMode::Loop);
    // The loop begins and ends at 0.05, so it repeats without a jump, with its peak of 0.32 at
    // half a second.
    blink->SetCurve("", kAlpha, Engine::AnimationCurve({{0.0f, 0.05f}, {0.5f, 0.32f}, {1.0f, 0.05f}}));
    alarm->m_blinkAnimation = overlay->AddComponent<Engine::Animation>();
    alarm->m_blinkAnimation->setClip(blink);
    // Disabled, so the blink does not start just because the overlay is switched on.
    alarm->m_blinkAnimation->setEnabled(false);
    alarm->m_audioSource = AddSound(*object, "alarm");
    return alarm;
}

BubbleTrailController* EffectLibrary::CreateTrailController(Engine::Transform* parent) {
    GameObject* object = GameObject::Create("BubbleTrailController", parent);
    auto* controller = object->AddComponent<BubbleTrailController>();
    GameObject* trailObject = GameObject::Create(BubbleTrailController::kTrailName, &object->transform());
    trailObject->SetActive(false);
    auto* trail = trailObject->AddComponent<BubbleTrailEffect>();
    Emitter main{nullptr, Color::White(), 200, {0.0f, 0.3f}, {0.25f, 0.4f}, {0.35f, 0.5f}, 0.0f, 0.05f};
    trail->m_mainParticleSystem = AddEmitter(*trailObject, main);
    GameObject* stars = GameObject::Create("Stars", &trailObject->transform());
    Emitter sparkle{"effect/star", Color::White(), 60, {0.2f, 0.8f}, {0.3f, 0.5f}, {0.12f, 0.2f}, 0.0f, 0.2f};
    trail->m_starParticleSystem = AddEmitter(*stars, sparkle);
    for (ParticleSystem* ps : {trail->m_mainParticleSystem, trail->m_starParticleSystem}) {
        // Emitted steadily while the shot flies, left behind where they were made.
        ps->main.loop = true;
        ps->main.duration = 1.0f;
        ps->main.simulationSpace = Engine::ParticleSimulationSpace::World;
        // AddEmitter has set one burst of all the particles; it is taken out, and the rates below
        // feed the trail. The counts of 200 and 60 remain as caps.
        ps->emission.bursts.clear();
    }
    // Well under the caps: 60 per second living at most 0.4 s is about 24 at once, and 14 per
    // second for 0.5 s about 7 stars.
    trail->m_mainParticleSystem->emission.rateOverTime = 60.0f;
    trail->m_starParticleSystem->emission.rateOverTime = 14.0f;
    controller->m_template = trail;
    return controller;
}

}  // namespace Morvu::BubbleGameNS
