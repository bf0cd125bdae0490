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
#include "board/BubbleSpirit_FireElf.h"
#include "board/BubbleSpirit_Rocket.h"
#include "view/BubbleBugView.h"
#include "view/BubbleArt.h"
#include "board/BubbleCollider.h"
#include "view/BubbleResourceExtensions.h"
#include "view/CuttleFishEffect.h"
#include "view/CuttleFishView.h"
#include "view/StarCollectEffect.h"
#include "view/SmokeView.h"
#include "view/GemCollectEffect.h"
#include "view/VolcanoDropView.h"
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

constexpr float kCellWidth = 1.0f;
constexpr float kCircleColliderRadius = 0.5f;
constexpr Engine::Vector2 kSlateColliderSize{3.0f, 1.0f};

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

SpriteRenderer* AddRenderer(GameObject* object, std::shared_ptr<Sprite> sprite, int order = 0) {
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->setSprite(std::move(sprite));
    renderer->setSortingOrder(order);
    return renderer;
}

// A view template: the view on a root object, its picture on a child "Base".
template <typename View>
View* ViewTemplate(Transform* holder, std::shared_ptr<Sprite> sprite, Engine::Vector2 size = {kCellWidth, kCellWidth}) {
    GameObject* root = Child("BubbleView", holder);
    root->SetActive(false);
    auto* view = root->AddComponent<View>();
    root->setName(std::string(BubbleKind::ToString(view->m_bubbleKind())) + "BubbleView");
    view->m_transform = &root->transform();
    SpriteRenderer* renderer = AddRenderer(Child("Base", &root->transform()), std::move(sprite));
    renderer->setSize(size);
    if constexpr (requires { view->m_baseRenderer; }) view->m_baseRenderer = renderer;
    if constexpr (requires { view->m_baseTransform; }) view->m_baseTransform = &renderer->transform();
    if constexpr (requires { view->m_renderer; }) view->m_renderer = renderer;
    if constexpr (requires { view->m_ctrlTransform; }) view->m_ctrlTransform = &renderer->transform();
    if constexpr (requires { view->m_bodyTransform; }) view->m_bodyTransform = &renderer->transform();
    if constexpr (requires { view->m_colorRenderer; }) {
        view->m_colorRenderer = AddRenderer(Child("Color", &root->transform()), nullptr, 1);
        view->m_colorRenderer->setSize({size.x * 0.6f, size.y * 0.6f});
    }
    return view;
}

// A burst of sparks played when a flying effect arrives.
Engine::ParticleSystem* ReachSparks(Transform* parent, Color color) {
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
    GameObject* root = Child(name, holder);
    root->SetActive(false);
    auto* component = root->AddComponent<T>();
    component->m_transform = &root->transform();
    return component;
}

// A clip that scales its object evenly from `from` to `to`.
std::shared_ptr<Engine::AnimationClip> ScaleClip(const char* name, float seconds, float from, float to) {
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
    effect->m_renderer = AddRenderer(root, BubbleArt::Get("effect/star"), 60);
    effect->m_renderer->setSize({0.6f, 0.6f});
    effect->m_animator = root->AddComponent<Engine::Animation>();
    effect->m_animator->setClip(ScaleClip("StarIntro", kIntroSeconds, 0.2f, 1.0f));
    effect->m_animator->playAutomatically = true;
    effect->m_particleOnReach = ReachSparks(&root->transform(), {1.0f, 0.9f, 0.4f, 1.0f});
    return effect;
}

// A smoke cloud: grey puffs, one per covered cell, made from the inactive piece template.
SmokeView* SmokeTemplate(Transform* holder) {
    auto* view = TemplateRoot<SmokeView>("SmokeView", holder);
    view->m_materialTemplate = {0.85f, 0.86f, 0.9f, 1.0f};
    GameObject* piece = Child("SmokePiece", view->m_transform);
    piece->SetActive(false);
    view->m_rendererTemplate = AddRenderer(piece, BubbleArt::Get("effect/smoke_puff"), 20);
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
    effect->m_renderer = AddRenderer(root, nullptr, 60);
    effect->m_renderer->setSize({kCellWidth, kCellWidth});
    effect->m_animation = root->AddComponent<Engine::Animation>();
    effect->m_animation->setClip(ScaleClip("GemTakeOff", kTakeOffSeconds, 1.0f, 1.2f));
    effect->m_particleSystem = ReachSparks(&root->transform(), {0.6f, 0.95f, 1.0f, 1.0f});
    return effect;
}

// A bug: its picture on the root object, which the bug rules move.
BubbleBugView* BugTemplate(Transform* holder, BubbleBugView::BugType type) {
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
    AddRenderer(spirit->gameObject(), std::move(sprite), 55)->setSize(size);
    return spirit;
}

// The ink in flight: a dark drop.
CuttleFishEffect* CuttleFishEffectTemplate(Transform* holder, std::shared_ptr<Sprite> ink) {
    GameObject* root = Child("CuttleFishEffect", holder);
    root->SetActive(false);
    auto* effect = root->AddComponent<CuttleFishEffect>();
    AddRenderer(root, std::move(ink), 40)->setSize({0.35f, 0.35f});
    return effect;
}

}  // namespace

BubbleResource* BubbleResource::Instance() {
    if (!s_hasInstance) {
        s_hasInstance.reset(std::make_unique<bool>(true));
        s_instance.reset(Load());
    }
    return s_instance.get();
}

BubbleResource::~BubbleResource() {
    // The templates go with the runtime's scenes; a registry dropped earlier takes them along.
    if (GameObject* holder = m_holder.get()) Engine::DestroyImmediate(holder);
}

std::unique_ptr<BubbleResource> BubbleResource::Load() {
    auto resource = std::make_unique<BubbleResource>();
    for (size_t i = 0; i < kColorTints.size(); ++i) {
        BubbleColorSkinDesc skin;
        const int color = static_cast<int>(i) + 1;
        skin.baseSprite = BubbleArt::Skin(color, "base");
        skin.extraPigmentSprite = BubbleArt::Skin(color, "pigment");
        skin.gemSprite = BubbleArt::Skin(color, "gem");
        skin.fragileColorSprite = BubbleArt::Skin(color, "fragile");
        skin.gem2Sprite = BubbleArt::Skin(color, "gem2");
        skin.color = skin.indicatorColor = skin.trailColor = kColorTints[i];
        skin.colorIndex = color;
        resource->m_colorSkinDescList.push_back(std::move(skin));
    }
    for (const char* frame : {"overlay/blocker/0", "overlay/blocker/1", "overlay/blocker/2"})
        resource->m_blockerSprites.push_back(BubbleArt::Get(frame));
    // Closed first, then the wings opening wider.
    for (const char* frame : {"overlay/wing/0", "overlay/wing/1", "overlay/wing/2", "overlay/wing/3"})
        resource->m_wingSprites.push_back(BubbleArt::Get(frame));
    resource->m_cuttleFishInkSprite = BubbleArt::Get("overlay/ink");

    GameObject* holder = GameObject::Create(kResourceName);
    Engine::DontDestroyOnLoad(holder);
    holder->SetActive(false);
    resource->m_holder = holder;
    Transform* parent = &holder->transform();

    GameObject* circle = Child("CircleBubbleCollider", parent);
    circle->SetActive(false);
    circle->AddComponent<Engine::CircleCollider2D>()->setRadius(kCircleColliderRadius);
    circle->AddComponent<BubbleCollider>()->m_transform = &circle->transform();
    resource->m_circleBubbleColliderTemplate = &circle->transform();

    GameObject* slate = Child("SlateBubbleCollider", parent);
    slate->SetActive(false);
    slate->AddComponent<Engine::BoxCollider2D>()->setSize(kSlateColliderSize);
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
    AddRenderer(Child("Body", &cuttleFish->transform()), BubbleArt::Get("creature/cuttlefish"), 12)
        ->setSize({0.5f, 0.5f});
    resource->m_cuttleFishViewTemplate = cuttleFishView;

    GameObject* timbo = Child("TimboView", parent);
    timbo->SetActive(false);
    auto* timboView = timbo->AddComponent<TimboView>();
    for (int i = 0; i < 6; ++i) {
        GameObject* part = Child("Part", &timbo->transform());
        const float angle = -60.0f * static_cast<float>(i);
        const float radians = angle * 3.14159265f / 180.0f;
        part->transform().setLocalPosition({0.45f * std::cos(radians), 0.45f * std::sin(radians), 0.0f});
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

    auto& views = resource->m_bubbleTemplates;
    const auto disc = [](BubbleKind::Type type) { return BubbleArt::Kind(type); };
    using T = BubbleKind::Type;
    views.push_back(ViewTemplate<ColorBubbleView>(parent, resource->m_colorSkinDescList.back().baseSprite));
    views.push_back(ViewTemplate<Animal1_BubbleView>(parent, disc(T::Animal_1)));
    views.push_back(ViewTemplate<Animal3_BubbleView>(parent, disc(T::Animal_3)));
    views.push_back(ViewTemplate<Animal7_BubbleView>(parent, disc(T::Animal_7)));
    views.push_back(ViewTemplate<EmptyBubbleView>(parent, disc(T::Empty)));
    views.push_back(ViewTemplate<WoodBubbleView>(parent, disc(T::Wood)));
    views.push_back(ViewTemplate<IronBubbleView>(parent, disc(T::Iron)));
    views.push_back(ViewTemplate<DirectionalLaserBubbleView>(parent, disc(T::DirectionalLaser)));
    views.push_back(ViewTemplate<LightningBubbleView>(parent, disc(T::Lightning)));
    views.push_back(ViewTemplate<BombBubbleView>(parent, disc(T::Bomb)));
    views.push_back(ViewTemplate<CloneBubbleView>(parent, disc(T::ColorClone)));
    views.push_back(ViewTemplate<TintBombView>(parent, disc(T::TintBomb)));
    views.push_back(ViewTemplate<ModifiedBubbleView>(parent, disc(T::Modified)));
    views.push_back(ViewTemplate<BlackHoleBubbleView>(parent, disc(T::BlackHole)));
    views.push_back(ViewTemplate<IceBubbleView>(parent, disc(T::Ice)));
    views.push_back(ViewTemplate<LittleRocketBubbleView>(parent, disc(T::LittleSpirit)));
    views.push_back(ViewTemplate<SpiritBubbleView>(parent, disc(T::Spirit)));
    views.push_back(ViewTemplate<FireBallBubbleView>(parent, disc(T::FireBall)));
    views.push_back(ViewTemplate<RainbowBubbleView>(parent, disc(T::Rainbow)));
    views.push_back(ViewTemplate<BigBombBubbleView>(parent, disc(T::BigBomb)));
    views.push_back(ViewTemplate<SwitchBubbleView>(parent, disc(T::Switch)));
    views.push_back(ViewTemplate<VolcanoBubbleView>(parent, disc(T::Volcano)));
    views.push_back(ViewTemplate<SmokeBubbleView>(parent, disc(T::Smoke)));
    views.push_back(ViewTemplate<GemBubbleView>(parent, resource->m_colorSkinDescList.back().gemSprite));
    views.push_back(ViewTemplate<SlateBubbleView>(parent, disc(T::Slate), kSlateColliderSize));
    views.push_back(ViewTemplate<Iron2BubbleView>(parent, disc(T::Iron2)));
    views.push_back(ViewTemplate<Iron3BubbleView>(parent, disc(T::Iron3)));
    views.push_back(ViewTemplate<WheelBubbleView>(parent, disc(T::Wheel)));
    views.push_back(ViewTemplate<RandomBoosterView>(parent, disc(T::RandomBooster)));
    views.push_back(ViewTemplate<ChameleonBubbleView>(parent, disc(T::Chameleon)));
    views.push_back(ViewTemplate<PowerBubbleView>(parent, disc(T::Power)));
    return resource;
}

const BubbleColorSkinDesc& BubbleResource::GetColorDesc(uint8_t color) const {
    int index = IsValidColor(color) ? color : 9;
    if (!m_remapColorIndex.empty() && index < static_cast<int>(m_remapColorIndex.size()))
        index = m_remapColorIndex[static_cast<size_t>(index)];
    index = std::clamp(index, 1, static_cast<int>(m_colorSkinDescList.size()));
    return m_colorSkinDescList[static_cast<size_t>(index - 1)];
}

int BubbleResource::GetMappedColor(int color) const {
    if (m_remapColorIndex.empty() || color < 0 || color >= static_cast<int>(m_remapColorIndex.size())) return color;
    return m_remapColorIndex[static_cast<size_t>(color)];
}

BubbleView* BubbleResource::GetTemplate(BubbleKind::Type type) {
    if (!m_blockTemplateSorted) {
        m_blockTemplateSorted.emplace();
        m_blockTemplateSorted->fill(nullptr);
        for (BubbleView* view : m_bubbleTemplates) {
            const int index = static_cast<int>(view->m_bubbleKind()) - 1;
            if (index >= 0 && index < BubbleKind::LastIndex) (*m_blockTemplateSorted)[static_cast<size_t>(index)] = view;
        }
    }
    const int index = static_cast<int>(type) - 1;
    if (index < 0 || index >= BubbleKind::LastIndex) return nullptr;
    return (*m_blockTemplateSorted)[static_cast<size_t>(index)];
}

std::shared_ptr<Sprite> BubbleResourceExtensions::GetBlockerSprite(const BubbleResource& resource, bool close) {
    if (resource.m_blockerSprites.empty()) return nullptr;
    return close ? resource.m_blockerSprites.front() : resource.m_blockerSprites.back();
}

}  // namespace Morvu::BubbleGameNS
