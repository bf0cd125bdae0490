/*
 * Plays the reward shows: extra shots fly to the turret, boosters fly to their bar, the super
 * shooter flies to its slot, and fire elves settle on board bubbles. A static factory builds each
 * show's objects and wires their pointers, then a start method launches one coroutine that runs
 * the show step by step and finally destroys the show's own root object. The shots and boosters
 * shows share the display opening, the flight template and the collecting of arrivals. The fire
 * elves are instead moved each frame by their controller's Update, while its coroutine waits until
 * the list of elves is empty. The busy flags drop before the closing steps are done, so a cleared
 * flag does not mean that the object is already gone.
 */
#include "view/RewardEffects.h"

#include <cmath>
#include <cstdio>
#include <tuple>
#include <string>

#include "board/BoardManager.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleView.h"
#include "board/BubbleWing.h"
#include "board/OnBoardBubble.h"
#include "core/ListExtension.h"
#include "core/ListPool.h"
#include "core/MathUtil.h"
#include "data/AudioManager.h"
#include "data/GameItemName.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "play/BoosterManager.h"
#include "play/BubbleTurret.h"
#include "view/AnimatorPose.h"
#include "view/EffectManager.h"

namespace Morvu::BubbleGameNS {

using Engine::Color;
using Engine::GameObject;
using Engine::ParticleSystem;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;
using Tag = BubbleTagDef::Tag;

namespace {

// The look of the overlays: their canvases above the display, their world parts above the board.
constexpr const char* kOverlayLayer = "UI";
// The booster show lifts the booster bar one above its own canvas, so the bar draws at 41 while
// boosters fly into it.
constexpr int kOverlayOrder = 40;
constexpr const char* kWorldLayer = "TopBar";
// Base order for the world sprites, which add an offset to it: a flight's glow sits at 81 under
// its picture at 82, the backing light of the super shooter at 79, and bursts of sparks at 85 on
// top.
constexpr int kWorldOrder = 80;
constexpr Color kLabelColor{0.36f, 0.2f, 0.55f, 1.0f};
/// The tints of the flying shots, in turn.
constexpr Color kShotTints[] = {{1.0f, 0.45f, 0.45f, 1.0f}, {1.0f, 0.85f, 0.35f, 1.0f}, {0.45f, 0.7f, 1.0f, 1.0f},
                                {0.5f, 0.9f, 0.5f, 1.0f}};
/// Seconds of the reward display's pop in and out.
constexpr float kDisplayPop = 0.25f;

std::shared_ptr<Engine::Sprite> Art(const std::string& name) { return Engine::ArtCatalogue::Shared().Get(name); }

// A null system counts as finished, so a show without particles passes straight through the waits
// built on this.
bool ParticlesAlive(const ParticleSystem* particles) { return particles != nullptr && particles->IsAlive(true); }

// The canvas is drawn through the given camera. The fire elf show does not use this helper, since
// its camera only arrives later in Setup.
Engine::Canvas* OverlayCanvas(const char* name, Transform* parent, Engine::Camera* camera) {
    Engine::Canvas* canvas = Engine::UIBuilder::CreateCanvas(name, parent, kOverlayLayer, kOverlayOrder);
    canvas->setRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    canvas->setWorldCamera(camera);
    return canvas;
}

// The sprite is square, `size` units on each side, and `orderOffset` decides what lies in front
// within one show: a higher offset draws later.
Engine::SpriteRenderer* WorldSprite(GameObject& object, const std::string& art, float size, int orderOffset = 0) {
    auto* renderer = object.AddComponent<Engine::SpriteRenderer>();
    renderer->setSprite(Art(art));
    renderer->setSize({size, size});
    renderer->setSortingLayerName(kWorldLayer);
    renderer->setSortingOrder(kWorldOrder + orderOffset);
    return renderer;
}

/// A one-shot burst of sparks.
ParticleSystem* Burst(GameObject& object, int count, float speed, float lifetime, float size, Color color) {
    // The burst stays silent until Play is called. Lifetime, speed and size are each spread below
    // the given maximum: a call with speed 4, lifetime 0.6 and size 0.5 gives sparks of speed 1.2
    // to 4 that live 0.3 to 0.6 seconds at size 0.25 to 0.5.
    auto* particles = object.AddComponent<ParticleSystem>();
    particles->setSprite(Art("effect/spark"));
    particles->setSortingLayerName(kWorldLayer);
    particles->setSortingOrder(kWorldOrder + 5);
    particles->main.loop = false;
    particles->main.duration = 0.1f;
    particles->main.playOnAwake = false;
    particles->main.startLifetime = {lifetime * 0.5f, lifetime};
    particles->main.startSpeed = {speed * 0.3f, speed};
    particles->main.startSize = {size * 0.5f, size};
    particles->main.startColor = color;
    // Sparks already emitted stay where they are in the world even if their emitter is moved
    // afterwards.
    particles->main.simulationSpace = Engine::ParticleSimulationSpace::World;
    particles->emission.rateOverTime = 0.0f;
    particles->emission.bursts = {{0.0f, count}};
    particles->shape.radius = 0.1f;
    particles->colorOverLifetime.enabled = true;
    // The alpha falls in a straight line over each spark's life, so a spark is half transparent at
    // the middle of its life and has vanished at its end.
    particles->colorOverLifetime.color = [](float t) { return Color{1.0f, 1.0f, 1.0f, 1.0f - t}; };
    return particles;
}

/// The display's two states: "In" pops it up from nothing (its entry state), "Out" shrinks it away.
Engine::Animator* PopAnimator(GameObject& object) {
    // The animator only keeps the state and its time; the AnimatorPose beside it applies the clip
    // of that name to the object. State names and clip names must therefore match, and both use
    // kDisplayPop as their length so that the pose ends together with its state.
    auto* animator = object.AddComponent<Engine::Animator>();
    animator->AddState("In", kDisplayPop);
    animator->AddState("Out", kDisplayPop);
    auto* pose = object.AddComponent<AnimatorPose>();
    pose->m_animator = animator;
    for (const auto& [state, from, to] : {std::tuple{"In", 0.0f, 1.0f}, std::tuple{"Out", 1.0f, 0.0f}}) {
        auto clip = std::make_shared<Engine::AnimationClip>(state, kDisplayPop);
        clip->SetCurve("", "localScale.x", Engine::AnimationCurve::EaseInOut(0.0f, from, kDisplayPop, to));
        clip->SetCurve("", "localScale.y", Engine::AnimationCurve::EaseInOut(0.0f, from, kDisplayPop, to));
        pose->SetClip(state, clip);
    }
    return animator;
}

/// A flying reward bubble: its picture and one glow that rides with it for the whole flight.
BubbleMoveEffect* MoveEffectTemplate(Transform* parent, const std::string& art) {
    // The template stays inactive and is never flown itself; Launch clones it and activates the
    // clone. The callers set the clone's picture afterwards, so the art given here is only the
    // default.
    GameObject* object = GameObject::Create("BubbleMoveEffect", parent);
    object->SetActive(false);
    auto* effect = object->AddComponent<BubbleMoveEffect>();
    WorldSprite(*object, art, 0.7f, 2);
    auto* glow = object->AddComponent<ParticleSystem>();
    glow->setSprite(Art("effect/spark"));
    glow->setSortingLayerName(kWorldLayer);
    glow->setSortingOrder(kWorldOrder + 1);
    // One burst of a single particle without speed gives one glow, not a trail. Its lifetime is
    // left open here because it depends on the length of the path; MoveToCo sets it before it
    // calls Play.
    glow->main.loop = false;
    glow->main.duration = 0.05f;
    glow->main.playOnAwake = false;
    glow->main.startSpeed = 0.0f;
    glow->main.startSize = 1.1f;
    glow->main.startColor = {1.0f, 0.95f, 0.6f, 0.8f};
    glow->emission.rateOverTime = 0.0f;
    glow->emission.bursts = {{0.0f, 1}};
    glow->shape.radius = 0.0f;
    effect->m_particleSystem = glow;
    effect->m_transform = &object->transform();
    return effect;
}

/// The reward display at the centre of the view, hidden until its show starts: a picture that pops in and
/// out, with the particles that play once it is in.
GameObject* Display(Transform& root, const Engine::Camera* camera, const std::string& art, float size,
                    Engine::Animator*& animator, ParticleSystem*& in);

/// The opening the shots and boosters shows share: the display appears, its particles play, and the first
/// flight may leave.
Engine::Routine DisplayInCo(GameObject& display, ParticleSystem* in) {
    // The display must be active before its particles play, because they belong to a child of it
    // and the display is created inactive. The last wait holds back the caller's first flight, as
    // the caller awaits this whole routine.
    co_await Engine::WaitForSeconds(RewardFlightShowTiming::kShowWait);
    display.SetActive(true);
    co_await Engine::WaitForSeconds(RewardFlightShowTiming::kDisplayWait);
    if (in != nullptr) in->Play();
    co_await Engine::WaitForSeconds(RewardFlightShowTiming::kInWait);
}

/// A flight from the template, from `from` to `target`; flight `index` bends its curve left when odd.
BubbleMoveEffect* Launch(const BubbleMoveEffect& templ, Transform* parent, Vector3 from, Vector3 target, size_t index) {
    // The shot sound is left out when there is no audio manager; the flight itself goes on.
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayShoot();
    BubbleMoveEffect* flight = GameObject::Instantiate(templ, parent);
    flight->gameObject()->SetActive(true);
    // The position has to be set before MoveTo, since the path starts from wherever the clone is
    // at that moment. Index 0 bends to the right, 1 to the left, 2 to the right again.
    flight->transform().setPosition(from);
    flight->MoveTo(target, index % 2 == 1);
    return flight;
}

// Sets the start alpha at once and lets the tween run on its own; the caller does not wait for it.
// A missing group is skipped.
void FadeInFrom(Engine::CanvasGroup* group, float from, float duration) {
    if (group == nullptr) return;
    group->setAlpha(from);
    Engine::Tweens::Fade(*group, 1.0f, duration);
}

// Unlike the fade in, this one can be awaited: it ends once no tween runs on the group any more.
// With a null group it ends at once, so the shows can await it without a check.
Engine::Routine FadeOutCo(Engine::CanvasGroup* group, float duration) {
    if (group == nullptr) co_return;
    Engine::Tweens::Fade(*group, 0.0f, duration);
    co_await Engine::WaitWhile([group] { return Engine::Tweens::IsTweening(group); });
}

// The camera's depth is dropped so that things placed here lie at z 0: a camera at (3, 5, -10)
// gives (3, 5, 0). Without a camera the result is the origin.
Vector3 CameraCentre(const Engine::Camera* camera) {
    if (camera == nullptr) return {};
    const Vector3 p = camera->transform().position();
    return {p.x, p.y, 0.0f};
}

// Very large coordinates can need more than the buffer holds; snprintf then cuts the text short
// and still terminates it.
std::string FormatVector(Vector3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}

/// Destroys each flight that no longer moves, from the end, removing it by swap; calls `arrived` with its
/// index first.
template <typename Arrived>
void CollectArrivals(std::vector<BubbleMoveEffect*>& flights, Arrived&& arrived) {
    // Going from the end makes the swap harmless: the element moved into slot i comes from behind
    // and has already been looked at in this pass. With A, B and C in flight and B arrived, C is
    // checked first, then B is removed and C takes slot 1, then A is checked. Null entries count
    // as arrived. The order of the list is not kept, so a list that runs parallel to it must
    // repeat the same swap in `arrived`.
    for (size_t i = flights.size(); i-- > 0;) {
        BubbleMoveEffect* flight = flights[i];
        if (flight != nullptr && flight->m_isMoving()) continue;
        if (flight != nullptr) Engine::Destroy(flight->gameObject());
        arrived(i);
        flights[i] = flights.back();
        flights.pop_back();
    }
}

GameObject* Display(Transform& root, const Engine::Camera* camera, const std::string& art, float size,
                    Engine::Animator*& animator, ParticleSystem*& in) {
    // The picture and the "In" burst hang under one object, so switching the display on or off
    // covers both. The animator and the burst go back through the reference parameters, and the
    // shows later find the display object again through the animator.
    GameObject* display = GameObject::Create("Display", &root);
    display->transform().setPosition(CameraCentre(camera));
    display->SetActive(false);
    WorldSprite(*display, art, size);
    animator = PopAnimator(*display);
    in = Burst(*GameObject::Create("In", &display->transform()), 24, 4.0f, 0.6f, 0.5f, {1.0f, 0.9f, 0.5f, 1.0f});
    return display;
}

}  // namespace

// One flight.

void BubbleMoveEffect::OnCloned(const Engine::CloneMap& map) {
    // A clone starts with the template's pointers. Remapping them to the clone's own components
    // keeps a flight from moving the template or playing the template's glow.
    m_particleSystem = map.Remap(m_particleSystem);
    m_transform = map.Remap(m_transform);
}

Engine::Routine BubbleMoveEffect::MoveToCo(Vector3 targetPos, bool leftOrRight) {
    // Set before the first wait, because CollectArrivals takes any flight that is not moving for
    // one that has arrived and destroys it.
    m_moving = true;
    Transform& mover = m_transform != nullptr ? *m_transform : transform();
    const Vector3 start = mover.position();
    // The curve has three points. The middle one lies at the share kMidShare of the way and is
    // pushed sideways along x by kSideOffset, to the left when `leftOrRight` is true. The end
    // point keeps the start's z, so a flight never changes depth, whatever z the target has.
    const Vector2 d{targetPos.x - start.x, targetPos.y - start.y};
    const Vector3 mid{start.x + kMidShare * d.x + (leftOrRight ? -kSideOffset : kSideOffset), start.y + kMidShare * d.y,
                      start.z};
    m_path = {start, mid, {targetPos.x, targetPos.y, start.z}};
    // Dividing the curve's length by kSpeed and easing linearly makes every flight equally fast: a
    // path twice as long takes twice the time.
    const float duration = Engine::CatmullRomPath(m_path).length() / kSpeed;
    Engine::Tweens::Path(mover, m_path, duration).SetEase(Engine::Ease::Linear);
    co_await Engine::NextFrame();
    if (m_particleSystem != nullptr) {
        // The single glow particle has to live as long as the flight. The lifetime must be written
        // before Play, as the burst comes right at the start.
        m_particleSystem->main.startLifetime = duration;
        m_particleSystem->Play();
    }
    co_await Engine::WaitWhile([&mover] { return Engine::Tweens::IsTweening(&mover); });
    Engine::Tweens::Kill(&mover);
    // The glow was started a frame after the path, so it may outlast it. The flight keeps counting
    // as moving until the glow is gone, otherwise the collector would destroy the object with the
    // glow still visible.
    co_await Engine::WaitWhile([this] { return ParticlesAlive(m_particleSystem); });
    m_moving = false;
}

// Extra shots.

RewardColorBubbleEffect* RewardColorBubbleEffect::Create(Transform* parent, Engine::Camera* camera, BubbleTurret* turret) {
    GameObject* root = GameObject::Create("RewardColorBubbleEffect", parent);
    // The root stays inactive until RewardBubble switches it on, so nothing of the show is seen
    // between building it and starting it.
    root->SetActive(false);
    auto* effect = root->AddComponent<RewardColorBubbleEffect>();
    effect->m_turret = turret;
    effect->m_canvas = OverlayCanvas("RewardCanvas", &root->transform(), camera);
    Engine::Image* panel = Engine::UIBuilder::CreateImage(
        "Panel", &effect->m_canvas->transform(), Engine::RectPlacement::Centered({0.0f, 140.0f}, {220.0f, 110.0f}),
        Color::White());
    panel->setSprite(Art("ui/panel_small"));
    // The fades in RewardCo look this group up on the panel object; without it the panel would
    // simply appear and vanish without fading.
    panel->gameObject()->AddComponent<Engine::CanvasGroup>();
    effect->m_panelObject = panel->gameObject();
    effect->m_bubbleCountLabel = Engine::UIBuilder::CreateText("Count", &panel->transform(), Engine::RectPlacement::Fill(),
                                                                "+0", 56, kLabelColor);

    Display(root->transform(), camera, "booster/AddBubble", 1.6f, effect->m_animator, effect->m_inParticleSystem);
    GameObject* hit = GameObject::Create("Hit", &root->transform());
    effect->m_hitParticleSystem = Burst(*hit, 16, 3.0f, 0.4f, 0.4f, {0.6f, 0.9f, 1.0f, 1.0f});
    effect->m_effectTransform = &GameObject::Create("Flights", &root->transform())->transform();
    effect->m_bubbleMoveEffectTemplate = MoveEffectTemplate(&root->transform(), "bubble/Color");
    return effect;
}

// The flag is raised here and not in the routine, so it already holds when this call returns. The
// object is activated before its routine is started.
void RewardColorBubbleEffect::RewardBubble(int bubbleCount) {
    m_isRewarding = true;
    gameObject()->SetActive(true);
    StartRoutine(RewardCo(bubbleCount));
}

Engine::Routine RewardColorBubbleEffect::RewardCo(int bubbleCount) {
    co_await Engine::NextFrame();
    // The target is read once, so all flights and the closing burst share one point even if the
    // turret moves meanwhile. Without a turret it is the origin.
    const Vector3 target = m_turret != nullptr ? m_turret->GetBubbleDropTarget() : Vector3{};
    Engine::Log::Info("Target position is " + FormatVector(target));
    if (m_bubbleCountLabel != nullptr) m_bubbleCountLabel->setText("+" + std::to_string(bubbleCount));
    Engine::CanvasGroup* group = m_panelObject != nullptr ? m_panelObject->GetComponent<Engine::CanvasGroup>() : nullptr;
    FadeInFrom(group, kPanelStartAlpha, kPanelFadeIn);
    GameObject* display = m_animator != nullptr ? m_animator->gameObject() : gameObject();
    co_await DisplayInCo(*display, m_inParticleSystem);

    // Flights leave one at a time, kFlightInterval apart, and none is collected until the last has
    // left, so the list's size equals i here and the curves alternate sides. A count of zero or
    // less launches nothing, and the show goes straight on to its closing.
    for (int i = 0; i < bubbleCount; ++i) {
        BubbleMoveEffect* flight = Launch(*m_bubbleMoveEffectTemplate, m_effectTransform, display->transform().position(),
                                          target, m_moveEffects.size());
        // The tints repeat after the fourth shot: shot 4 gets the colour of shot 0 again.
        if (auto* picture = flight->GetComponent<Engine::SpriteRenderer>())
            picture->setColor(kShotTints[static_cast<size_t>(i) % std::size(kShotTints)]);
        m_moveEffects.push_back(flight);
        co_await Engine::WaitForSeconds(kFlightInterval);
    }
    // Checked once per frame. Collecting comes before the test, so an empty list ends the loop
    // without an extra frame.
    while (true) {
        CollectArrivals(m_moveEffects, [](size_t) {});
        if (m_moveEffects.empty()) break;
        co_await Engine::NextFrame();
    }

    // The reward counts as finished once the last shot has landed. The burst, the display's pop
    // out and the panel's fade still follow, and the object is destroyed only after them.
    m_isRewarding = false;
    if (m_hitParticleSystem != nullptr) {
        m_hitParticleSystem->transform().setPosition(target);
        m_hitParticleSystem->Play();
    }
    if (m_animator != nullptr) m_animator->Play("Out", 0, 0.0f);
    co_await Engine::WaitWhile([this] { return ParticlesAlive(m_hitParticleSystem); });
    co_await FadeOutCo(group, kPanelFadeOut);
    Engine::Destroy(gameObject());
}

// Boosters.

RewardBoosterEffect* RewardBoosterEffect::Create(Transform* parent, Engine::Camera* camera, BoosterManager* boosterBar) {
    GameObject* root = GameObject::Create("RewardBoosterEffect", parent);
    root->SetActive(false);
    auto* effect = root->AddComponent<RewardBoosterEffect>();
    effect->m_boosterManager = boosterBar;
    effect->m_canvas = OverlayCanvas("RewardCanvas", &root->transform(), camera);
    // The group sits on the canvas itself, so the fades cover the shade and whatever else is
    // placed on this canvas. The world sprites are not under it and do not fade with it.
    effect->m_canvas->gameObject()->AddComponent<Engine::CanvasGroup>();
    Engine::UIBuilder::CreateImage("Shade", &effect->m_canvas->transform(), Engine::RectPlacement::Fill(),
                                   Color{0.0f, 0.0f, 0.0f, 0.35f});

    Display(root->transform(), camera, "effect/star", 2.2f, effect->m_animator, effect->m_inParticleSystem);
    effect->m_effectTransform = &GameObject::Create("Flights", &root->transform())->transform();
    effect->m_bubbleMoveEffectTemplate = MoveEffectTemplate(&root->transform(), "booster/Bomb");
    return effect;
}

void RewardBoosterEffect::RewardBubble(std::vector<BubbleDef> boosterList) {
    m_boosterList = std::move(boosterList);
    m_isRewarding = true;
    gameObject()->SetActive(true);
    StartRoutine(RewardCo());
}

// Looks upwards from the booster manager for the canvas that draws the bar; null when there is no
// manager or no canvas above it.
Engine::Canvas* RewardBoosterEffect::BoosterBarCanvas() const {
    return m_boosterManager != nullptr ? m_boosterManager->gameObject()->GetComponentInParent<Engine::Canvas>() : nullptr;
}

Engine::Routine RewardBoosterEffect::RewardCo() {
    co_await Engine::NextFrame();
    Engine::CanvasGroup* group = m_canvas != nullptr ? m_canvas->GetComponent<Engine::CanvasGroup>() : nullptr;
    FadeInFrom(group, kPanelStartAlpha, kPanelFadeIn);
    // The booster bar draws above the overlay while the boosters fly into it.
    Engine::Canvas* bar = BoosterBarCanvas();
    // The bar's sorting belongs to the bar, so all three values are saved before they are changed
    // and put back at the end of the routine. Leaving one out would keep the bar sorted wrongly
    // for the rest of its life.
    const bool barOverride = bar != nullptr && bar->overrideSorting();
    const std::string barLayer = bar != nullptr ? bar->sortingLayerName() : std::string();
    const int barOrder = bar != nullptr ? bar->sortingOrder() : 0;
    if (bar != nullptr && m_canvas != nullptr) {
        bar->setOverrideSorting(true);
        bar->setSortingLayerName(m_canvas->sortingLayerName());
        bar->setSortingOrder(m_canvas->sortingOrder() + 1);
    }
    GameObject* display = m_animator != nullptr ? m_animator->gameObject() : gameObject();
    co_await DisplayInCo(*display, m_inParticleSystem);

    // A booster without a button on the bar has nowhere to fly: it is left out.
    std::erase_if(m_boosterList, [this](const BubbleDef& def) {
        // After this step every remaining entry had a slot, which is why the launch loop uses the
        // manager and the slot without null checks. It must also come before the launches, because
        // from then on entry i of the booster list belongs to flight i.
        const bool slotless = m_boosterManager == nullptr || m_boosterManager->GetInventoryBooster(def.kindType) == nullptr;
        if (slotless) Engine::Log::Info(std::string("No booster slot for ") + std::string(BubbleKind::ToString(def.kindType)));
        return slotless;
    });
    for (const BubbleDef& def : m_boosterList) {
        InventoryBooster* slot = m_boosterManager->GetInventoryBooster(def.kindType);
        BubbleMoveEffect* flight = Launch(*m_bubbleMoveEffectTemplate, m_effectTransform, display->transform().position(),
                                          slot->GetCollectTargetPoint(), m_moveEffects.size());
        if (auto* picture = flight->GetComponent<Engine::SpriteRenderer>())
            picture->setSprite(Art("booster/" + std::string(GameItemName::ToString(slot->m_itemName))));
        m_moveEffects.push_back(flight);
        co_await Engine::WaitForSeconds(kFlightInterval);
    }
    while (true) {
        CollectArrivals(m_moveEffects, [this](size_t i) {
            // The slot is looked up again on landing and skipped if it is gone. A slot that is
            // already full is left as it is.
            if (InventoryBooster* slot = m_boosterManager->GetInventoryBooster(m_boosterList[i].kindType))
                if (!slot->IsEnergyFull()) slot->SetEnergyLevelFull();
            // Repeats the swap that CollectArrivals makes on the flights right after this call,
            // which keeps both lists parallel. With boosters A, B and C and B landed, both lists
            // become A, C; without it C's landing would be credited to B's slot.
            m_boosterList[i] = std::move(m_boosterList.back());
            m_boosterList.pop_back();
        });
        if (m_moveEffects.empty()) break;
        co_await Engine::NextFrame();
    }
    co_await Engine::WaitForSeconds(kAfterArrivals);

    m_isRewarding = false;
    if (m_animator != nullptr) m_animator->Play("Out", 0, 0.0f);
    co_await FadeOutCo(group, kPanelFadeOut);
    // The canvas is looked up anew, and the saved values are written back only if it is still the
    // one they were taken from. If the bar was moved under another canvas during the show, that
    // canvas is left alone.
    if (Engine::Canvas* restored = BoosterBarCanvas(); restored != nullptr && restored == bar) {
        restored->setSortingOrder(barOrder);
        restored->setSortingLayerName(barLayer);
        restored->setOverrideSorting(barOverride);
    }
    Engine::Destroy(gameObject());
}

// The super shooter.

RewardSuperShooterEffect* RewardSuperShooterEffect::Create(Transform* parent, Engine::Camera* camera, BubbleTurret* turret) {
    GameObject* root = GameObject::Create("RewardSuperShooterEffect", parent);
    root->SetActive(false);
    auto* effect = root->AddComponent<RewardSuperShooterEffect>();
    effect->m_turret = turret;
    effect->m_canvas = OverlayCanvas("RewardCanvas", &root->transform(), camera);
    Engine::Image* shade = Engine::UIBuilder::CreateImage("Shade", &effect->m_canvas->transform(),
                                                          Engine::RectPlacement::Fill(), Color{0.0f, 0.0f, 0.0f, 0.35f});
    shade->gameObject()->AddComponent<Engine::CanvasGroup>();
    effect->m_panelObject = shade->gameObject();

    // Only the display hangs under the mover and travels with it. The light and both bursts hang
    // under the root and are placed by UnlockCo, so they stay visible when the mover is hidden on
    // arrival.
    GameObject* light = GameObject::Create("Light", &root->transform());
    WorldSprite(*light, "effect/star", 3.0f, -1)->setColor({1.0f, 0.95f, 0.7f, 0.8f});
    light->SetActive(false);
    effect->m_lightTransform = &light->transform();
    GameObject* mover = GameObject::Create("SuperShooter", &root->transform());
    WorldSprite(*mover, "booster/SuperShooter", 1.4f);
    effect->m_moveTransform = &mover->transform();
    GameObject* display = GameObject::Create("Display", &mover->transform());
    display->SetActive(false);
    effect->m_animator = PopAnimator(*display);
    WorldSprite(*display, "effect/spark", 1.8f, -1);
    GameObject* in = GameObject::Create("In", &root->transform());
    effect->m_inParticleSystem = Burst(*in, 30, 4.0f, 0.7f, 0.5f, {1.0f, 0.9f, 0.5f, 1.0f});
    GameObject* hit = GameObject::Create("Hit", &root->transform());
    effect->m_hitParticleSystem = Burst(*hit, 18, 3.0f, 0.4f, 0.4f, {1.0f, 0.8f, 0.4f, 1.0f});
    return effect;
}

void RewardSuperShooterEffect::UnlockSlot() {
    m_isUnlocking = true;
    // Hides the display again before the root becomes active; UnlockCo switches it on only after
    // the first wait and the placing of the mover.
    if (m_animator != nullptr) m_animator->gameObject()->SetActive(false);
    gameObject()->SetActive(true);
    StartRoutine(UnlockCo());
}

Engine::Routine RewardSuperShooterEffect::UnlockCo() {
    co_await Engine::NextFrame();
    const Vector3 target = m_turret != nullptr ? m_turret->GetSlotPosition(2) : Vector3{};
    // The fixed start takes its depth from the target, so start and target lie in one plane.
    const Vector3 start{kStart.x, kStart.y, target.z};
    Engine::CanvasGroup* group = m_panelObject != nullptr ? m_panelObject->GetComponent<Engine::CanvasGroup>() : nullptr;
    FadeInFrom(group, kPanelStartAlpha, kPanelFade);
    if (m_lightTransform != nullptr) {
        m_lightTransform->setPosition(start);
        m_lightTransform->gameObject()->SetActive(true);
    }
    co_await Engine::WaitForSeconds(kShowWait);
    Transform& mover = m_moveTransform != nullptr ? *m_moveTransform : transform();
    mover.setPosition(start);
    if (m_animator != nullptr) m_animator->gameObject()->SetActive(true);
    co_await Engine::WaitForSeconds(kShowWait);
    if (m_inParticleSystem != nullptr) {
        m_inParticleSystem->transform().setPosition(start);
        m_inParticleSystem->Play();
    }
    co_await Engine::WaitForSeconds(kInWait);

    if (m_lightTransform != nullptr) m_lightTransform->gameObject()->SetActive(false);
    if (m_animator != nullptr) {
        // It no longer drives the object's pose.
        m_animator->setEnabled(false);
        if (auto* pose = m_animator->GetComponent<AnimatorPose>()) pose->setEnabled(false);
    }
    // The middle point is half way plus a fixed offset: from (0, 0) to (4, 2) it is (2, 1) plus
    // kMidOffset, which bends the straight line into a curve.
    const Vector3 mid = start + (target - start) / 2.0f + kMidOffset;
    Engine::Tweens::Path(mover, {start, mid, target}, kFlightDuration);
    Engine::Tweens::Scale(mover, kEndScale, kFlightDuration);
    co_await Engine::WaitForSeconds(kFlightDuration);
    // The path and the scale tween both run on the mover. After the nominal duration this waits
    // for whichever is still running, so the burst does not come before the shooter is in place.
    co_await Engine::WaitWhile([&mover] { return Engine::Tweens::IsTweening(&mover); });
    mover.gameObject()->SetActive(false);
    m_isUnlocking = false;
    if (m_hitParticleSystem != nullptr) {
        m_hitParticleSystem->transform().setPosition(target);
        m_hitParticleSystem->Play();
    }
    co_await Engine::WaitWhile([this] { return ParticlesAlive(m_hitParticleSystem); });
    co_await FadeOutCo(group, kPanelFade);
    Engine::Destroy(gameObject());
}

// Fire elves.

void RewardFireElfEffect_FireElf::OnCloned(const Engine::CloneMap& map) {
    // The component pointers are moved over to the clone. Target and controller belong to one
    // running elf and start empty; Init and SetTarget fill them in.
    m_transform = map.Remap(m_transform);
    m_renderer = map.Remap(m_renderer);
    m_particleSystem = map.Remap(m_particleSystem);
    m_targetBubble = nullptr;
    m_effectController = nullptr;
}

void RewardFireElfEffect_FireElf::Init(RewardFireElfEffect* controller) {
    m_effectController = controller;
    m_lastNoisePosition = MathUtil::kNoNoiseSample;
    // The elf starts invisible with its flames switched off, so nothing shows until EnterCo fades
    // it in. Init therefore has to run before the enter animation.
    if (m_renderer != nullptr) m_renderer->setColor({1.0f, 1.0f, 1.0f, 0.0f});
    if (m_particleSystem != nullptr) m_particleSystem->gameObject()->SetActive(false);
}

void RewardFireElfEffect_FireElf::SetWander() {
    m_isWander = true;
    // A random starting point in the noise gives each elf its own drift, so elves created together
    // do not move in step. Resetting the last sample drops what an earlier wander left behind.
    m_wanderStartPos = {Engine::Random::Range(0.0f, 1.0f), Engine::Random::Range(0.0f, 1.0f)};
    m_wanderTime = 0.0f;
    m_lastNoisePosition = MathUtil::kNoNoiseSample;
}

void RewardFireElfEffect_FireElf::SetTarget(OnBoardBubble* bubble, float idleTime) {
    m_targetBubble = bubble;
    m_idleTimeBeforeFindGotoTarget = idleTime;
}

bool RewardFireElfEffect_FireElf::IsTargetValid() const {
    return m_targetBubble != nullptr && !m_targetBubble->isMarkedTobeRemoved && m_targetBubble->bubbleView != nullptr;
}

void RewardFireElfEffect_FireElf::Tick() {
    if (m_targetBubble != nullptr) {
        const bool flying = m_targetBubble->wing != nullptr && m_targetBubble->wing->m_isFlying;
        if (m_targetBubble->isMarkedTobeRemoved || flying) {
            // Nothing else would end an elf without a bubble: it fades out, so the show can end.
            ClearTarget();
            ShowExitAnimation();
            return;
        }
        // The flight begins on the frame after the idle time runs out. With 0.05 seconds left and
        // frames of 0.02 the elf idles for three frames, down to -0.01, and flies on the fourth.
        // It goes on wandering meanwhile.
        if (m_idleTimeBeforeFindGotoTarget > 0.0f) {
            m_idleTimeBeforeFindGotoTarget -= Engine::Time::deltaTime();
        } else {
            TickGotoTarget();
            // Arrived: the elf is gone.
            if (m_effectController == nullptr) return;
        }
    }
    if (m_isWander) TickWander();
}

void RewardFireElfEffect_FireElf::TickGotoTarget() {
    if (m_targetBubble == nullptr || m_targetBubble->bubbleView == nullptr) return;
    const Vector3 target = m_targetBubble->bubbleView->transform().position();
    const Vector3 current = mover().position();
    // The step is limited by speed times frame time and does not pass the target. The target is
    // read anew each frame, so the elf follows a bubble that moves.
    const Vector2 next = MathUtil::MoveTowards({current.x, current.y}, {target.x, target.y}, kSpeed * Engine::Time::deltaTime());
    mover().setPosition({next.x, next.y, 0.0f});
    const float remaining = Vector2::Distance(next, {target.x, target.y});
    // Until it is this close, the elf drifts and flies at once, as Tick adds the wander step after
    // this one. Ending the drift near the bubble lets the elf settle on it.
    if (remaining < kStopWanderDistance) ClearWander();
    if (remaining < kArrivedDistance) {
        // The elf is put exactly on the bubble before the controller is told, because the
        // controller plays its effect at the elf's position. The call removes the elf and clears
        // m_effectController, which Tick checks straight afterwards.
        mover().setPosition(target);
        if (RewardFireElfEffect* controller = m_effectController) controller->OnTargetReach(*this);
    }
}

void RewardFireElfEffect_FireElf::TickWander() {
    // The drift is added to the current position as a step instead of setting a position, so it
    // combines with the flight towards the target and does not undo it.
    const Vector2 step = MathUtil::NoiseDriftStep(m_wanderStartPos, m_wanderTime, kWanderAmplitude, m_lastNoisePosition);
    const Vector3 local = mover().localPosition();
    mover().setLocalPosition({local.x + step.x, local.y + step.y, local.z});
    m_wanderTime += Engine::Time::deltaTime();
}

Engine::Routine RewardFireElfEffect_FireElf::EnterCo() {
    // The body fades in first and the flames follow after kParticleDelay. They are active only
    // from then on, having been switched off in Init.
    if (m_renderer != nullptr) Engine::Tweens::Fade(*m_renderer, 1.0f, kFade);
    co_await Engine::WaitForSeconds(kParticleDelay);
    if (m_particleSystem != nullptr) {
        m_particleSystem->gameObject()->SetActive(true);
        m_particleSystem->Play();
    }
}

Engine::Routine RewardFireElfEffect_FireElf::ExitCo() {
    if (m_renderer != nullptr) Engine::Tweens::Fade(*m_renderer, 0.0f, kFade);
    co_await Engine::WaitForSeconds(kExitParticleStop);
    // Emission stops, but flames already in the air burn out by themselves. The elf reports its
    // exit only when both the last flame and the fade are finished; a null controller means it has
    // already been taken off the list.
    if (m_particleSystem != nullptr) m_particleSystem->Stop(true, Engine::ParticleStopBehavior::StopEmitting);
    co_await Engine::WaitWhile([this] { return ParticlesAlive(m_particleSystem); });
    co_await Engine::WaitWhile([this] { return m_renderer != nullptr && Engine::Tweens::IsTweening(m_renderer); });
    if (RewardFireElfEffect* controller = m_effectController) controller->OnTargetExit(*this);
}

RewardFireElfEffect* RewardFireElfEffect::Create(Transform* parent, BoardManager* boardManager, EffectManager* effects) {
    GameObject* root = GameObject::Create("RewardFireElfEffect", parent);
    auto* effect = root->AddComponent<RewardFireElfEffect>();
    effect->m_boardManager = boardManager;
    effect->m_effectManager = effects;
    effect->m_canvas = Engine::UIBuilder::CreateCanvas("DimCanvas", &root->transform(), kOverlayLayer, kOverlayOrder);
    effect->m_canvas->gameObject()->AddComponent<Engine::CanvasGroup>();
    Engine::UIBuilder::CreateImage("Dim", &effect->m_canvas->transform(), Engine::RectPlacement::Fill(),
                                   Color{0.0f, 0.0f, 0.0f, 0.45f});
    GameObject* content = GameObject::Create("Content", &root->transform());
    auto* sorting = content->AddComponent<Engine::SortingGroup>();
    sorting->setSortingLayerName(kWorldLayer);
    sorting->setSortingOrder(kWorldOrder);
    effect->m_contentTransform = &content->transform();
    GameObject* start = GameObject::Create("Start", &root->transform());
    effect->m_startTransform = &start->transform();

    GameObject* elf = GameObject::Create("FireElf", &root->transform());
    // The template is kept inactive and outside the content object, so it is neither drawn nor
    // part of the list that Update steps through.
    elf->SetActive(false);
    auto* fireElf = elf->AddComponent<RewardFireElfEffect_FireElf>();
    fireElf->m_transform = &elf->transform();
    fireElf->m_renderer = WorldSprite(*elf, "overlay/fire_elf", 0.8f, 1);
    GameObject* flames = GameObject::Create("Flames", &elf->transform());
    auto* particles = flames->AddComponent<ParticleSystem>();
    particles->setSprite(Art("effect/spark"));
    particles->main.duration = 1.0f;
    particles->main.loop = true;
    particles->main.playOnAwake = false;
    particles->main.startLifetime = {0.2f, 0.4f};
    particles->main.startSpeed = {0.3f, 0.8f};
    particles->main.startSize = {0.1f, 0.25f};
    particles->main.startColor = {1.0f, 0.6f, 0.2f, 1.0f};
    particles->main.simulationSpace = Engine::ParticleSimulationSpace::World;
    particles->emission.rateOverTime = 30.0f;
    particles->shape.radius = 0.15f;
    particles->colorOverLifetime.enabled = true;
    particles->colorOverLifetime.color = [](float t) { return Color{1.0f, 1.0f - 0.5f * t, 1.0f - t, 1.0f - t}; };
    fireElf->m_particleSystem = particles;
    effect->m_fireElfTemplate = fireElf;
    return effect;
}

// Has to run before StartReward: it finds the canvas group that RewardCo fades and puts the start
// point at the camera's centre. Without it the group stays null and its fades are skipped. Without
// a canvas nothing is set up.
void RewardFireElfEffect::Setup(Engine::Camera* camera) {
    if (m_canvas == nullptr) return;
    m_canvas->setRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    m_canvas->setWorldCamera(camera);
    m_canvasGroup = m_canvas->GetComponent<Engine::CanvasGroup>();
    if (m_canvasGroup != nullptr) m_canvasGroup->setAlpha(0.0f);
    if (m_startTransform != nullptr) m_startTransform->setPosition(CameraCentre(camera));
}

void RewardFireElfEffect::StartReward(int elfCount) { StartRoutine(RewardCo(elfCount)); }

// The new elf is appended to the list, so its index is its order of creation; RewardCo relies on
// that when it hands out targets.
RewardFireElfEffect_FireElf* RewardFireElfEffect::CreateFireElf() {
    RewardFireElfEffect_FireElf* elf = GameObject::Instantiate(*m_fireElfTemplate, m_contentTransform);
    elf->gameObject()->SetActive(true);
    elf->Init(this);
    elf->transform().setLocalScale({BubbleView::kScale, BubbleView::kScale, BubbleView::kScale});
    m_fireElfs.push_back(elf);
    return elf;
}

std::vector<OnBoardBubble*> RewardFireElfEffect::GetTargets(int count) const {
    std::vector<OnBoardBubble*> targets;
    if (m_boardManager == nullptr) return targets;
    // Only plain colour bubbles that carry neither an elf nor a gem qualify, so no bubble gets a
    // second elf.
    m_boardManager->GetVisibleBubbles(targets, true, 0, [](OnBoardBubble* bubble) {
        return bubble->def.kindType == BubbleKind::Type::Color &&
               !BubbleDefExtension::HasAnyTag(bubble->def, Tag::AttachedFireElf | Tag::AttachedGem);
    });
    // Shuffling before cutting picks at random: with ten candidates and a count of 3, any three
    // may remain. With fewer candidates than asked for all are returned, and a negative count
    // gives none.
    ListExtension::Shuffle(targets);
    if (static_cast<int>(targets.size()) > count) targets.resize(static_cast<size_t>(std::max(count, 0)));
    return targets;
}

Engine::Routine RewardFireElfEffect::RewardCo(int elfCount) {
    m_isPlaying = true;
    co_await Engine::NextFrame();
    if (m_canvasGroup != nullptr) Engine::Tweens::Fade(*m_canvasGroup, 1.0f, kCanvasFadeIn);
    const Vector3 centre = m_startTransform != nullptr ? m_startTransform->position() : transform().position();
    for (int i = 0; i < elfCount; ++i) {
        RewardFireElfEffect_FireElf* elf = CreateFireElf();
        const float angle = Engine::Random::Range(0.0f, 2.0f * Engine::kPi);
        // The square root spreads the elves evenly over a disc of radius 1. A value of 0.25 gives
        // radius 0.5, and that inner circle holds a quarter of the disc's area; without the root
        // the elves would crowd at the centre.
        const float radius = std::sqrt(Engine::Random::Value());
        elf->transform().setPosition({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), centre.z});
        elf->SetWander();
        elf->ShowEnterAnimation();
        co_await Engine::NextFrame();
    }
    co_await Engine::WaitForSeconds(kWanderBeforeTargets);
    if (m_canvasGroup != nullptr) Engine::Tweens::Fade(*m_canvasGroup, 0.0f, kCanvasFadeOut);
    co_await Engine::NextFrame();
    // Targets are chosen only after the wandering, so the choice reflects the board as it is then
    // and not as it was when the show began.
    const std::vector<OnBoardBubble*> targets = GetTargets(elfCount);
    co_await Engine::NextFrame();
    const int targetCount = static_cast<int>(targets.size());
    if (targetCount < elfCount) {
        // With five elves and three targets, elves 3 and 4 fade out and elfCount becomes 3. The
        // surplus is taken from the end, so when those elves leave the list the indices of the
        // others still match their targets.
        for (size_t i = static_cast<size_t>(targetCount); i < m_fireElfs.size(); ++i) m_fireElfs[i]->ShowExitAnimation();
        elfCount = targetCount;
    }
    co_await Engine::WaitWhile([this] { return m_canvasGroup != nullptr && Engine::Tweens::IsTweening(m_canvasGroup); });
    // The elves leave the overlay's layer only once the dim has faded, and then fly among the
    // board's own drawing order. The sorting group on the content object moves all of them in one
    // step.
    if (auto* sorting = m_contentTransform != nullptr ? m_contentTransform->gameObject()->GetComponent<Engine::SortingGroup>() : nullptr) {
        sorting->setSortingLayerName(kFlightSortingLayer);
        sorting->setSortingOrder(1);
    }
    for (int i = 0; i < elfCount && i < static_cast<int>(m_fireElfs.size()); ++i)
        m_fireElfs[static_cast<size_t>(i)]->SetTarget(targets[static_cast<size_t>(i)], Engine::Random::Range(kMinIdle, kMaxIdle));
    // Every elf leaves the list through Remove, either by reaching its bubble or by fading out.
    // This wait depends on it: an elf that did neither would keep the show open for good.
    co_await Engine::WaitUntil([this] { return m_fireElfs.empty(); });
    m_isPlaying = false;
    m_fireElfs.clear();
    co_await Engine::NextFrame();
    Engine::Destroy(gameObject());
}

void RewardFireElfEffect::Update() {
    // Tick can take its own elf off the list. Going backwards, the elves that then move down one
    // place have already had their turn, so none is skipped or stepped twice; the check on the
    // size covers a list that shrank further.
    for (size_t i = m_fireElfs.size(); i-- > 0;)
        if (i < m_fireElfs.size()) m_fireElfs[i]->Tick();
}

void RewardFireElfEffect::Remove(RewardFireElfEffect_FireElf& elf) {
    // Taken off the list first, so Update does not step it again. The cleared controller tells
    // Tick that the elf is finished and keeps an exit routine still running from removing it a
    // second time.
    std::erase(m_fireElfs, &elf);
    elf.m_effectController = nullptr;
    Engine::Destroy(elf.gameObject());
}

void RewardFireElfEffect::OnTargetReach(RewardFireElfEffect_FireElf& elf) {
    if (OnBoardBubble* target = elf.m_targetBubble) {
        // The tag is set before the view is constructed again, so that the view is rebuilt from
        // the changed definition. The tag also excludes the bubble from later calls of GetTargets.
        BubbleDefExtension::AddTag(target->def, Tag::AttachedFireElf);
        if (target->bubbleView != nullptr) target->bubbleView->Construct();
    }
    if (m_effectManager != nullptr) m_effectManager->PlayCloneWorld(elf.transform().position());
    Remove(elf);
}

void RewardFireElfEffect::OnTargetExit(RewardFireElfEffect_FireElf& elf) { Remove(elf); }

}  // namespace Morvu::BubbleGameNS
