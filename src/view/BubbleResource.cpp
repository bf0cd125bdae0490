/*
 * Builds the bubble game's shared pictures and object templates once, on first use, and answers
 * look-ups into them. Instance triggers Load, which first fetches the sprites and the nine colour
 * skins, then builds the templates under one inactive holder object, since several templates take
 * a sprite fetched earlier. The helpers at the top each assemble one kind of template and hand
 * back its component. Colour look-ups go through GetColorDesc, which applies the table that
 * RemapColor shuffles, so a remap changes which skin a colour shows without touching the skins.
 * GetTemplate finds a bubble view by its kind through an index made on the first call.
 */
#include "view/BubbleResource.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "board/BubbleDefBuilder.h"
#include "core/ListExtension.h"
#include "engine/core/Random.h"
#include "board/BubbleSpirit_FireElf.h"
#include "board/BubbleSpirit_Rocket.h"
#include "board/BubbleBugView.h"
#include "view/BubbleArt.h"
#include "board/BubbleCollider.h"
#include "view/BubbleResourceExtensions.h"
#include "board/CuttleFishEffect.h"
#include "board/CuttleFishView.h"
#include "view/StarCollectEffect.h"
#include "view/SmokeView.h"
#include "view/GemCollectEffect.h"
#include "board/VolcanoDropView.h"
#include "view/TimboView.h"
#include "view/ColorBubbleView.h"
#include "view/Animal1_BubbleView.h"
#include "view/Animal3_BubbleView.h"
#include "view/Animal7_BubbleView.h"
#include "view/EmptyBubbleView.h"
#include "view/WoodBubbleView.h"
#include "view/IronBubbleView.h"
#include "view/DirectionalLaserBubbleView.h"
#include "view/LightningBubbleView.h"
#include "view/BombBubbleView.h"
#include "view/CloneBubbleView.h"
#include "view/TintBombView.h"
#include "view/ModifiedBubbleView.h"
#include "view/BlackHoleBubbleView.h"
#include "view/IceBubbleView.h"
#include "view/LittleRocketBubbleView.h"
#include "view/SpiritBubbleView.h"
#include "view/FireBallBubbleView.h"
#include "view/RainbowBubbleView.h"
#include "view/BigBombBubbleView.h"
#include "view/SwitchBubbleView.h"
#include "view/VolcanoBubbleView.h"
#include "view/SmokeBubbleView.h"
#include "view/GemBubbleView.h"
#include "view/SlateBubbleView.h"
#include "view/Iron2BubbleView.h"
#include "view/Iron3BubbleView.h"
#include "view/WheelBubbleView.h"
#include "view/RandomBoosterView.h"
#include "view/ChameleonBubbleView.h"
#include "view/PowerBubbleView.h"

namespace Morvu::BubbleGameNS {

using Engine::Color;
using Engine::GameObject;
using Engine::Sprite;
using Engine::SpriteRenderer;
using Engine::Transform;

namespace {

// One world unit is one cell, so the sizes and offsets in the templates below read as fractions of
// a cell.
constexpr float kCellWidth = 1.0f;

// The colours 1 to 9; 9 is the placeholder of a colour not drawn yet.
constexpr std::array<Color, 9> kColorTints = {{
    {0.91f, 0.22f, 0.20f, 1.0f},
    {0.98f, 0.80f, 0.16f, 1.0f},
    {0.20f, 0.45f, 0.95f, 1.0f},
    {0.26f, 0.78f, 0.30f, 1.0f},
    {0.64f, 0.32f, 0.86f, 1.0f},
    {0.98f, 0.55f, 0.16f, 1.0f},
    {0.22f, 0.84f, 0.90f, 1.0f},
    {0.97f, 0.46f, 0.74f, 1.0f},
    {0.62f, 0.62f, 0.64f, 1.0f},
}};

GameObject* Child(const char* name, Transform* parent) { return GameObject::Create(name, parent); }

// The sprite may be null: the colour layer, the pigment dot and the flying gem are created without
// a picture because theirs depends on a colour.
SpriteRenderer* AddRenderer(GameObject* object, std::shared_ptr<Sprite> sprite, int order = 0) {
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->setSprite(std::move(sprite));
    renderer->setSortingOrder(order);
    return renderer;
}

// Sorting orders inside a bubble view: the picture, the shell and dots over it, what rides on it, then the
// cloud and the web over everything.
constexpr int kBaseOrder = 0;
// The shell sits one step above the base because a view with a shell keeps its colour layer at the
// base order, underneath it.
constexpr int kShellOrder = 1;
constexpr int kPigmentOrder = 1;
constexpr int kRiderOrder = 2;
constexpr int kCloudOrder = 4;
constexpr int kWebOrder = 5;

// The prototype of an overlay of a view: a renderer on an object of its own, hidden, kept beside the view's
// template. A view copies it under its root the first time it shows it.
SpriteRenderer* OverlayPrototype(Transform* parts, const char* name, std::shared_ptr<Sprite> sprite, int order,
                                 Engine::Vector2 size, Engine::Vector3 at = {0, 0, 0}) {
    GameObject* object = Child(name, parts);
    // The prototype stays hidden for good; only its copies are meant to be seen.
    object->SetActive(false);
    object->transform().setLocalPosition(at);
    SpriteRenderer* renderer = AddRenderer(object, std::move(sprite), order);
    renderer->setSize(size);
    return renderer;
}

// A looping glow of small particles around a view, stopped until the view plays it.
Engine::ParticleSystem* Glow(Transform* parent, const char* name, Color color, float radius, bool playOnAwake) {
    // At 16 particles a second living 0.6 seconds each, about 10 are alive at once, well under the
    // cap of 24. Each drifts about 0.24 units (0.4 times 0.6) before it dies, so the glow stays
    // close to the shape's radius.
    auto* particles = Child(name, parent)->AddComponent<Engine::ParticleSystem>();
    particles->main.duration = 1.0f;
    particles->main.loop = true;
    // The OnParticle glow passes true and starts along with its object; the trail and the
    // booster-ready glow pass false and wait to be played.
    particles->main.playOnAwake = playOnAwake;
    particles->main.startLifetime = {0.6f};
    particles->main.startSpeed = {0.4f};
    particles->main.startSize = {0.1f};
    particles->main.startColor = color;
    particles->main.maxParticles = 24;
    particles->emission.rateOverTime = 16.0f;
    particles->shape.radius = radius;
    particles->setSortingOrder(kRiderOrder);
    return particles;
}

// A view template: the view on a root object, its picture on a child "Base", and the overlays, parts and
// effects its class draws on children of their own.
template <typename View>
View* ViewTemplate(Transform* holder, std::shared_ptr<Sprite> sprite, Engine::Vector2 size = {kCellWidth, kCellWidth}) {
    // The root gets a provisional name, since the kind that belongs in the final one is known only
    // once the view component exists.
    GameObject* root = Child("BubbleView", holder);
    root->SetActive(false);
    auto* view = root->AddComponent<View>();
    // The name must be final before the first overlay is made, because the overlays' holder takes
    // its own name from it.
    root->setName(std::string(BubbleKind::ToString(view->m_bubbleKind())) + "BubbleView");
    view->m_transform = &root->transform();
    Transform* rootTransform = &root->transform();
    SpriteRenderer* renderer = AddRenderer(Child("Base", rootTransform), std::move(sprite), kBaseOrder);
    renderer->setSize(size);
    Transform* base = &renderer->transform();
    // Each check asks at compile time whether this view class has a field of that name and fills
    // it if so. Nothing is reported when no field matches: renaming a field in a view class leaves
    // it unset here with no compile error, so the two must change together. The renderer fields
    // matched here point to one and the same object, the Base picture.
    if constexpr (requires { view->m_baseRenderer; }) view->m_baseRenderer = renderer;
    if constexpr (requires { view->m_baseViewRenderer; }) view->m_baseViewRenderer = renderer;
    if constexpr (requires { view->m_spriteRenderer; }) view->m_spriteRenderer = renderer;
    if constexpr (requires { view->m_renderer; }) view->m_renderer = renderer;
    // These names stand for the same transform, that of the Base child. Moving or turning it
    // leaves the root, and so the view's place on the board, alone.
    if constexpr (requires { view->m_baseTransform; }) view->m_baseTransform = base;
    if constexpr (requires { view->m_ctrlTransform; }) view->m_ctrlTransform = base;
    if constexpr (requires { view->m_arrowTransform; }) view->m_arrowTransform = base;
    if constexpr (requires { view->m_bodyTransform; }) view->m_bodyTransform = base;
    if constexpr (requires { view->m_viewTransform; }) view->m_viewTransform = base;
    if constexpr (requires { view->m_shellRenderer; }) {
        // The shell is the picture; the colour lies under it.
        view->m_shellRenderer = renderer;
        // This lifts the Base picture from order 0 to 1 and frees order 0 for the colour layer
        // made next.
        renderer->setSortingOrder(kShellOrder);
    }
    if constexpr (requires { view->m_colorRenderer; }) {
        // The colour layer has no sprite until the view gives it one. At 86 percent of the view's
        // size it leaves a rim of 7 percent on each side.
        view->m_colorRenderer = AddRenderer(Child("Color", rootTransform), nullptr, kBaseOrder);
        view->m_colorRenderer->setSize({size.x * 0.86f, size.y * 0.86f});
    }
    // The overlays' prototypes sit beside the template, not in it: a copy of the view makes only those it shows.
    Transform* parts = nullptr;
    // The holder for the parts is made on the first overlay, so a view class without overlay
    // fields leaves no empty object behind. The lambda captures by reference, so later overlays of
    // the same view reuse that holder.
    const auto overlay = [&](const char* name, std::shared_ptr<Sprite> overlaySprite, int order, Engine::Vector2 overlaySize,
                             Engine::Vector3 at = {0, 0, 0}) {
        if (parts == nullptr) parts = &Child((root->name() + "Parts").c_str(), holder)->transform();
        return OverlayPrototype(parts, name, std::move(overlaySprite), order, overlaySize, at);
    };
    // The dot sits towards the lower right. On a view one cell wide it is centred at 0.18 and is
    // 0.4 wide, so it runs from -0.02 to 0.38 and stays inside the half width of 0.5.
    if constexpr (requires { view->m_pigmentRenderer; })
        view->m_pigmentRenderer = Overlay(
            overlay("Pigment", nullptr, kPigmentOrder, {0.4f * size.x, 0.4f * size.y}, {0.18f * size.x, -0.18f * size.y, 0.0f}));
    // The elf rides high: with a height of 0.6 centred at 0.28 on a one-cell view, its top reaches
    // 0.58, a little above the bubble's edge at 0.5.
    if constexpr (requires { view->m_attachedSpiritObject; })
        view->m_attachedSpiritObject = OnDemandPart<GameObject>(
            overlay("FireElf", BubbleArt::Get("overlay/fire_elf"), kRiderOrder, {0.6f * size.x, 0.6f * size.y},
                    {0.0f, 0.28f * size.y, 0.0f})
                ->gameObject());
    if constexpr (requires { view->m_chameleonRenderer; })
        view->m_chameleonRenderer = Overlay(overlay("Chameleon", BubbleArt::Get("overlay/chameleon"), kRiderOrder, size));
    // View classes name their cloud field in one of two ways; this check and the next give either
    // name the same picture, size and order.
    if constexpr (requires { view->m_cloudedRenderer; })
        view->m_cloudedRenderer = Overlay(overlay("Cloud", BubbleArt::Get("overlay/cloud"), kCloudOrder, size * 1.15f));
    if constexpr (requires { view->m_cloudRenderer; })
        view->m_cloudRenderer = Overlay(overlay("Cloud", BubbleArt::Get("overlay/cloud"), kCloudOrder, size * 1.15f));
    // The web is slightly smaller than the cloud, 1.1 against 1.15, but drawn above it, so the
    // cloud's edge shows around a web lying on it.
    if constexpr (requires { view->m_spiderWebRenderer; })
        view->m_spiderWebRenderer = Overlay(overlay("Web", BubbleArt::Get("overlay/web"), kWebOrder, size * 1.1f));
    // The glow radii follow the view's width, so a view wider than one cell gets a wider ring.
    if constexpr (requires { view->m_onParticle; })
        view->m_onParticle = Glow(rootTransform, "OnParticle", {0.75f, 0.55f, 1.0f, 0.8f}, 0.45f * size.x, true);
    if constexpr (requires { view->m_trailParticleSystem; })
        view->m_trailParticleSystem = Glow(rootTransform, "Trail", {1.0f, 0.6f, 0.2f, 0.9f}, 0.35f * size.x, false);
    if constexpr (requires { view->m_boosterReadyParticleSystem; })
        view->m_boosterReadyParticleSystem = Glow(rootTransform, "BoosterReady", {1.0f, 1.0f, 1.0f, 0.9f}, 0.5f * size.x, false);
    if constexpr (requires { view->m_idleAnimation; }) {
        // The laser's picture breathes gently while it waits.
        constexpr float kBreathSeconds = 0.8f;
        // Ping-pong plays the curve forwards and then backwards, so one full breath takes 1.6
        // seconds and returns to scale 1 without a jump.
        auto clip = std::make_shared<Engine::AnimationClip>("LaserIdle", kBreathSeconds, Engine::WrapMode::PingPong);
        for (const char* axis : {"localScale.x", "localScale.y"})
            clip->SetCurve("", axis, Engine::AnimationCurve::EaseInOut(0.0f, 1.0f, kBreathSeconds, 1.06f));
        // The animation sits on the Base child and its curves have an empty path, which means that
        // object itself. The picture alone breathes, while the root keeps the scale the board
        // gives it.
        view->m_idleAnimation = base->gameObject()->AddComponent<Engine::Animation>();
        view->m_idleAnimation->setClip(std::move(clip));
    }
    return view;
}

// A burst of sparks played when a flying effect arrives.
Engine::ParticleSystem* ReachSparks(Transform* parent, Color color) {
    // The continuous rate is zero and a single burst gives 12 sparks at time 0, so each play makes
    // exactly one puff. At speed 2 for 0.3 seconds the sparks travel about 0.6 units.
    auto* particles = Child("OnReach", parent)->AddComponent<Engine::ParticleSystem>();
    particles->main.duration = 0.3f;
    particles->main.loop = false;
    particles->main.playOnAwake = false;
    particles->main.startLifetime = {0.3f};
    particles->main.startSpeed = {2.0f};
    particles->main.startSize = {0.12f};
    particles->main.startColor = color;
    particles->emission.rateOverTime = 0.0f;
    particles->emission.bursts = {{0.0f, 12}};
    particles->shape.radius = 0.1f;
    return particles;
}

// An inactive template object named `name` with the component `T`, which keeps its own transform.
template <typename T>
T* TemplateRoot(const char* name, Transform* holder) {
    // The component must have a public m_transform field, which is set here so that callers can
    // rely on it straight away, as SmokeTemplate does when it adds its piece.
    GameObject* root = Child(name, holder);
    root->SetActive(false);
    auto* component = root->AddComponent<T>();
    component->m_transform = &root->transform();
    return component;
}

// A clip that scales its object evenly from `from` to `to`.
std::shared_ptr<Engine::AnimationClip> ScaleClip(const char* name, float seconds, float from, float to) {
    // The empty path makes the curves act on the object that carries the animation, so the clip
    // can be used on any object whatever its name. Only x and y change; z keeps its value.
    auto clip = std::make_shared<Engine::AnimationClip>(name, seconds);
    for (const char* axis : {"localScale.x", "localScale.y"})
        clip->SetCurve("", axis, Engine::AnimationCurve::EaseInOut(0.0f, from, seconds, to));
    return clip;
}

// The flying star: a gold disc that swells in (its intro clip) and bursts into sparks on arrival.
StarCollectEffect* StarTemplate(Transform* holder) {
    constexpr float kIntroSeconds = 0.25f;
    auto* effect = TemplateRoot<StarCollectEffect>("StarCollectEffect", holder);
    GameObject* root = effect->gameObject();
    // Order 60 is the highest used in these templates and is shared with the flying gem, so both
    // pass over spirits at 55 and the cuttlefish effect at 41.
    effect->m_renderer = AddRenderer(root, BubbleArt::Get("effect/star"), 60);
    effect->m_renderer->setSize({0.6f, 0.6f});
    effect->m_animator = root->AddComponent<Engine::Animation>();
    // With a size of 0.6, the star swells from about 0.12 units to its full 0.6 in a quarter of a
    // second.
    effect->m_animator->setClip(ScaleClip("StarIntro", kIntroSeconds, 0.2f, 1.0f));
    effect->m_animator->playAutomatically = true;
    effect->m_particleOnReach = ReachSparks(&root->transform(), {1.0f, 0.9f, 0.4f, 1.0f});
    return effect;
}

// A smoke cloud: grey puffs, one per covered cell, made from the inactive piece template.
SmokeView* SmokeTemplate(Transform* holder) {
    auto* view = TemplateRoot<SmokeView>("SmokeView", holder);
    view->m_materialTemplate = {0.85f, 0.86f, 0.9f, 1.0f};
    // The piece lies under the view's root, so a copy of the view brings its own piece template
    // with it.
    GameObject* piece = Child("SmokePiece", view->m_transform);
    piece->SetActive(false);
    view->m_rendererTemplate = AddRenderer(piece, BubbleArt::Get("effect/smoke_puff"), 20);
    // A puff reaches 0.15 units past its cell on each side, so puffs on neighbouring cells overlap
    // and the cloud looks unbroken.
    view->m_rendererTemplate->setSize({1.3f * kCellWidth, 1.3f * kCellWidth});
    return view;
}

// A volcano's drop: a small glowing disc.
VolcanoDropView* VolcanoDropTemplate(Transform* holder) {
    auto* view = TemplateRoot<VolcanoDropView>("VolcanoDrop", holder);
    AddRenderer(view->gameObject(), BubbleArt::Get("effect/volcano_drop"), 30)->setSize({0.4f, 0.4f});
    return view;
}

// The flying gem: the gem picture, a swell as it takes off and sparks when it reaches the counter.
GemCollectEffect* GemCollectTemplate(Transform* holder) {
    constexpr float kTakeOffSeconds = 1.0f;
    auto* effect = TemplateRoot<GemCollectEffect>("GemCollectEffect", holder);
    GameObject* root = effect->gameObject();
    // The picture is left empty because a gem's sprite belongs to a colour skin and the colour is
    // not known while the template is built.
    effect->m_renderer = AddRenderer(root, nullptr, 60);
    effect->m_renderer->setSize({kCellWidth, kCellWidth});
    effect->m_animation = root->AddComponent<Engine::Animation>();
    // The take-off swell runs from full size to 1.2 times over one second, so the gem grows to 1.2
    // cells.
    effect->m_animation->setClip(ScaleClip("GemTakeOff", kTakeOffSeconds, 1.0f, 1.2f));
    effect->m_particleSystem = ReachSparks(&root->transform(), {0.6f, 0.95f, 1.0f, 1.0f});
    return effect;
}

// A bug: its picture on the root object, which the bug rules move.
BubbleBugView* BugTemplate(Transform* holder, BubbleBugView::BugType type) {
    // The choice is spider or not: a bug type other than Spider gets the beetle's name and
    // picture, so a third type would need its own case here and below.
    auto* view = TemplateRoot<BubbleBugView>(type == BubbleBugView::BugType::Spider ? "SpiderView" : "BeetleView", holder);
    view->m_bugType = type;
    view->m_renderer = AddRenderer(view->gameObject(), BubbleArt::Get(type == BubbleBugView::BugType::Spider ? "creature/spider" : "creature/beetle"));
    view->m_renderer->setSize({0.4f, 0.4f});
    return view;
}

// A spirit: its picture on the root object, which grows in to the spirit's own scale.
template <typename Spirit>
Spirit* SpiritTemplate(Transform* holder, const char* name, BubbleSpirit::SpiritType type, std::shared_ptr<Sprite> sprite,
                       Engine::Vector2 size) {
    auto* spirit = TemplateRoot<Spirit>(name, holder);
    spirit->m_spiritType = type;
    // The sprite is stretched to the given size, so each spirit passes its own proportions: the
    // elf is square, the rocket more than twice as long as it is high.
    AddRenderer(spirit->gameObject(), std::move(sprite), 55)->setSize(size);
    return spirit;
}

// The squirt: the cuttlefish swells and vanishes where it sat while a dark drop leaves it for the target.
CuttleFishEffect* CuttleFishEffectTemplate(Transform* holder, std::shared_ptr<Sprite> ink) {
    constexpr float kSwell = 0.25f;
    constexpr float kSwellScale = 1.4f;
    GameObject* root = Child("CuttleFishEffect", holder);
    root->SetActive(false);
    auto* effect = root->AddComponent<CuttleFishEffect>();
    GameObject* figure = Child("CuttleFish", &root->transform());
    AddRenderer(figure, BubbleArt::Get("creature/cuttlefish"), 41)->setSize({0.8f, 0.8f});
    GameObject* drop = Child("Ink", &root->transform());
    // The drop is drawn one order below the figure, so it starts hidden behind the cuttlefish and
    // comes into sight as it moves away.
    AddRenderer(drop, std::move(ink), 40)->setSize({0.35f, 0.35f});
    effect->m_cuttleFishTransform = &figure->transform();
    effect->m_inkTransform = &drop->transform();
    auto clip = std::make_shared<Engine::AnimationClip>("CuttleFishLeave", kSwell);
    // Unlike the other clips, this one is played by the root and reaches its child by path. The
    // path must match the child's name "CuttleFish", or the curve finds nothing to move.
    clip->SetCurve("CuttleFish", "localScale.x", Engine::AnimationCurve::Linear(0.0f, 1.0f, kSwell, kSwellScale));
    clip->SetCurve("CuttleFish", "localScale.y", Engine::AnimationCurve::Linear(0.0f, 1.0f, kSwell, kSwellScale));
    // The figure stays shown until 95 percent of the clip, 0.2375 seconds, and is switched off by
    // the end at 0.25, so it vanishes at nearly its full swell of 1.4.
    clip->SetCurve("CuttleFish", "active", Engine::AnimationCurve({{0.0f, 1.0f}, {kSwell * 0.95f, 1.0f}, {kSwell, 0.0f}}));
    root->AddComponent<Engine::Animation>()->setClip(clip);
    return effect;
}

}  // namespace

BubbleResource* BubbleResource::Instance() {
    if (!s_hasInstance) {
        // The flag is set before Load runs, so a call to Instance made during loading does not
        // start a second load.
        s_hasInstance.reset(std::make_unique<bool>(true));
        s_instance.reset(Load());
    }
    return s_instance.get();
}

// One call is enough because the templates and the overlays' prototypes are children, direct or
// indirect, of the holder.
BubbleResource::~BubbleResource() {
    // The templates go with the runtime's scenes; a registry dropped earlier takes them along.
    if (GameObject* holder = m_holder.get()) Engine::DestroyImmediate(holder);
}

std::unique_ptr<BubbleResource> BubbleResource::Load() {
    auto resource = std::make_unique<BubbleResource>();
    for (size_t i = 0; i < kColorTints.size(); ++i) {
        BubbleColorSkinDesc skin;
        // The skin at position i holds colour i + 1, and GetColorDesc subtracts 1 to undo this.
        // The skins must therefore be appended in colour order.
        const int color = static_cast<int>(i) + 1;
        skin.baseSprite = BubbleArt::Skin(color, "base");
        skin.extraPigmentSprite = BubbleArt::Skin(color, "pigment");
        skin.gemSprite = BubbleArt::Skin(color, "gem");
        skin.fragileColorSprite = BubbleArt::Skin(color, "fragile");
        skin.gem2Sprite = BubbleArt::Skin(color, "gem2");
        skin.color = skin.indicatorColor = skin.trailColor = kColorTints[i];
        // The colour-match sparks start in the colour and fade out towards white.
        skin.gradient = Engine::Gradient({{kColorTints[i], 0.0f}, {Color::White(), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
        skin.colorIndex = color;
        resource->m_colorSkinDescList.push_back(std::move(skin));
    }
    // The order matters: GetBlockerSprite takes the first frame as closed and the last as open.
    for (const char* frame : {"overlay/blocker/0", "overlay/blocker/1", "overlay/blocker/2"})
        resource->m_blockerSprites.push_back(BubbleArt::Get(frame));
    // Closed first, then the wings opening wider.
    for (const char* frame : {"overlay/wing/0", "overlay/wing/1", "overlay/wing/2", "overlay/wing/3"})
        resource->m_wingSprites.push_back(BubbleArt::Get(frame));
    resource->m_cuttleFishInkSprite = BubbleArt::Get("overlay/ink");
    using Type = BubbleKind::Type;
    resource->m_switchSpriteOn = BubbleArt::Get(BubbleArt::KindName(Type::Switch) + "/on");
    resource->m_switchSpriteOff = BubbleArt::Get(BubbleArt::KindName(Type::Switch) + "/off");
    resource->m_blackHoleOnSprite = BubbleArt::Get(BubbleArt::KindName(Type::BlackHole) + "/on");
    resource->m_blackHoleOffSprite = BubbleArt::Get(BubbleArt::KindName(Type::BlackHole) + "/off");
    resource->m_blackHoleSprite = BubbleArt::Kind(Type::BlackHole);
    resource->m_chameleonSprites.push_back(BubbleArt::Get("overlay/chameleon"));
    resource->m_timboSprite = BubbleArt::Get("overlay/timbo");

    GameObject* holder = GameObject::Create(kResourceName);
    // The templates are kept by pointer for as long as the resource lives, so their holder must
    // outlast a change of scene.
    Engine::DontDestroyOnLoad(holder);
    // An inactive parent keeps everything below it inactive, including children such as the Base
    // pictures and parts holders that are not switched off themselves.
    holder->SetActive(false);
    resource->m_holder = holder;
    Transform* parent = &holder->transform();

    GameObject* circle = Child("CircleBubbleCollider", parent);
    circle->SetActive(false);
    // The radius comes from the collider class, so a change there reaches the physics shape
    // without an edit here.
    circle->AddComponent<Engine::CircleCollider2D>()->setRadius(BubbleCollider::kCircleRadius);
    circle->AddComponent<BubbleCollider>()->m_transform = &circle->transform();
    resource->m_circleBubbleColliderTemplate = &circle->transform();

    GameObject* slate = Child("SlateBubbleCollider", parent);
    slate->SetActive(false);
    slate->AddComponent<Engine::BoxCollider2D>()->setSize(BubbleCollider::kSlateSize);
    slate->AddComponent<BubbleCollider>()->m_transform = &slate->transform();
    resource->m_slateBubbleColliderTemplate = &slate->transform();

    GameObject* spriteRenderer = Child("BubbleSpriteRenderer", parent);
    spriteRenderer->SetActive(false);
    spriteRenderer->AddComponent<SpriteRenderer>();
    resource->m_bubbleSpriteRendererTemplate = &spriteRenderer->transform();

    GameObject* cuttleFish = Child("CuttleFishView", parent);
    cuttleFish->SetActive(false);
    auto* cuttleFishView = cuttleFish->AddComponent<CuttleFishView>();
    cuttleFishView->m_transform = &cuttleFish->transform();
    // The picture is a child of its own, so it can be moved or scaled apart from the root that
    // m_transform points to.
    AddRenderer(Child("Body", &cuttleFish->transform()), BubbleArt::Get("creature/cuttlefish"), 12)
        ->setSize({0.5f, 0.5f});
    resource->m_cuttleFishViewTemplate = cuttleFishView;

    GameObject* timbo = Child("TimboView", parent);
    timbo->SetActive(false);
    auto* timboView = timbo->AddComponent<TimboView>();
    for (int i = 0; i < 6; ++i) {
        GameObject* part = Child("Part", &timbo->transform());
        // The six parts go clockwise from the right in steps of 60 degrees. Part 1 stands at -60
        // degrees, which puts it at about (0.225, -0.39) on a ring of radius 0.45.
        const float angle = -60.0f * static_cast<float>(i);
        const float radians = angle * 3.14159265f / 180.0f;
        part->transform().setLocalPosition({0.45f * std::cos(radians), 0.45f * std::sin(radians), 0.0f});
        // Turning the part by the same angle points its long side outwards, so it covers the ring
        // from 0.35 to 0.55 units from the centre.
        part->transform().setLocalRotationZ(angle);
        AddRenderer(part, BubbleArt::Get("overlay/timbo"), 2)->setSize({0.2f, 0.12f});
        timboView->m_parts.push_back(&part->transform());
    }
    resource->m_timboViewTemplate = timboView;

    resource->m_starCollectEffectTemplate = StarTemplate(parent);
    resource->m_smokeViewTemplate = SmokeTemplate(parent);
    resource->m_volcanDropTemplate = VolcanoDropTemplate(parent);
    resource->m_gemCollectEffectTemplate = GemCollectTemplate(parent);
    resource->m_spiritFireTemplate = SpiritTemplate<BubbleSpirit_FireElf>(
        parent, "SpiritFireElf", BubbleSpirit::SpiritType::FireElf, BubbleArt::Get("spirit/FireElf"), {0.45f, 0.45f});
    resource->m_spiritRocketTemplate = SpiritTemplate<BubbleSpirit_Rocket>(
        parent, "SpiritRocket", BubbleSpirit::SpiritType::Rocket, BubbleArt::Get("spirit/Rocket"), {0.6f, 0.25f});
    resource->m_spiderViewTemplate = BugTemplate(parent, BubbleBugView::BugType::Spider);
    resource->m_beetleViewTemplate = BugTemplate(parent, BubbleBugView::BugType::Beetle);
    resource->m_cuttleFishEffectTemplate = CuttleFishEffectTemplate(parent, resource->m_cuttleFishInkSprite);

    // The order of this list has no meaning for GetTemplate, which files each view under the kind
    // the view itself reports. A kind with no entry here gives null there, so a new kind needs a
    // line of its own.
    auto& views = resource->m_bubbleTemplates;
    const auto art = [](BubbleKind::Type type) { return BubbleArt::Kind(type); };
    using T = BubbleKind::Type;
    // This is a reference into the skin list, so the list must not grow while the views below are
    // built, or the reference would dangle.
    const BubbleColorSkinDesc& placeholder = resource->m_colorSkinDescList.back();
    // Colour bubbles and gems start with the placeholder's picture, since a template has no colour
    // of its own.
    views.push_back(ViewTemplate<ColorBubbleView>(parent, placeholder.baseSprite));
    views.push_back(ViewTemplate<Animal1_BubbleView>(parent, art(T::Animal_1)));
    views.push_back(ViewTemplate<Animal3_BubbleView>(parent, art(T::Animal_3)));
    views.push_back(ViewTemplate<Animal7_BubbleView>(parent, art(T::Animal_7)));
    views.push_back(ViewTemplate<EmptyBubbleView>(parent, art(T::Empty)));
    views.push_back(ViewTemplate<WoodBubbleView>(parent, art(T::Wood)));
    views.push_back(ViewTemplate<IronBubbleView>(parent, art(T::Iron)));
    views.push_back(ViewTemplate<DirectionalLaserBubbleView>(parent, art(T::DirectionalLaser)));
    views.push_back(ViewTemplate<LightningBubbleView>(parent, art(T::Lightning)));
    views.push_back(ViewTemplate<BombBubbleView>(parent, art(T::Bomb)));
    views.push_back(ViewTemplate<CloneBubbleView>(parent, art(T::ColorClone)));
    views.push_back(ViewTemplate<TintBombView>(parent, art(T::TintBomb)));
    auto* modified = ViewTemplate<ModifiedBubbleView>(parent, art(T::Modified));
    modified->m_addSprite = BubbleArt::Get(BubbleArt::KindName(T::Modified) + "/add");
    modified->m_subtractSprite = BubbleArt::Get(BubbleArt::KindName(T::Modified) + "/subtract");
    views.push_back(modified);
    views.push_back(ViewTemplate<BlackHoleBubbleView>(parent, resource->m_blackHoleSprite));
    auto* ice = ViewTemplate<IceBubbleView>(parent, art(T::Ice));
    ice->m_iceFullSprite = BubbleArt::Get(BubbleArt::KindName(T::Ice) + "/full");
    ice->m_iceBreakSprite = BubbleArt::Get(BubbleArt::KindName(T::Ice) + "/break");
    views.push_back(ice);
    views.push_back(ViewTemplate<LittleRocketBubbleView>(parent, art(T::LittleSpirit)));
    views.push_back(ViewTemplate<SpiritBubbleView>(parent, art(T::Spirit)));
    views.push_back(ViewTemplate<FireBallBubbleView>(parent, art(T::FireBall)));
    views.push_back(ViewTemplate<RainbowBubbleView>(parent, art(T::Rainbow)));
    views.push_back(ViewTemplate<BigBombBubbleView>(parent, art(T::BigBomb)));
    views.push_back(ViewTemplate<SwitchBubbleView>(parent, resource->m_switchSpriteOn));
    views.push_back(ViewTemplate<VolcanoBubbleView>(parent, art(T::Volcano)));
    views.push_back(ViewTemplate<SmokeBubbleView>(parent, art(T::Smoke)));
    views.push_back(ViewTemplate<GemBubbleView>(parent, placeholder.gemSprite));
    // The picture takes the collider's size, so what the player sees and what a shot hits keep the
    // same extent.
    views.push_back(ViewTemplate<SlateBubbleView>(parent, art(T::Slate), BubbleCollider::kSlateSize));
    views.push_back(ViewTemplate<Iron2BubbleView>(parent, art(T::Iron2)));
    views.push_back(ViewTemplate<Iron3BubbleView>(parent, art(T::Iron3)));
    views.push_back(ViewTemplate<WheelBubbleView>(parent, art(T::Wheel)));
    views.push_back(ViewTemplate<RandomBoosterView>(parent, art(T::RandomBooster)));
    views.push_back(ViewTemplate<ChameleonBubbleView>(parent, art(T::Chameleon)));
    views.push_back(ViewTemplate<PowerBubbleView>(parent, art(T::Power)));

    resource->m_boosterInfo = BoosterInfoTable::Shipped();
    return resource;
}

const BubbleColorSkinDesc& BubbleResource::GetColorDesc(int color) const {
    // The empty skin is static so that the returned reference stays valid after the call, even
    // when no skins are loaded.
    static const BubbleColorSkinDesc kNoSkin;
    if (m_colorSkinDescList.empty()) return kNoSkin;
    // Level files may hold any colour from 0 to 255: anything but 1 to 9 shows the placeholder, and neither a
    // remap entry nor a short skin list may lead the look-up past the skins.
    const int index = std::clamp(GetMappedColor(IsValidColor(color) ? color : BubbleDef::kRandomColorIndex), 1,
                                 static_cast<int>(m_colorSkinDescList.size()));
    return m_colorSkinDescList[static_cast<size_t>(index - 1)];
}

// Going through GetColorDesc means the remap and the fallback to the placeholder apply to the
// pigment as they do to the bubble.
std::shared_ptr<Sprite> BubbleResource::GetExtraPigmentSprite(int color) const {
    return GetColorDesc(color).extraPigmentSprite;
}

// The number drawn is not remapped here. GetColorDesc applies the table when the skin is looked
// up, and remapping here too would shuffle the colour twice.
int BubbleResource::GetRandomColor() const { return Engine::Random::Range(1, GetColorNumber()); }

// The placeholder is read straight from the end of the list, past the remap table.
std::shared_ptr<Sprite> BubbleResource::GetRandomColorSprite() const {
    return m_colorSkinDescList.empty() ? nullptr : m_colorSkinDescList.back().baseSprite;
}

void BubbleResource::RemapColor() {
    // With colours 1 to 9 and 9 as the placeholder, the table becomes 0, then 1 to 8 shuffled,
    // then 9. If the shuffle gives 3, 1, 2 and so on, colour 1 shows skin 3, colour 2 skin 1 and
    // colour 3 skin 2.
    m_remapColorIndex.assign(BubbleDef::kValidColorIndex.begin(), BubbleDef::kValidColorIndex.end());
    // The placeholder is taken out before the shuffle so that no real colour can end up with its
    // picture.
    std::erase(m_remapColorIndex, BubbleDef::kRandomColorIndex);
    ListExtension::Shuffle(m_remapColorIndex);
    // The leading 0 shifts the entries by one, so a colour can serve directly as the index into
    // the table.
    m_remapColorIndex.insert(m_remapColorIndex.begin(), 0);
    m_remapColorIndex.push_back(BubbleDef::kRandomColorIndex);
}

const BoosterInfo* BubbleResource::GetBoosterInfo(GameItemName::Name boosterName) const {
    return BoosterInfoTable::Find(m_boosterInfo, boosterName);
}

int BubbleResource::GetMappedColor(int color) const {
    // Until RemapColor has run, and for numbers outside the table, the colour comes back
    // unchanged. The result may thus lie outside the skin list, which is why GetColorDesc clamps
    // it.
    if (m_remapColorIndex.empty() || color < 0 || color >= static_cast<int>(m_remapColorIndex.size())) return color;
    return m_remapColorIndex[static_cast<size_t>(color)];
}

BubbleView* BubbleResource::GetTemplate(BubbleKind::Type type) {
    // The index is built once and then kept, so a view added to m_bubbleTemplates after the first
    // call would not be found.
    if (!m_blockTemplateSorted) {
        m_blockTemplateSorted.emplace();
        // Slots start as null, so a kind without a template is reported as null.
        m_blockTemplateSorted->fill(nullptr);
        for (BubbleView* view : m_bubbleTemplates) {
            // Kinds are numbered from 1 and kind n goes to slot n - 1. A kind of 0 or above
            // LastIndex is left out, and if two views report the same kind, the later one wins.
            const int index = static_cast<int>(view->m_bubbleKind()) - 1;
            if (index >= 0 && index < BubbleKind::LastIndex) (*m_blockTemplateSorted)[static_cast<size_t>(index)] = view;
        }
    }
    const int index = static_cast<int>(type) - 1;
    if (index < 0 || index >= BubbleKind::LastIndex) return nullptr;
    return (*m_blockTemplateSorted)[static_cast<size_t>(index)];
}

// Only the two ends of the frame list are used here; the frames between them are not returned.
// With a single frame, open and closed look the same.
std::shared_ptr<Sprite> BubbleResourceExtensions::GetBlockerSprite(const BubbleResource& resource, bool close) {
    if (resource.m_blockerSprites.empty()) return nullptr;
    return close ? resource.m_blockerSprites.front() : resource.m_blockerSprites.back();
}

}  // namespace Morvu::BubbleGameNS
