/*
 * Builds the turret, keeps up to three shots in its slots and fires the front one. Shots come from
 * the queue, move forward slot by slot and leave through ShootBubble to the level, while boosters
 * enter directly at the front. A slot's record says what is loaded, and its carrier transform is
 * what gets animated, so both must change together. Filling, swapping and booster loading are
 * coroutines that raise m_isAnimating for their duration, and player actions are refused while the
 * turret is busy. SetupLayout must record the resting places before shots are loaded.
 */
#include "play/BubbleTurret.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/BoardManager.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleKind.h"
#include "board/BubbleView.h"
#include "board/ShootBubbleQueue.h"
#include "board/SwitchBubbleController.h"
#include "core/GameUtility.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/Application.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "play/BoosterManager.h"
#include "play/BubbleGame.h"
#include "play/ILevelScene.h"
#include "play/PlayerAimInput.h"

namespace Morvu::BubbleGameNS {

using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;

namespace {
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
/// Offsets of the midpoint of a slot move: from slot 1 to the front, and between any other pair.
constexpr Vector3 kFrontMoveOffset{0.5f, 0.0f, 0.0f};
constexpr Vector3 kOtherMoveOffset{0.1f, 0.3f, 0.0f};
/// The booster's flight from its button rises this much above the midpoint.
constexpr float kBoosterFlightRise = 1.0f;

// The ring as the turret is built: placeholders (position, scale) in the ring's space, the label's place and
// the centre where the swap button stands, in world units.
constexpr Vector3 kSlotPlaces[BubbleTurret::kSlotCount] = {{0.0f, 0.22f, 0.0f}, {-0.98f, -0.18f, 0.0f}, {0.98f, -0.18f, 0.0f}};
constexpr float kSlotScales[BubbleTurret::kSlotCount] = {1.0f, 0.72f, 0.72f};
constexpr Vector3 kRingCentre{0.0f, -0.45f, 0.0f};
constexpr Vector3 kLabelPlace{0.78f, 0.5f, 0.0f};
constexpr float kBaseScale = 0.5f;
constexpr Vector3 kBasePlace{0.0f, -0.12f, 0.0f};
constexpr float kPlaceholderScale = 1.0f;
/// Label size in screen pixels per world unit of the camera's view.
constexpr int kLabelFontSize = 34;
constexpr Engine::Color kLabelColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vector3 kHintPunch{0.35f, 0.35f, 0.0f};
constexpr float kHintDuration = 0.6f;

Engine::SpriteRenderer* AddSprite(Engine::GameObject& object, const char* art, int order) {
    auto* renderer = object.AddComponent<Engine::SpriteRenderer>();
    renderer->setSprite(Engine::ArtCatalogue::Shared().Get(art));
    renderer->setSortingOrder(order);
    return renderer;
}
}  // namespace

BubbleTurret::BubbleTurret() : m_turretAnimation(std::make_unique<TurretAnimation>(this)) {}

BubbleTurret::~BubbleTurret() = default;

// The component is added before its parts exist, so code run on adding it must cope with having no
// slots yet.
BubbleTurret* BubbleTurret::Create(Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::Create("Turret", parent);
    root->AddComponent<Engine::RectTransform>();
    auto* turret = root->AddComponent<BubbleTurret>();
    turret->BuildParts();
    return turret;
}

// Makes two parallel sets of transforms. The placeholders in the ring mark where shots rest, and
// the carriers under the root hold the bubble views and travel during animations.
void BubbleTurret::BuildParts() {
    Engine::GameObject* root = gameObject();
    auto* rect = root->GetComponent<Engine::RectTransform>();
    if (rect == nullptr) rect = root->AddComponent<Engine::RectTransform>();
    m_transform = rect;
    rect->setSizeDelta({m_designHeight, m_designHeight});

    Engine::GameObject* ringRoot = Engine::GameObject::Create("Ring", &root->transform());
    auto* ring = ringRoot->AddComponent<TurretRingEffect>();
    ring->m_ctrlTransform = ringRoot->AddComponent<Engine::RectTransform>();
    ring->m_turret = this;
    m_ringEffect = ring;
    Engine::GameObject* base = Engine::GameObject::Create("Base", &ringRoot->transform());
    base->transform().setLocalPosition(kBasePlace);
    base->transform().setLocalScale({kBaseScale, kBaseScale, 1.0f});
    AddSprite(*base, "turret/base", 1);
    Engine::GameObject* centre = Engine::GameObject::Create("Centre", &ringRoot->transform());
    ring->m_ringTransform = centre->AddComponent<Engine::RectTransform>();
    ring->m_ringTransform->setAnchoredPosition({kRingCentre.x, kRingCentre.y});
    Engine::GameObject* labelPlace = Engine::GameObject::Create("LabelPlace", &ringRoot->transform());
    ring->m_bubbleCountLabelTr = labelPlace->AddComponent<Engine::RectTransform>();
    ring->m_bubbleCountLabelTr->setAnchoredPosition({kLabelPlace.x, kLabelPlace.y});
    for (int i = 0; i < kSlotCount; ++i) {
        Engine::GameObject* holder = Engine::GameObject::Create("Placeholder" + std::to_string(i), &ringRoot->transform());
        holder->transform().setLocalPosition(kSlotPlaces[i]);
        holder->transform().setLocalScale({kSlotScales[i], kSlotScales[i], 1.0f});
        Engine::GameObject* picture = Engine::GameObject::Create("Slot", &holder->transform());
        picture->transform().setLocalScale({kPlaceholderScale, kPlaceholderScale, 1.0f});
        AddSprite(*picture, "turret/slot", 2);
        // Only the front slot's picture is remembered, because the ring switches that one off
        // while no shot is ready there.
        if (i == 0) ring->m_fistSlotBase = picture;
        // The order matters: SetupLayout pairs placeholders with slots by index, and the third
        // entry is the one SetSlot3Visible hides.
        ring->m_slotTransforms.push_back(&holder->transform());
    }

    m_slots.resize(kSlotCount);
    for (int i = 0; i < kSlotCount; ++i) {
        Engine::GameObject* carrier = Engine::GameObject::Create("Carrier" + std::to_string(i), &root->transform());
        carrier->transform().setLocalPosition(kSlotPlaces[i]);
        m_slots[static_cast<size_t>(i)].ctrlTransform = &carrier->transform();
    }

    // The count sits over the world; the label follows its place in the ring on the screen.
    m_labelCanvas = Engine::UIBuilder::CreateCanvas("CountCanvas", &root->transform(), "UI", 0);
    Engine::Text* label = Engine::UIBuilder::CreateText("Count", &m_labelCanvas->transform(),
                                                        Engine::RectPlacement::Centered({0, 0}, {120, 60}), "",
                                                        kLabelFontSize, kLabelColor);
    m_playerBubbleCountLabel = label;
    // The sign is a child of the label, so hiding the label's object hides both, while disabling
    // just the text component leaves the sign visible.
    Engine::Text* sign = Engine::UIBuilder::CreateText("Infinity", &label->transform(),
                                                       Engine::RectPlacement::Centered({0, 0}, {120, 60}), "\u221E",
                                                       kLabelFontSize + 10, kLabelColor);
    m_infinityAmmoSignObject = sign->gameObject();
    sign->gameObject()->SetActive(false);

    m_shootBubbleQueue = root->AddComponent<ShootBubbleQueue>();
}

// Life and layout.

void BubbleTurret::Awake() {
    if (m_transform == nullptr) m_transform = GetComponent<Engine::RectTransform>();
    for (size_t i = 0; i < m_slots.size(); ++i) m_slots[i].slotIndex = static_cast<int>(i);
    SetPlayerBubbleCountLabel(-1);
    // The events are static and the handlers capture this turret, so the handles are kept for
    // removal in OnDestroy.
    m_sceneStartListener = BubbleGame::s_onSceneStartEvent.Add([this] {
        if (m_ringEffect != nullptr) {
            // In the ring made by BuildParts, Hide() deactivates this same object, so the
            // activation must come second for the ring to be visible.
            m_ringEffect->Hide();
            m_ringEffect->gameObject()->SetActive(true);
        }
        if (m_playerBubbleCountLabel != nullptr) m_playerBubbleCountLabel->setColor(kLabelColor);
    });
    m_sceneStopListener = BubbleGame::s_onSceneStopEvent.Add([this] {
        if (m_playerBubbleCountLabel != nullptr) m_playerBubbleCountLabel->gameObject()->SetActive(false);
        if (m_ringEffect != nullptr) m_ringEffect->gameObject()->SetActive(false);
    });
}

void BubbleTurret::Start() {
    m_bubbleGame = BubbleGame::Instance();
    // Create makes the slots after adding the component, so an Awake that ran at that moment
    // numbered none. MoveSlot depends on these numbers.
    for (size_t i = 0; i < m_slots.size(); ++i) m_slots[i].slotIndex = static_cast<int>(i);
    BindButtons();
}

// The buttons belong to the level's scene, so without a scene nothing is bound and the turret
// works without them.
void BubbleTurret::BindButtons() {
    BubbleGame* level = game();
    if (level == nullptr || level->m_scene == nullptr) return;
    m_swapButton = level->m_scene->SwapButton();
    m_cancelBoosterButton = level->m_scene->CancelBoosterButton();
    if (m_swapButton != nullptr) m_swapListener = m_swapButton->onClick.Add([this] { SwapSlots(); });
    if (m_cancelBoosterButton != nullptr) {
        m_cancelListener = m_cancelBoosterButton->onClick.Add([this] { CancelBooster(); });
        // The cancel button stays hidden until UseBooster accepts a booster.
        m_cancelBoosterButton->gameObject()->SetActive(false);
    }
}

// Removes the handlers that capture this turret. The buttons may have been destroyed before it,
// hence the check that they are alive.
void BubbleTurret::OnDestroy() {
    BubbleGame::s_onSceneStartEvent.Remove(m_sceneStartListener);
    BubbleGame::s_onSceneStopEvent.Remove(m_sceneStopListener);
    if (m_swapButton != nullptr && m_swapButton->IsAlive()) m_swapButton->onClick.Remove(m_swapListener);
    if (m_cancelBoosterButton != nullptr && m_cancelBoosterButton->IsAlive())
        m_cancelBoosterButton->onClick.Remove(m_cancelListener);
}

// Falls back to the global instance, so methods called before Start still find the level.
BubbleGame* BubbleTurret::game() const { return m_bubbleGame != nullptr ? m_bubbleGame : BubbleGame::Instance(); }

// Copies the resting places from the ring's placeholders into the slots and puts the carriers
// there. Without a ring, the carriers' present places are taken as the resting places. It must run
// again if the ring or the turret is moved or rescaled.
void BubbleTurret::SetupLayout() {
    if (m_ringEffect != nullptr) {
        const auto& holders = m_ringEffect->m_slotTransforms;
        for (size_t i = 0; i < holders.size() && i < m_slots.size(); ++i) {
            TurretSlot& slot = m_slots[i];
            if (slot.ctrlTransform == nullptr || holders[i] == nullptr) continue;
            const Vector3 world = holders[i]->position();
            const Transform* carrierParent = slot.ctrlTransform->parent();
            // The placeholder and the carrier have different parents, so the place goes through
            // world space into the space the carrier is animated in.
            slot.localPosition = carrierParent != nullptr ? carrierParent->InverseTransformPoint(world) : world;
            slot.worldPosition = world;
            slot.scale = holders[i]->localScale();
            slot.ctrlTransform->setLocalPosition(slot.localPosition);
            slot.ctrlTransform->setLocalScale(slot.scale);
        }
        if (m_ringEffect->m_ringTransform != nullptr) m_swapButtonWorldPosition = m_ringEffect->m_ringTransform->transform().position();
    } else {
        for (TurretSlot& slot : m_slots) {
            if (slot.ctrlTransform == nullptr) continue;
            slot.localPosition = slot.ctrlTransform->localPosition();
            slot.worldPosition = slot.ctrlTransform->position();
            slot.scale = slot.ctrlTransform->localScale();
        }
    }
    const Engine::Bounds bounds = GetBoundsInWorld();
    m_cancelButtonWorldPosition = Vector3{bounds.center.x, bounds.min().y - kCancelButtonDrop, 0.0f};
    PlaceLabelOnScreen();
}

// Brings the turret back to an empty, idle state from any point of an animation. Views go back to
// the scene before their slots forget them.
void BubbleTurret::ResetState() {
    for (TurretSlot& slot : m_slots) {
        if (slot.bubble) RecycleView(slot.bubble->bubbleView);
        slot.bubble.reset();
        if (slot.ctrlTransform != nullptr) Engine::Tweens::Kill(slot.ctrlTransform);
    }
    StopAllRoutines();
    // A stopped routine cannot reach its own line that lowers the flag, so it is lowered here,
    // after the routines have been stopped.
    m_turretAnimation->m_isAnimating = false;
    StopHint();
    m_switchSlotCount = 0;
    m_firedColorShotCount = 0;
    // A count of -1 cannot equal a real one, so the next Tick refreshes the label.
    m_oldBubbleCount = -1;
    SetPlayerBubbleCountLabel(-1);
    if (m_playerBubbleCountLabel != nullptr) m_playerBubbleCountLabel->setColor(kLabelColor);
    SetSuperShooterUnlockState(false);
    if (m_ringEffect != nullptr) m_ringEffect->Hide();
    // A shot set aside for a booster is dropped and not returned to the queue, since the whole
    // load is being discarded.
    m_bubbleDefWillBeReplaceByPlayerBooster.reset();
}

// The unlock state decides whether filling uses the third slot and whether IsAllSlotsEmpty looks
// at it. The placeholder's visibility follows it.
void BubbleTurret::SetSuperShooterUnlockState(bool unlock) {
    m_slot3IsUnlock = unlock;
    if (m_ringEffect != nullptr) m_ringEffect->SetSlot3Visible(unlock);
}

// A negative count hides both number and sign, a count below kInfinityCount shows the number, and
// from that value on the sign replaces it.
void BubbleTurret::SetPlayerBubbleCountLabel(int count) {
    if (m_playerBubbleCountLabel == nullptr) return;
    if (count < 0) {
        m_playerBubbleCountLabel->setEnabled(false);
        if (m_infinityAmmoSignObject != nullptr) m_infinityAmmoSignObject->SetActive(false);
        return;
    }
    m_playerBubbleCountLabel->setText(std::to_string(count));
    // Only the text component is disabled, because deactivating the label's object would take the
    // infinity sign with it.
    m_playerBubbleCountLabel->setEnabled(count < kInfinityCount);
    if (m_infinityAmmoSignObject != nullptr) m_infinityAmmoSignObject->SetActive(count >= kInfinityCount);
}

void BubbleTurret::ShowPlayerCount() {
    if (m_playerBubbleCountLabel != nullptr) m_playerBubbleCountLabel->gameObject()->SetActive(true);
}

void BubbleTurret::ShowPlayerBubbleCount() {
    if (m_playerBubbleCountLabel != nullptr) m_playerBubbleCountLabel->gameObject()->SetActive(true);
}

void BubbleTurret::HidePlayerCount() {
    if (m_playerBubbleCountLabel != nullptr) m_playerBubbleCountLabel->gameObject()->SetActive(false);
}

void BubbleTurret::HideAll() {
    HidePlayerCount();
    if (m_ringEffect != nullptr) m_ringEffect->Hide();
}

// Queries.

bool BubbleTurret::HasQueuedShots() const { return queue() != nullptr && queue()->GetPlayerBubbleCount() > 0; }

int BubbleTurret::GetSlotBubbleCount() const {
    return static_cast<int>(std::count_if(m_slots.begin(), m_slots.end(), [](const TurretSlot& s) { return s.bubble.has_value(); }));
}

// Counts waiting and loaded shots together. The label, the low-ammunition hint and the swap check
// all use this sum.
int BubbleTurret::GetBubbleCount() const {
    return (queue() != nullptr ? queue()->GetPlayerBubbleCount() : 0) + GetSlotBubbleCount();
}

// An index out of range gives false, so callers may ask without checking it first.
bool BubbleTurret::IsSlotHasBubble(int index) const {
    return index >= 0 && index < static_cast<int>(m_slots.size()) && m_slots[static_cast<size_t>(index)].bubble.has_value();
}

// A locked third slot is ignored, so what it holds does not keep the turret from counting as
// empty.
bool BubbleTurret::IsAllSlotsEmpty() const {
    return !IsSlotHasBubble(0) && !IsSlotHasBubble(1) && (!m_slot3IsUnlock || !IsSlotHasBubble(2));
}

const BubbleDef* BubbleTurret::GetReadyShootBubbleDef() const {
    const BubbleView* view = GetFrontBubbleView();
    return view != nullptr ? view->m_def : nullptr;
}

BubbleView* BubbleTurret::GetFrontBubbleView() const { return m_slots.empty() ? nullptr : m_slots[0].attachedBubble(); }

// Returns the world place recorded by the last SetupLayout, not where the carrier is during an
// animation.
Vector3 BubbleTurret::GetSlotPosition(int index) const {
    if (index < 0 || index >= static_cast<int>(m_slots.size())) return transform().position();
    return m_slots[static_cast<size_t>(index)].worldPosition;
}

// Adds the stored offset to the parent's current position, so the result follows a turret that has
// moved since the layout. The offset is added as it is, without the parent's rotation or scale.
Vector3 BubbleTurret::GetSlotStaticPosition(int index) const {
    if (index < 0 || index >= static_cast<int>(m_slots.size())) return transform().position();
    const TurretSlot& slot = m_slots[static_cast<size_t>(index)];
    const Transform* parent = slot.ctrlTransform != nullptr ? slot.ctrlTransform->parent() : nullptr;
    return (parent != nullptr ? parent->position() : Vector3{}) + slot.localPosition;
}

Vector3 BubbleTurret::GetBubbleDropTarget() const {
    if (m_ringEffect != nullptr && m_ringEffect->m_bubbleCountLabelTr != nullptr)
        return m_ringEffect->m_bubbleCountLabelTr->transform().position();
    return transform().position();
}

Engine::Bounds BubbleTurret::GetBoundsInWorld() const {
    if (m_transform == nullptr) return Engine::Bounds(transform().position(), {});
    return GameUtility::GetBoundsInWorld(*m_transform);
}

// Appends the loaded views from the back slot to the front and empties the slots. Nothing is
// recycled, so the caller becomes responsible for the views.
void BubbleTurret::DetachAllSlots(std::vector<BubbleView*>& views) {
    for (auto it = m_slots.rbegin(); it != m_slots.rend(); ++it) {
        if (!it->bubble) continue;
        views.push_back(it->bubble->bubbleView);
        it->bubble.reset();
    }
}

// Loading and shooting.

void BubbleTurret::RecycleView(BubbleView* view) {
    if (view == nullptr) return;
    BubbleGame* level = game();
    if (level != nullptr && level->m_scene != nullptr)
        level->m_scene->RecycleBubbleView(view);
    else
        ILevelScene::Null().RecycleBubbleView(view);
}

// On failure the slot keeps its previous content and the error is logged, so callers must look at
// slot.bubble before relying on it.
void BubbleTurret::CreateBubbleAtSlot(BubbleDef def, TurretSlot& slot) {
    BubbleGame* level = game();
    ILevelScene& scene = level != nullptr && level->m_scene != nullptr ? *level->m_scene : ILevelScene::Null();
    BubbleView* view = scene.CreateBubbleView(def, slot.ctrlTransform);
    if (view == nullptr) {
        Engine::Log::Error("BubbleTurret: no view for a shot of type " + std::string(BubbleKind::ToString(def.kindType)));
        return;
    }
    view->transform().SetParent(slot.ctrlTransform, false);
    // The view sits at the carrier's origin, so moving or scaling the carrier is enough to animate
    // the shot.
    view->transform().setLocalPosition({});
    slot.bubble = ShootableBubble{view, false};
}

// The queue must exist, which FillCo checks for its callers. If the queue yields nothing, the slot
// stays empty and no animation starts.
void BubbleTurret::LoadSlot(TurretSlot& slot) {
    std::optional<BubbleDef> def = queue()->NextPlayerBubble(true);
    if (!def) return;
    CreateBubbleAtSlot(std::move(*def), slot);
    Transform& carrier = *slot.ctrlTransform;
    // Earlier swaps or boosters may have left the carrier elsewhere, so place and scale are set
    // before the growth begins.
    carrier.setLocalPosition(slot.localPosition);
    carrier.setLocalScale(slot.scale * kLoadStartScale);
    Engine::Tweens::Scale(carrier, slot.scale, kLoadDuration);
}

// Hands the shot to the destination at once and animates afterwards. The destination's own carrier
// jumps to the source's resting place and travels home, so carriers are not exchanged between
// slots. Whatever `to` held is overwritten, so its shot must have been taken out first.
void BubbleTurret::MoveSlot(TurretSlot& from, TurretSlot& to) {
    to.bubble = from.bubble;
    from.bubble.reset();
    if (to.bubble && to.bubble->bubbleView != nullptr) to.bubble->bubbleView->transform().SetParent(to.ctrlTransform, false);
    Transform& carrier = *to.ctrlTransform;
    carrier.setLocalPosition(from.localPosition);
    carrier.setLocalScale(from.scale);
    const Vector3 offset = from.slotIndex == 1 && to.slotIndex == 0 ? kFrontMoveOffset : kOtherMoveOffset;
    // With the built places, slot 1 at (-0.98, -0.18) and the front at (0, 0.22) have their
    // midpoint at (-0.49, 0.02), which the front offset shifts to (0.01, 0.02). The path therefore
    // bends instead of running straight.
    const Vector3 middle = (from.localPosition + to.localPosition) * 0.5f + offset;
    Engine::Tweens::LocalPath(carrier, {from.localPosition, middle, to.localPosition}, kMoveDuration);
    Engine::Tweens::Scale(carrier, to.scale, kMoveScaleDuration);
}

// Covers loading, moving and scaling alike, because those tweens run on the carriers and not on
// the views.
bool BubbleTurret::AnyCarrierAnimated() const {
    return std::any_of(m_slots.begin(), m_slots.end(), [](const TurretSlot& slot) {
        return slot.ctrlTransform != nullptr && Engine::Tweens::IsTweening(slot.ctrlTransform);
    });
}

// Also brings back the bottom controls that UseBooster hid, so a cancelled booster needs no
// separate step for them.
void BubbleTurret::FillSlots() {
    StartRoutine(FillCo());
    BubbleGame* level = game();
    if (level != nullptr && level->m_scene != nullptr && level->m_scene->IsBottomUIHide()) level->m_scene->ShowBottomUI();
}

// Moves loaded shots forward and fills the gaps from the queue. After a shot with the third slot
// unlocked, the slots go from empty, B, C to B, empty, C, then to B, C, empty, and finally to B,
// C, D.
Engine::Routine BubbleTurret::FillCo() {
    TurretAnimation& animation = *m_turretAnimation;
    animation.m_isAnimating = true;
    bool frontLoaded = false;
    if (m_slots.size() < static_cast<size_t>(kSlotCount) || queue() == nullptr) {
        // An early exit must lower the flag as well, or the turret would remain marked as
        // animating.
        animation.m_isAnimating = false;
        co_return;
    }
    TurretSlot& front = m_slots[0];
    TurretSlot& second = m_slots[1];
    TurretSlot& third = m_slots[2];
    if (IsAllSlotsEmpty()) {
        if (!front.bubble && HasQueuedShots()) {
            LoadSlot(front);
            frontLoaded = true;
        }
        co_await LoadBackSlotsCo();
    } else {
        co_await Engine::NextFrame();
        // The second slot must move before the third, because the third can only advance into a
        // slot that has been vacated.
        if (second.bubble && !front.bubble) {
            MoveSlot(second, front);
            frontLoaded = true;
        }
        if (third.bubble && !second.bubble) {
            co_await Engine::WaitForSeconds(kSlotDelay);
            MoveSlot(third, second);
        }
        co_await LoadBackSlotsCo();
    }
    // The flag stays up until the last carrier has settled, so no action starts on moving shots.
    co_await Engine::WaitWhile([this] { return AnyCarrierAnimated(); });
    // Switch bubbles are told only when this run put a new shot in front, and only after it has
    // arrived.
    if (frontLoaded) OnFrontSlotLoaded();
    animation.m_isAnimating = false;
}

Engine::Routine BubbleTurret::LoadBackSlotsCo() {
    // Each empty slot behind the front one loads after its delay while the queue has shots.
    if (!m_slots[1].bubble && HasQueuedShots()) {
        co_await Engine::WaitForSeconds(kSlotDelay);
        LoadSlot(m_slots[1]);
    }
    // The queue is asked again because loading the second slot may have taken its last shot. A
    // locked third slot is left alone.
    if (m_slot3IsUnlock && !m_slots[2].bubble && HasQueuedShots()) {
        co_await Engine::WaitForSeconds(kSlotDelay);
        LoadSlot(m_slots[2]);
    }
}

// Refused while the turret or the bubble system is busy, or when at most one shot remains in queue
// and slots together. Whether two shots are actually loaded is checked by SwapCo.
void BubbleTurret::SwapSlots() {
    if (IsBusy()) return;
    BubbleGame* level = game();
    if (level != nullptr && level->m_bubbleSystem != nullptr && level->m_bubbleSystem->IsBusy()) return;
    if (GetBubbleCount() <= 1) return;
    ++m_switchSlotCount;
    StartRoutine(SwapCo());
}

// Rotates the loaded shots forward by one and sends the front one to the last occupied slot. A, B,
// C becomes B, C, A, and with two shots A, B becomes B, A.
Engine::Routine BubbleTurret::SwapCo() {
    TurretAnimation& animation = *m_turretAnimation;
    animation.m_isAnimating = true;
    co_await Engine::NextFrame();
    if (m_slots.size() < static_cast<size_t>(kSlotCount) || !m_slots[0].bubble || !m_slots[1].bubble) {
        animation.m_isAnimating = false;
        co_return;
    }
    TurretSlot& front = m_slots[0];
    // A copy is kept because MoveSlot overwrites the front slot in the next step.
    const ShootableBubble frontBubble = *front.bubble;
    front.bubble.reset();
    MoveSlot(m_slots[1], front);
    TurretSlot* target = &m_slots[1];
    if (m_slots[2].bubble) {
        MoveSlot(m_slots[2], m_slots[1]);
        target = &m_slots[2];
    }
    target->bubble = frontBubble;
    if (frontBubble.bubbleView != nullptr) frontBubble.bubbleView->transform().SetParent(target->ctrlTransform, false);
    Transform& carrier = *target->ctrlTransform;
    // The old front shot shrinks to nothing at the front and is then moved to its new slot while
    // invisible, where it grows again. The position may therefore change only after the shrinking
    // has finished.
    carrier.setLocalPosition(front.localPosition);
    Engine::Tweens::Scale(carrier, 0.0f, kSwapShrinkDuration);
    co_await Engine::WaitWhile([&carrier] { return Engine::Tweens::IsTweening(&carrier); });
    carrier.setLocalPosition(target->localPosition);
    Engine::Tweens::Scale(carrier, target->scale, kSwapGrowDuration);
    // The new front shot is already recorded, so its colour is passed on while the carriers are
    // still moving.
    OnFrontSlotLoaded();
    co_await Engine::WaitWhile([this] { return AnyCarrierAnimated(); });
    animation.m_isAnimating = false;
}

// Checks the whole set of conditions before changing anything, so a refused shot leaves slot,
// queue and booster as they were.
void BubbleTurret::ShootBubble(Vector2 dir) {
    BubbleGame* level = game();
    const float length = dir.Magnitude();
    // A shot needs a direction that reaches the board above: none, a horizontal and a downward aim never do.
    const bool reachesBoard = length > PlayerAimInput::kMinDirectionLength && dir.y > 0.0f;
    if (m_slots.empty() || !m_slots[0].bubble || IsBusy() || level == nullptr || !level->CanTurretShootBubble() ||
        !reachesBoard) {
        Engine::Log::Error("Cannot Shoot");
        return;
    }
    TurretSlot& front = m_slots[0];
    // Read before the slot is emptied, since both the end of the booster and the level need it.
    const bool isEnergyBooster = front.bubble->isEnergyBooster;
    const bool usingBooster = level->IsUsingBooster();
    // The shot set aside for a booster returns to the queue first, and then one shot is deducted,
    // so firing the booster costs an ordinary shot. CancelBooster does only the first half.
    if (m_bubbleDefWillBeReplaceByPlayerBooster) {
        queue()->PushPlayerQueue(std::move(*m_bubbleDefWillBeReplaceByPlayerBooster), false);
        m_bubbleDefWillBeReplaceByPlayerBooster.reset();
        queue()->DecreasePlayerBubble(1, false);
    }
    if (usingBooster) {
        level->EndBooster(true, isEnergyBooster);
        ShowCancelBoosterButton(false);
    }
    BubbleView* view = front.bubble->bubbleView;
    // Emptied before the level is called, so the level finds a free front slot and can ask for a
    // refill from its handler.
    front.bubble.reset();
    const bool isBooster =
        view != nullptr && view->m_def != nullptr && BubbleDefExtension::HasAnyTag(*view->m_def, BubbleTagDef::Tag::Booster);
    // Boosters are left out because OnFrontSlotLoaded treats a count of zero as the time before
    // the first ordinary shot.
    if (!isBooster) ++m_firedColorShotCount;
    level->OnShootBubble(view, isBooster, isEnergyBooster, dir * (1.0f / length));
}

void BubbleTurret::SetupShootQueue(int32_t levelSeed, std::span<const uint8_t> bubbleColors,
                                   std::span<const uint8_t> shootQueue, int32_t moves) {
    if (queue() != nullptr) queue()->Setup(levelSeed, bubbleColors, shootQueue, moves);
}

// Boosters.

bool BubbleTurret::UseBooster(InventoryBooster& booster) {
    if (booster.m_boosterInfo == nullptr) return false;
    BoosterLoad load;
    load.bubbleDef = booster.m_boosterInfo->bubbleDef;
    load.isEnergyFull = booster.IsEnergyFull();
    load.buttonWorldPosition = booster.GetButtonWorldPosition();
    return UseBooster(load);
}

// Returns false before changing anything if the front is empty or already holds a booster, or if
// the turret or the bubble system is busy. True means loading has started, not that the booster is
// ready to fire.
bool BubbleTurret::UseBooster(const BoosterLoad& booster) {
    const BubbleDef* front = GetReadyShootBubbleDef();
    if (!IsSlotHasBubble(0) || IsBusy()) return false;
    if (front != nullptr && BubbleDefExtension::HasAnyTag(*front, BubbleTagDef::Tag::Booster)) return false;
    BubbleGame* level = game();
    if (level != nullptr && level->m_bubbleSystem != nullptr && level->m_bubbleSystem->IsBusy()) return false;
    ShowCancelBoosterButton(true);
    if (level != nullptr && level->m_scene != nullptr) level->m_scene->HideBottomUI(true);
    StartRoutine(BoosterFillCo(booster));
    // Clears the aim made for the previous front shot, so the booster starts without it.
    if (level != nullptr && level->m_aimInput != nullptr) level->m_aimInput->ResetDir();
    return true;
}

// Empties the slots into the queue, then flies the booster from its button to the front. The
// parameter is taken by value because the caller's record is gone before the routine ends.
Engine::Routine BubbleTurret::BoosterFillCo(BoosterLoad booster) {
    TurretAnimation& animation = *m_turretAnimation;
    animation.m_isAnimating = true;
    // Working from back to front pushes the front shot last: for A, B, C the queue receives C, B,
    // A.
    for (auto it = m_slots.rbegin(); it != m_slots.rend(); ++it) {
        if (!it->bubble) continue;
        BubbleView* view = it->bubble->bubbleView;
        it->bubble.reset();
        if (view == nullptr) continue;
        if (view->m_def != nullptr) queue()->PushPlayerQueue(*view->m_def, true);
        // The views leave their carriers because the front one is about to carry the booster. They
        // shrink under the turret on their own.
        view->transform().SetParent(&transform(), true);
        Engine::Tweens::Scale(view->transform(), BubbleView::kScale * 0.5f, kBoosterShrinkDuration)
            .OnComplete([this, ref = Engine::Ref<BubbleView>(view)] {
                if (BubbleView* shrunk = ref.get()) RecycleView(shrunk);
            });
    }
    TurretSlot& front = m_slots[0];
    BubbleDef def = booster.bubbleDef;
    // The tag goes on the local copy. ShootBubble, UseBooster and the flight recognise a booster
    // by it, whatever the definition brought along.
    BubbleDefExtension::AddTag(def, BubbleTagDef::Tag::Booster);
    CreateBubbleAtSlot(std::move(def), front);
    if (front.bubble) front.bubble->isEnergyBooster = booster.isEnergyFull;
    // A fully charged booster sets no ordinary shot aside, so firing it takes nothing from the
    // queue.
    if (!booster.isEnergyFull) OnStartFillPlayerBoosterAtFrontSlot();
    Transform& carrier = *front.ctrlTransform;
    const Transform* parent = carrier.parent();
    // The button's place is given in world space, but the path tween works in the space of the
    // carrier's parent.
    const Vector3 start = parent != nullptr ? parent->InverseTransformPoint(booster.buttonWorldPosition) : booster.buttonWorldPosition;
    carrier.setLocalPosition(start);
    carrier.setLocalScale(front.scale);
    Vector3 middle = (start + front.localPosition) * 0.5f;
    // From (2, -3) to (0, 0.22) the midpoint (1, -1.39) rises to (1, -0.39), which gives the
    // flight its arc.
    middle.y += kBoosterFlightRise;
    Engine::Tweens::LocalPath(carrier, {start, middle, front.localPosition}, kBoosterFlightDuration);
    co_await Engine::WaitWhile([&carrier] { return Engine::Tweens::IsTweening(&carrier); });
    OnFrontSlotLoaded();
    animation.m_isAnimating = false;
}

// Takes the next queued shot out and keeps it until the booster is fired or cancelled. With an
// empty queue the optional stays empty, and both later steps skip it.
void BubbleTurret::OnStartFillPlayerBoosterAtFrontSlot() {
    if (queue() == nullptr) return;
    m_bubbleDefWillBeReplaceByPlayerBooster = queue()->NextPlayerBubble(false);
}

// The shot set aside must be back in the queue before FillSlots draws from it. The booster's
// energy flag is read while the slot still holds it, and the slot is cleared afterwards.
void BubbleTurret::CancelBooster() {
    if (m_slots.empty() || !m_slots[0].bubble) return;
    if (m_bubbleDefWillBeReplaceByPlayerBooster) {
        queue()->PushPlayerQueue(std::move(*m_bubbleDefWillBeReplaceByPlayerBooster), false);
        m_bubbleDefWillBeReplaceByPlayerBooster.reset();
    }
    if (BubbleGame* level = game()) level->EndBooster(false, m_slots[0].bubble->isEnergyBooster);
    RecycleView(m_slots[0].bubble->bubbleView);
    m_slots[0].bubble.reset();
    ShowCancelBoosterButton(false);
    FillSlots();
}

void BubbleTurret::ShowCancelBoosterButton(bool visible) {
    if (m_cancelBoosterButton != nullptr) m_cancelBoosterButton->gameObject()->SetActive(visible);
}

// Board and rewards.

void BubbleTurret::OnBoardColorChanged() {
    BubbleGame* level = game();
    const BoardManager* board = level != nullptr ? level->m_boardManager : nullptr;
    if (board == nullptr) return;
    // Visual colours take precedence, and the colours on the board count only when that list is
    // empty.
    const std::vector<uint8_t>& allowed = !board->m_visualColors.empty() ? board->m_visualColors : board->m_onBoardColors;
    for (TurretSlot& slot : m_slots) {
        BubbleView* view = slot.attachedBubble();
        if (view == nullptr || view->m_def == nullptr) continue;
        const uint8_t color = view->m_def->color;
        if (color == BubbleDef::kNoColorIndex || std::find(allowed.begin(), allowed.end(), color) != allowed.end()) continue;
        view->m_def->color = queue()->NextPlayerColor(true, true);
        // The definition is changed in place, so the view has to be constructed again to show the
        // new colour.
        view->Construct();
    }
    // The desktop player keeps the queued shots as the level laid them out.
    if (Engine::Application::platform() != Engine::PlatformProfile::Desktop && queue() != nullptr)
        queue()->OnBoardColorChanged(allowed);
}

void BubbleTurret::RewardPlayerWithBubble(int count) {
    if (queue() == nullptr) return;
    queue()->AddPlayerColorBubble(count);
    BubbleGame* level = game();
    if (level != nullptr && level->m_scene != nullptr)
        level->m_scene->ToastNumber(GetBubbleDropTarget() + Vector3{0.0f, kToastRaise, 0.0f}, count);
}

// Takes shots from the queue first and from the slots for the rest. The queue's return value is
// used as the part it could not cover: with 5 demanded and 2 uncovered, the message shows -3 and
// up to 2 slots are emptied.
void BubbleTurret::PunishPlayerWithBubble(int count) {
    if (queue() == nullptr) return;
    const int shortfall = queue()->DecreasePlayerBubble(count, true);
    BubbleGame* level = game();
    if (shortfall - count != 0 && level != nullptr && level->m_scene != nullptr)
        level->m_scene->ToastNumber(GetBubbleDropTarget() + Vector3{0.0f, kToastRaise, 0.0f}, shortfall - count);
    BubbleTurret* turret = level != nullptr && level->m_turret != nullptr ? level->m_turret : this;
    for (int i = 0; i < shortfall; ++i)
        if (!turret->RemoveLastSlot()) break;
}

// Searches from the back, so the front shot is the last to go. False means that no slot held a
// shot, which ends the caller's loop.
bool BubbleTurret::RemoveLastSlot() {
    for (auto it = m_slots.rbegin(); it != m_slots.rend(); ++it) {
        if (!it->bubble) continue;
        if (BubbleView* view = it->bubble->bubbleView) {
            // Deactivated first so that it is out of sight at once, even if destruction takes
            // effect later.
            view->gameObject()->SetActive(false);
            Engine::Destroy(view->gameObject());
        }
        it->bubble.reset();
        return true;
    }
    return false;
}

bool BubbleTurret::IsHintPlaying() const {
    return m_playerBubbleCountLabel != nullptr && Engine::Tweens::IsTweening(&m_playerBubbleCountLabel->transform());
}

void BubbleTurret::PlayHint() {
    if (m_playerBubbleCountLabel == nullptr) return;
    Transform& label = m_playerBubbleCountLabel->transform();
    // The punch works from the current scale, so any leftover from an earlier one is cleared
    // first.
    label.setLocalScale({1.0f, 1.0f, 1.0f});
    Engine::Tweens::PunchScale(label, kHintPunch, kHintDuration);
}

void BubbleTurret::StopHint() {
    if (m_playerBubbleCountLabel == nullptr) return;
    // The tween is killed before the scale is reset, otherwise it could write its own value again.
    Engine::Tweens::Kill(&m_playerBubbleCountLabel->transform());
    m_playerBubbleCountLabel->transform().setLocalScale({1.0f, 1.0f, 1.0f});
}

// Polls the turret's state, so code that changes slots or queue need not refresh the label itself.
void BubbleTurret::Tick() {
    const int count = GetBubbleCount();
    if (count != m_oldBubbleCount) {
        m_oldBubbleCount = count;
        SetPlayerBubbleCountLabel(count);
    }
    BubbleGame* level = game();
    const BubbleGameContext* context = level != nullptr ? level->m_gameContext.get() : nullptr;
    // Once a hint ends, the next Tick starts another, so the label keeps pulsing while the game
    // runs and the count stays low.
    if (context != nullptr && context->gameIsStarted && !context->gameIsCompleted && !IsHintPlaying() && count < kHintCount)
        PlayHint();
    BubbleView* front = GetFrontBubbleView();
    if (!IsBusy() && front != nullptr && front->m_def != nullptr && front->m_def->kindType == BubbleKind::Type::FireBall &&
        level != nullptr && level->m_aimInput != nullptr) {
        const Vector2 dir = level->m_aimInput->inputData().dir;
        // The subtraction makes straight up the unrotated pose: (0, 1) gives 90 - 90 = 0 degrees,
        // and (1, 1) gives 45 - 90 = -45. A zero direction keeps the last rotation.
        if (dir.x != 0.0f || dir.y != 0.0f) front->transform().setLocalRotationZ(std::atan2(dir.y, dir.x) * kRadToDeg - 90.0f);
    }
}

void BubbleTurret::LateUpdate() { PlaceLabelOnScreen(); }

void BubbleTurret::PlaceLabelOnScreen() {
    // Overlay controls follow their places in the world: the count label, the swap button at the ring's
    // centre and the cancel-booster button below the turret.
    const Engine::Camera* camera = Engine::Camera::main();
    if (camera == nullptr) return;
    auto place = [camera](Engine::Component* control, Vector3 world) {
        if (control == nullptr) return;
        auto* rect = control->GetComponent<Engine::RectTransform>();
        const Engine::Canvas* canvas = control->GetComponentInParent<Engine::Canvas>();
        if (rect == nullptr || canvas == nullptr) return;
        const Vector3 screen = camera->WorldToScreenPoint(world);
        const float scale = canvas->scaleFactor();
        // With both anchors in the bottom-left corner, the anchored position counts from the
        // screen's origin. Dividing by the canvas scale turns pixels into canvas units, so pixel
        // 540 at a factor of 1.5 becomes 360.
        rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect->setAnchoredPosition({screen.x / scale, screen.y / scale});
    };
    place(m_playerBubbleCountLabel, GetBubbleDropTarget());
    place(m_swapButton, m_swapButtonWorldPosition);
    place(m_cancelBoosterButton, m_cancelButtonWorldPosition);
}

// Brings the board's switch bubbles in line with the loaded shot: a coloured shot turns them on
// and passes on its colour, a colourless one turns them off.
void BubbleTurret::UpdateSwitchBubbleState(const BubbleDef& loaded, bool forceSetColor, bool instant) {
    // A separate flag is needed because the lookup may validly yield null. It is set only after a
    // real lookup, so a call made before the level exists is retried later.
    if (!m_switchBubbleControllerLookedUp) {
        BubbleGame* level = game();
        if (level == nullptr || level->m_bubbleSystem == nullptr) return;
        m_switchBubbleController = level->m_bubbleSystem->GetBubbleController<BubbleSystem::SwitchBubbleController>();
        m_switchBubbleControllerLookedUp = true;
    }
    BubbleSystem::SwitchBubbleController* switches = m_switchBubbleController;
    if (switches == nullptr || !switches->HasBubble()) return;
    const bool hasColor = loaded.color != BubbleDef::kNoColorIndex;
    if (hasColor && switches->PeekIsOff()) {
        switches->SwithOn();
    } else if (!hasColor && !switches->PeekIsOff()) {
        switches->SwitchOff();
    }
    // Comes after the switching, so bubbles that were off are turned on before they receive the
    // colour. An equal colour is skipped unless forced.
    if (hasColor && (loaded.color != switches->PeekColor() || forceSetColor)) switches->ChangeColor(loaded.color, instant);
}

void BubbleTurret::OnFrontSlotLoaded() {
    const BubbleDef* front = GetReadyShootBubbleDef();
    if (front == nullptr) return;
    // Until the first ordinary shot has been fired, the colour is applied even if unchanged, and
    // instantly.
    const bool force = m_firedColorShotCount == 0;
    UpdateSwitchBubbleState(*front, force, force);
}

// The ring.

void TurretRingEffect::Start() {
    if (m_turret == nullptr) m_turret = GetComponentInParent<BubbleTurret>();
}

// Places the ring at its offset before activating it, so it does not appear at its final place for
// a moment. The tween's functions capture the transform, not this component.
void TurretRingEffect::Show() {
    if (m_ctrlTransform == nullptr) return;
    m_ctrlTransform->setAnchoredPosition({0.0f, kShowDrop});
    m_ctrlTransform->gameObject()->SetActive(true);
    Engine::Tweens::To([rect = m_ctrlTransform] { return rect->anchoredPosition(); },
                       [rect = m_ctrlTransform](Vector2 p) { rect->setAnchoredPosition(p); }, Vector2{0.0f, 0.0f},
                       kShowDuration, m_ctrlTransform);
}

void TurretRingEffect::Hide() {
    if (m_ctrlTransform != nullptr) m_ctrlTransform->gameObject()->SetActive(false);
}

// Does nothing for a ring with fewer than three placeholders.
void TurretRingEffect::SetSlot3Visible(bool visible) {
    if (m_slotTransforms.size() > 2 && m_slotTransforms[2] != nullptr) m_slotTransforms[2]->gameObject()->SetActive(visible);
}

Vector3 TurretRingEffect::GetCenterPosition() const {
    return m_ringTransform != nullptr ? m_ringTransform->transform().position() : transform().position();
}

// Shows the front slot's picture only while a shot is loaded and the turret is idle. Checking each
// frame spares the turret from notifying the ring.
void TurretRingEffect::LateUpdate() {
    if (m_fistSlotBase == nullptr || m_turret == nullptr) return;
    m_fistSlotBase->SetActive(m_turret->IsSlotHasBubble(0) && !m_turret->IsBusy());
}

}  // namespace Morvu::BubbleGameNS
