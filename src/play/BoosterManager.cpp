/*
 * Charges boosters during play and keeps their buttons in step with lock, stock and energy.
 * BoosterManager feeds two charges: UpdateComboRewardBooster counts successful rounds, and
 * CollectBubble sends out a pooled effect whose arrival adds one energy. InventoryBooster holds
 * the charge as a whole number and hands it to BoosterButtonView as a share from 0 to 1. The
 * view's setters for lock and unlimited mode only store flags, so a call to its UpdateView has to
 * follow before they show. A charge that becomes full through play is reported to the level
 * through OnEneryBoosterFull.
 */
#include "play/BoosterManager.h"

#include <algorithm>
#include <string>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BubbleSystem.h"
#include "board/BubbleView.h"
#include "board/OnBoardBubble.h"
#include "core/GameUtility.h"
#include "data/GameItem.h"
#include "data/Inventory.h"
#include "data/Player.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "play/BubbleGame.h"

namespace Morvu::BubbleGameNS {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

namespace {
/// Where a point of the display stands in the world the stage camera shows: a control under a screen
/// canvas goes through the screen; anything else is in the world already.
Vector3 DisplayToWorld(const Transform& point) {
    // Without a canvas above the point, or without a main camera to convert with, the point's own
    // position is the answer.
    const Engine::Canvas* canvas = point.gameObject()->GetComponentInParent<Engine::Canvas>();
    const Engine::Camera* camera = Engine::Camera::main();
    if (canvas == nullptr || camera == nullptr) return point.position();
    Engine::Canvas* root = canvas->rootCanvas();
    // The layout is brought up to date before the matrix is built, so the point is not measured
    // against an older arrangement of the canvas.
    root->UpdateRootLayout();
    // Read from right to left: world to the root canvas's local space, then from there to the
    // screen. The camera takes the result back into the stage's world.
    const Engine::Affine2D toScreen = root->RootToScreen() * root->transform().worldToLocal();
    const Vector3 position = point.position();
    const Engine::Vector2 screen = toScreen.Apply({position.x, position.y});
    Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    world.z = 0.0f;
    return world;
}
}  // namespace

// The flying collect effect.

void CollectDropBubbleEffect::MoveTo(Vector3 targetPos) {
    // A flight still running is stopped first, otherwise its routine would go on beside the new
    // one and raise the completion as well.
    StopAllRoutines();
    StartRoutine(MoveCo(targetPos));
}

// The flight time is distance divided by speed, so near and far bubbles travel equally fast: at
// board scale 1, a distance of 5.5 takes 5.5 / 11 = 0.5 seconds. A scale of 0 gives a duration of
// 0 instead of a division by zero.
Engine::Routine CollectDropBubbleEffect::MoveCo(Vector3 targetPos) {
    m_moving = true;
    Transform& mover = m_transform != nullptr ? *m_transform : transform();
    targetPos.z = mover.position().z;
    const float speed = kSpeed * Board::sBoardScale;
    const float duration = speed > 0.0f ? (targetPos - mover.position()).Magnitude() / speed : 0.0f;
    Engine::Tweens::Move(mover, targetPos, duration);
    co_await Engine::NextFrame();
    if (m_particleSystem != nullptr) {
        // The lifetime is set before Play because a particle takes its lifetime when it is
        // emitted; this makes the burst last as long as the flight.
        m_particleSystem->main.startLifetime = duration;
        m_particleSystem->Play();
    }
    co_await Engine::WaitWhile([&mover] { return Engine::Tweens::IsTweening(&mover); });
    Engine::Tweens::Kill(&mover);
    // From here m_isMoving answers false although the effect is still in the controller's list,
    // waiting for its particles.
    m_moving = false;
    // The completion waits for the last particle because its handler deactivates the object, and
    // OnDisable clears whatever particles are left.
    co_await Engine::WaitWhile([this] { return m_particleSystem != nullptr && m_particleSystem->IsAlive(true); });
    m_onMoveCompletedEvent.Invoke(this);
}

void CollectDropBubbleEffect::OnDisable() {
    // The tween is looked up by the same transform that MoveCo moved, so the choice between
    // m_transform and the own transform must match the one there.
    Engine::Tweens::Kill(m_transform != nullptr ? static_cast<const void*>(m_transform) : &transform());
    if (m_particleSystem != nullptr) m_particleSystem->Clear();
    // Collect adds a handler each time it sends the effect out. Dropping them here keeps a reused
    // effect from adding energy twice for one bubble.
    m_onMoveCompletedEvent.Clear();
    m_moving = false;
}

// Both pointers are redirected from the template's objects to their counterparts in the clone, so
// a clone moves and plays its own parts.
void CollectDropBubbleEffect::OnCloned(const Engine::CloneMap& map) {
    m_particleSystem = map.Remap(m_particleSystem);
    m_transform = map.Remap(m_transform);
}

// The button's look.

void BoosterButtonView::Start() {
    if (m_progressImage != nullptr) m_progressImage->gameObject()->SetActive(true);
}

void BoosterButtonView::SetCount(int count) {
    if (m_invetoryCountLabel != nullptr) m_invetoryCountLabel->setText(std::to_string(count));
    // Exactly one of the two badges is on for a given count; a negative count is treated like an
    // empty stock.
    if (m_normalStockObject != nullptr) m_normalStockObject->SetActive(count > 0);
    if (m_emptyStockObject != nullptr) m_emptyStockObject->SetActive(count <= 0);
}

// A fill animation still running is stopped first, or it would go on overwriting the new level.
// The stored level takes the target value at once, so an UpdateView right after this call already
// works with the final charge while the image is still filling.
void BoosterButtonView::SetEnergyLevel(float level, bool withAnimation) {
    if (m_progressImage != nullptr) {
        Engine::Tweens::Kill(m_progressImage);
        if (withAnimation)
            Engine::Tweens::Fill(*m_progressImage, level, kEnergyAnimationDuration);
        else
            m_progressImage->setFillAmount(level);
    }
    m_energyLevel = level;
}

void BoosterButtonView::ShowEnergyFullEffect(bool show) {
    if (m_energyFullParticleSystem != nullptr) {
        // The size is taken once, and only when m_transform is set; until then each showing tries
        // again. With a button 100 high the glow becomes 180 by 180, whatever the button's width.
        if (show && !m_effectBoundsIsUpdate && m_transform != nullptr) {
            // The glow fits the button the first time it shows: 1.8 times the button's height.
            if (auto* glow = m_energyFullParticleSystem->GetComponent<Engine::RectTransform>()) {
                const Engine::Vector2 size = m_transform->sizeDelta();
                glow->setSizeDelta({size.y * kGlowShare, size.y * kGlowShare});
            }
            m_effectBoundsIsUpdate = true;
        }
        m_energyFullParticleSystem->SetActive(show);
    }
    if (m_energyFullEffectObject != nullptr) m_energyFullEffectObject->SetActive(show);
}

// Applies the stored flags and level to the objects. The stock panel needs an unlocked button and
// a charge below 1, so it disappears as soon as the energy is full.
void BoosterButtonView::UpdateView() {
    if (m_button != nullptr) m_button->setEnabled(m_isUnLocked);
    if (m_lockedImage != nullptr) m_lockedImage->gameObject()->SetActive(!m_isUnLocked);
    if (m_progressImage != nullptr) m_progressImage->gameObject()->SetActive(m_isUnLocked);
    if (m_itemImage != nullptr) m_itemImage->gameObject()->SetActive(m_isUnLocked);
    if (m_inventoryInfoObject != nullptr) m_inventoryInfoObject->SetActive(m_isUnLocked && m_energyLevel < 1.0f);
    if (m_unlimitedObject != nullptr) m_unlimitedObject->SetActive(m_unlimitedMode);
    if (m_invetoryCountLabel != nullptr) m_invetoryCountLabel->setEnabled(!m_unlimitedMode);
}

// The button's enabled state decides, not the flag, so a new lock state counts only once
// UpdateView has applied it. The flag answers only when there is no button.
bool BoosterButtonView::IsLocked() const { return m_button != nullptr ? !m_button->enabled() : !m_isUnLocked; }

// One button.

BubbleGame* InventoryBooster::game() const { return m_bubbleGame != nullptr ? m_bubbleGame : BubbleGame::Instance(); }

// Fills in only the links that are still unset, so it can be called repeatedly and values set
// beforehand are kept. The item comes first because it may supply the name, and the name is needed
// to find the description.
void InventoryBooster::EnsureLinks() {
    if (m_bubbleGame == nullptr) m_bubbleGame = BubbleGame::Instance();
    if (m_boosterItem == nullptr && m_itemName != GameItemName::Name::None)
        if (Player* player = Player::Instance(); player != nullptr && player->m_inventory != nullptr)
            m_boosterItem = player->m_inventory->GetItem(m_itemName);
    if (m_itemName == GameItemName::Name::None && m_boosterItem != nullptr) m_itemName = m_boosterItem->itemName;
    if (m_boosterInfo == nullptr) {
        m_boosterInfo = BoosterInfoTable::Find(BoosterInfoTable::Shipped(), m_itemName);
        if (m_boosterInfo == nullptr)
            Engine::Log::Error("No booster description for " + std::string(GameItemName::ToString(m_itemName)));
    }
    // The listener follows the item: when the item changes, the old subscription is removed before
    // the new one is added. An inactive button does not subscribe, since OnDisable would not run
    // to undo it.
    if (m_listenedItem != m_boosterItem && isActiveAndEnabled()) {
        if (m_listenedItem != nullptr) m_listenedItem->m_onItemChangedEvent.Remove(m_itemListener);
        m_listenedItem = m_boosterItem;
        // A locked button ignores stock changes; UpdateView reads the count afresh once the button
        // is unlocked.
        m_itemListener = m_listenedItem != nullptr ? m_listenedItem->m_onItemChangedEvent.Add([this](GameItem*) {
            if (!IsLocked()) RefreshStock();
        })
                                                   : 0;
    }
}

void InventoryBooster::Start() {
    EnsureLinks();
    m_started = true;
    // The zero check keeps a click from being wired twice, which would report each press to the
    // level twice.
    if (m_boosterView != nullptr && m_boosterView->m_button != nullptr && m_clickListener == 0)
        m_clickListener = m_boosterView->m_button->onClick.Add([this] {
            if (BubbleGame* level = game()) level->OnBoosterClick(this);
        });
}

void InventoryBooster::OnEnable() {
    // Restores the item subscription that OnDisable removed. Before Start has run there is nothing
    // to restore, and Start makes the links itself.
    if (m_started) EnsureLinks();
}

void InventoryBooster::OnDisable() {
    if (m_listenedItem != nullptr) m_listenedItem->m_onItemChangedEvent.Remove(m_itemListener);
    // Forgetting the item makes EnsureLinks see a difference when the button is enabled again, and
    // so subscribe anew.
    m_listenedItem = nullptr;
    m_itemListener = 0;
}

void InventoryBooster::OnDestroy() {
    // The view may have been destroyed before this component, so it is checked for being alive
    // before its button is touched.
    if (m_boosterView != nullptr && m_boosterView->IsAlive() && m_boosterView->m_button != nullptr && m_clickListener != 0)
        m_boosterView->m_button->onClick.Remove(m_clickListener);
    m_clickListener = 0;
}

int InventoryBooster::GetStock() const { return m_boosterItem != nullptr ? m_boosterItem->value : 0; }

void InventoryBooster::RefreshStock() {
    if (m_boosterView != nullptr) m_boosterView->SetCount(GetStock());
}

// Links are completed first because the unlock level and the stock depend on them. The view's own
// UpdateView comes last, as it applies the lock state stored just before.
void InventoryBooster::UpdateView() {
    EnsureLinks();
    const BubbleGame* level = game();
    const LevelName name = level != nullptr ? level->m_gameContext->levelName : LevelName();
    const int unlockLevel = m_boosterInfo != nullptr ? m_boosterInfo->unlockLevel : 0;
    // The unlock level itself is still locked: with unlockLevel 10, index 9 gives 10 > 10 and
    // stays locked, while index 10 gives 11 > 10 and opens. Names that are invalid or outside the
    // main group count as unlocked, and so does a level opened by UnLockCurrentLevel.
    const bool unlocked = !(name.IsValid() && name.IsMainGroup()) || name.index() + 1 > unlockLevel ||
                          m_currentLevelIsUnlocked;
    if (m_boosterView == nullptr) return;
    m_boosterView->SetLockState(unlocked);
    m_boosterView->ShowEnergyFullEffect(IsEnergyFull());
    if (unlocked) RefreshStock();
    m_boosterView->UpdateView();
}

// A booster without a view counts as unlocked.
bool InventoryBooster::IsLocked() const { return m_boosterView != nullptr && m_boosterView->IsLocked(); }

bool InventoryBooster::IsEnergyFull() const {
    // The test for a level above 0 matters: a booster that uses no energy has 0 of 0 and would
    // otherwise count as full from the start.
    return m_boosterInfo != nullptr && m_boosterInfo->energyFullLevel > 0 && m_energyLevel == m_boosterInfo->energyFullLevel;
}

void InventoryBooster::IncreaseEnergyLevel() {
    // Besides stopping at the full level, this catches boosters whose full level is 0, so the
    // share below is not divided by zero.
    if (m_boosterInfo == nullptr || m_energyLevel >= m_boosterInfo->energyFullLevel) return;
    ++m_energyLevel;
    if (m_boosterView != nullptr) {
        // With a full level of 5, the third energy shows as 3 / 5 = 0.6. The view gets the share
        // before UpdateView, which uses it to decide on the stock panel.
        const float share = static_cast<float>(m_energyLevel) / static_cast<float>(m_boosterInfo->energyFullLevel);
        m_boosterView->SetEnergyLevel(std::clamp(share, 0.0f, 1.0f), true);
    }
    UpdateView();
}

void InventoryBooster::SetEnergyLevelFull() {
    if (m_boosterInfo == nullptr || m_energyLevel >= m_boosterInfo->energyFullLevel) return;
    // Jumps straight to full without calling OnEneryBoosterFull; the caller has to act on the full
    // charge itself.
    m_energyLevel = m_boosterInfo->energyFullLevel;
    if (m_boosterView != nullptr) m_boosterView->SetEnergyLevel(1.0f, true);
    UpdateView();
}

void InventoryBooster::ConsumeEnergy() {
    m_energyLevel = 0;
    if (m_boosterView != nullptr) m_boosterView->SetEnergyLevel(0.0f, true);
    // Refreshing after the charge is zero switches the glow off and lets the stock panel of an
    // unlocked button return.
    UpdateView();
}

// The mode is kept only in the view, so a booster without one stays in normal use.
void InventoryBooster::SetUnlimitedMode() {
    if (m_boosterView == nullptr) return;
    m_boosterView->SetUnlimitedMode(true);
    m_boosterView->UpdateView();
}

bool InventoryBooster::IsUnlimitedMode() const { return m_boosterView != nullptr && m_boosterView->m_unlimitedMode; }

void InventoryBooster::UnLockCurrentLevel() {
    m_currentLevelIsUnlocked = true;
    UpdateView();
}

// Only the fill image changes at once. Glow, lock and unlimited sign keep their old look until the
// next UpdateView.
void InventoryBooster::ResetState() {
    m_energyLevel = 0;
    if (m_boosterView != nullptr) {
        m_boosterView->SetEnergyLevel(0.0f, false);
        m_boosterView->SetUnlimitedMode(false);
    }
    m_currentLevelIsUnlocked = false;
}

Vector3 InventoryBooster::GetCollectTargetPoint() const {
    if (m_boosterView != nullptr && m_boosterView->m_dropTargetTransform != nullptr)
        return DisplayToWorld(*m_boosterView->m_dropTargetTransform);
    return GetButtonWorldPosition();
}

Vector3 InventoryBooster::GetButtonWorldPosition() const {
    return DisplayToWorld(m_boosterView != nullptr ? m_boosterView->transform() : transform());
}

// The combo number.

void ComboView::ShowCombo(int combo) {
    // A single success is not a combo; this also keeps combo - 2 in ComboCo from wrapping around
    // to a huge index.
    if (combo < 2) return;
    // The previous showing ended by deactivating the object, so it is switched on before a routine
    // starts on it.
    gameObject()->SetActive(true);
    // An older showing must end here, or it would hide the new number when its own hold time ran
    // out.
    StopRoutine(m_comboRoutine);
    m_comboRoutine = StartRoutine(ComboCo(combo));
}

Engine::Routine ComboView::ComboCo(int combo) {
    // The texts begin at combo 2, so combo 5 reads entry 3.
    const size_t entry = static_cast<size_t>(combo - 2);
    if (entry >= m_comboCountTexts.size()) co_return;
    m_shownCombo = combo;
    if (m_comboValueLabel != nullptr) m_comboValueLabel->setText(m_comboCountTexts[entry]);
    Transform& self = transform();
    // Stopping the earlier routine leaves its scale tween running, so that is ended separately
    // before the number grows from zero again.
    Engine::Tweens::Kill(&self);
    self.setLocalScale({0.0f, 0.0f, 1.0f});
    Engine::Tweens::Scale(self, Vector3{1.0f, 1.0f, 1.0f}, kShowDuration);
    co_await Engine::WaitWhile([&self] { return Engine::Tweens::IsTweening(&self); });
    co_await Engine::WaitForSeconds(kHoldSeconds);
    Engine::Tweens::Scale(self, Vector3{0.0f, 0.0f, 1.0f}, kHideDuration);
    co_await Engine::WaitWhile([&self] { return Engine::Tweens::IsTweening(&self); });
    gameObject()->SetActive(false);
}

// The bar.

BoosterManager::BoosterManager() { m_bubbleCollectEffectController.m_boosterManager = this; }

BubbleGame* BoosterManager::game() const { return m_bubbleGame != nullptr ? m_bubbleGame : BubbleGame::Instance(); }

void BoosterManager::Start() {
    m_bubbleCollectEffectController.m_boosterManager = this;
    Init();
}

void BoosterManager::Init() {
    // The lookup happens once, so m_boosters has to be filled before the first call; a booster
    // added later is not picked up for either charge.
    if (m_inited) return;
    m_inited = true;
    m_comboRewardBooster = GetInventoryBooster(GameItemName::Name::Fireball);
    m_bubbleCollectRewardBooster = GetInventoryBooster(GameItemName::Name::Bomb);
}

InventoryBooster* BoosterManager::GetInventoryBooster(GameItemName::Name itemName) const {
    for (InventoryBooster* booster : m_boosters) {
        if (booster == nullptr) continue;
        // A linked item's name wins over m_itemName, which serves for buttons whose item has not
        // been resolved yet.
        const GameItemName::Name name = booster->m_boosterItem != nullptr ? booster->m_boosterItem->itemName : booster->m_itemName;
        if (name == itemName) return booster;
    }
    return nullptr;
}

InventoryBooster* BoosterManager::GetInventoryBooster(BubbleKind::Type kind) const {
    // Finds only buttons that already have their description, which EnsureLinks supplies.
    for (InventoryBooster* booster : m_boosters)
        if (booster != nullptr && booster->m_boosterInfo != nullptr && booster->m_boosterInfo->bubbleDef.kindType == kind)
            return booster;
    return nullptr;
}

InventoryBooster* BoosterManager::GetEnergyFullBooster() const {
    for (InventoryBooster* booster : m_boosters)
        if (booster != nullptr && booster->IsEnergyFull()) return booster;
    return nullptr;
}

void BoosterManager::UpdateBoosterView() {
    for (InventoryBooster* booster : m_boosters)
        if (booster != nullptr) booster->UpdateView();
}

void BoosterManager::ResetState() {
    for (InventoryBooster* booster : m_boosters)
        if (booster != nullptr) booster->ResetState();
    // Flights are recalled too, so a bubble collected before the reset cannot add energy after it.
    m_bubbleCollectEffectController.ResetState();
}

void BoosterManager::SetBarVisibility(bool visible) {
    if (m_boosterBarObject != nullptr) m_boosterBarObject->SetActive(visible);
}

bool BoosterManager::IsBarVisible() const { return m_boosterBarObject != nullptr && m_boosterBarObject->activeInHierarchy(); }

void BoosterManager::UpdateComboRewardBooster(bool increase) {
    Init();
    InventoryBooster* booster = m_comboRewardBooster;
    // A full booster returns before `increase` is looked at, so a round without success does not
    // take a full charge away.
    if (!IsBarVisible() || booster == nullptr || booster->IsLocked() || booster->IsEnergyFull()) return;
    if (!increase) {
        booster->ConsumeEnergy();
        return;
    }
    booster->IncreaseEnergyLevel();
    // The charge just reached serves as the combo number: the first success gives 1 and shows
    // nothing, the second shows combo 2.
    if (m_comboView != nullptr) m_comboView->ShowCombo(booster->m_currentEnergyLevel());
    if (booster->IsEnergyFull())
        if (BubbleGame* level = game()) level->OnEneryBoosterFull(booster);
}

bool BoosterManager::CollectBubble(OnBoardBubble& bubble) {
    Init();
    InventoryBooster* booster = m_bubbleCollectRewardBooster;
    // On false nothing has been touched and the bubble's view stays with the caller.
    if (!IsBarVisible() || booster == nullptr || booster->IsLocked() || booster->IsEnergyFull()) return false;
    return m_bubbleCollectEffectController.Collect(bubble);
}

CollectDropBubbleEffect* BoosterManager::CollectDropBubbleEffectController::TakeEffect() {
    while (!m_pool.empty()) {
        CollectDropBubbleEffect* effect = m_pool.front();
        m_pool.pop_front();
        // Idle effects can be destroyed along with their parent, so dead entries are dropped until
        // a living one turns up.
        if (effect != nullptr && effect->IsAlive()) return effect;
    }
    BubbleGame* level = m_boosterManager->game();
    BubbleSystem* system = level != nullptr ? level->m_bubbleSystem : nullptr;
    // Effects live under the bubble system's root when there is one, otherwise under the bar
    // itself.
    Transform* parent = system != nullptr && system->m_rootTransform != nullptr ? system->m_rootTransform
                                                                                : &m_boosterManager->transform();
    if (CollectDropBubbleEffect* templ = m_boosterManager->m_dropBubbleCollectEffectTemplate)
        return GameObject::Instantiate(*templ, parent);
    // A plain effect: one spark that rides the moving object for the whole flight.
    GameObject* object = GameObject::Create("CollectDropBubbleEffect", parent);
    // The object stays inactive while it is put together; Collect switches it on when it is ready
    // to fly.
    object->SetActive(false);
    auto* particles = object->AddComponent<Engine::ParticleSystem>();
    particles->setSprite(Engine::ArtCatalogue::Shared().Get("effect/spark"));
    particles->setSortingOrder(60);
    particles->main.loop = false;
    particles->main.duration = CollectDropBubbleEffect::kSparkEmitTime;
    particles->main.playOnAwake = false;
    particles->main.startSpeed = 0.0f;
    particles->main.startSize = CollectDropBubbleEffect::kSparkSize;
    particles->emission.rateOverTime = 0.0f;
    // One particle at time 0, with no rate, speed or spawn radius, stays at the emitter and needs
    // no motion of its own.
    particles->emission.bursts = {{0.0f, 1}};
    particles->shape.radius = 0.0f;
    auto* effect = object->AddComponent<CollectDropBubbleEffect>();
    effect->m_particleSystem = particles;
    return effect;
}

bool BoosterManager::CollectDropBubbleEffectController::Collect(OnBoardBubble& bubble) {
    InventoryBooster* booster = m_boosterManager->m_bubbleCollectRewardBooster;
    if (booster == nullptr) return false;
    CollectDropBubbleEffect* effect = TakeEffect();
    if (effect == nullptr) return false;
    // The object is activated before MoveTo starts its routine, as pooled and newly made effects
    // arrive inactive.
    effect->gameObject()->SetActive(true);
    if (!effect->m_hasNode) {
        m_movingEffects.push_back(effect);
        // The effect keeps its own list position, which stays valid while others come and go, so
        // its completion can remove it without a search.
        effect->m_node = std::prev(m_movingEffects.end());
        effect->m_hasNode = true;
    } else {
        m_movingEffects.splice(m_movingEffects.end(), m_movingEffects, effect->m_node);
    }
    effect->m_onMoveCompletedEvent.Add([this](CollectDropBubbleEffect* done) { OnEffectCompleted(done); });
    // The start position must be set before MoveTo, which measures the distance from it, and
    // before the bubble's view is destroyed below.
    if (bubble.bubbleView != nullptr) effect->transform().setPosition(bubble.bubbleView->transform().position());
    effect->MoveTo(booster->GetCollectTargetPoint());
    BubbleGame* level = m_boosterManager->game();
    if (level != nullptr && level->m_boardManager != nullptr)
        level->m_boardManager->DestroyBubbleView(bubble);
    return true;
}

void BoosterManager::CollectDropBubbleEffectController::OnEffectCompleted(CollectDropBubbleEffect* effect) {
    // The effect leaves the moving list first, so it is not in the list and the pool at the same
    // time.
    if (effect->m_hasNode) {
        m_movingEffects.erase(effect->m_node);
        effect->m_hasNode = false;
    }
    // Deactivating runs OnDisable, which drops the handlers before the effect becomes available
    // for reuse.
    effect->gameObject()->SetActive(false);
    m_pool.push_back(effect);
    InventoryBooster* booster = m_boosterManager->m_bubbleCollectRewardBooster;
    if (booster == nullptr) return;
    booster->IncreaseEnergyLevel();
    if (booster->IsEnergyFull())
        if (BubbleGame* level = m_boosterManager->game()) level->OnEneryBoosterFull(booster);
}

void BoosterManager::CollectDropBubbleEffectController::ResetState() {
    for (CollectDropBubbleEffect* effect : m_movingEffects) {
        if (effect == nullptr || !effect->IsAlive()) continue;
        // Clearing the list below invalidates the stored positions, so each effect must forget its
        // own. Its handlers go with the deactivation, and no energy is added.
        effect->m_hasNode = false;
        effect->gameObject()->SetActive(false);
        m_pool.push_back(effect);
    }
    m_movingEffects.clear();
}

}  // namespace Morvu::BubbleGameNS
