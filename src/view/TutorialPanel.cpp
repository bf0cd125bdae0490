/*
 * Gives tutorial panels their common opening, pointer tests, placement and text lookup, and
 * implements the two steps that demonstrate aiming. Showing a panel stores the game and the datum,
 * opens it and lets the step start its own routine; the step ends by setting the completion flag.
 * A swipe step darkens the world, raises the aim preview and turret above the shade, and runs a
 * looping tween whose position drives both the finger and the injected aim input. A press ends the
 * loop, and whatever was changed on the preview and turret is put back, also when the panel is
 * destroyed early.
 */
#include "view/TutorialPanel.h"

#include <algorithm>

#include "board/Stage.h"
#include "core/GameUtility.h"
#include "engine/render/Camera.h"
#include "data/GameItem.h"
#include "data/GameItemName.h"
#include "data/TermService.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Input.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/BoosterManager.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "play/PhysicsIndicatorController.h"
#include "play/PlayerAimInput.h"
#include "play/ShooterIndicatorDrawer.h"
#include "view/HudSpace.h"

namespace Morvu::BubbleGameNS {

namespace {
/// The swipe steps' world shade lies at the bottom of the "UI" sorting layer; the aim preview and the
/// turret are lifted just above it.
constexpr const char* kUiLayer = "UI";
constexpr int kWorldMaskOrder = 0;
constexpr int kDrawerOrder = 1;
constexpr int kTurretOrder = 2;
constexpr Engine::Color kWorldMaskColor{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

// The common base.

void TutorialPanel::Show(BubbleGame* bubbleGame, std::any data) {
    // Both are stored before the panel opens, since OnShow and the step routines read them.
    m_bubbleGame = bubbleGame;
    m_data = std::move(data);
    OpenPanel();
    OnShow();
}

// The pointer form of any_cast yields null instead of throwing when the datum is empty or of
// another type. The match is exact: the datum has to be stored as InventoryBooster*, not as a
// pointer to const or to a derived class.
InventoryBooster* TutorialPanel::BoosterSlot() const {
    if (const auto* slot = std::any_cast<InventoryBooster*>(&m_data)) return *slot;
    return nullptr;
}

void TutorialPanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    m_maskCanvas = map.Remap(m_maskCanvas);
    // The world shade is not part of the panel's tree, so a copy starts without one and makes its
    // own.
    m_maskSortingGroup.reset();
}

// A step may have a shade on a canvas, one in the world, both or neither; whichever exists is
// switched.
void TutorialPanel::ShowMask(bool visible) {
    if (m_maskCanvas != nullptr) m_maskCanvas->gameObject()->SetActive(visible);
    if (Engine::SortingGroup* group = m_maskSortingGroup.get()) group->gameObject()->SetActive(visible);
}

// Waits until the panel is fully open, then swaps the ordinary backdrop for the tutorial's shade.
// A world shade has to exist by then, because ShowMask switches only what is already there.
Engine::Routine TutorialPanel::CommonOpeningCo(bool hole) {
    co_await Engine::NextFrame();
    co_await Engine::WaitUntil([this] { return m_state == State::Opened; });
    if (Engine::CanvasGroup* backdrop = m_backgroundCanvasGroup.get()) backdrop->setAlpha(0.0f);
    ShowMask(true);
    // Puts the shade's canvas directly beneath the panel's: with the panel at order 10 the shade
    // gets 9.
    if (hole && m_maskCanvas != nullptr && m_canvas.get() != nullptr)
        m_maskCanvas->setSortingOrder(m_canvas->sortingOrder() - 1);
}

bool TutorialPanel::PointerPressed() { return Engine::Input::GetMouseButtonDown(0); }

namespace {
/// The camera a panel's canvas lives on (its rectangles are then in world units), or null for a canvas that
/// overlays the screen in pixels.
const Engine::Camera* PanelCamera(const Engine::Transform& transform) {
    const Engine::Canvas* canvas = GameUtility::GetCanvas(transform, true);
    if (canvas == nullptr || canvas->renderMode() != Engine::RenderMode::ScreenSpaceCamera) return nullptr;
    return canvas->worldCamera();
}
}  // namespace

// Compares the pointer with the upright box around the hole's corners, not with a round outline;
// points on the edge count as inside.
bool TutorialPanel::PointerPressedInside(Engine::RectTransform& hole) {
    if (!PointerPressed()) return false;
    // Brings the transform up to date before its corners are read.
    HudSpace::Sync(hole.transform());
    Engine::Vector3 corners[4];
    hole.GetWorldCorners(corners);
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const Engine::Vector3& c : corners) {
        xMin = std::min(xMin, c.x);
        xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
    }
    // The pointer as the panel canvas's camera sees it.
    const Engine::Vector2 screen = Engine::Input::mousePosition();
    Engine::Vector2 p = screen;
    // Pointer and corners must share one space: on a camera canvas the corners are in world units,
    // so the pixel position is converted; on an overlay canvas both are already in pixels.
    if (const Engine::Camera* camera = PanelCamera(hole.transform())) {
        const Engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
        p = {world.x, world.y};
    }
    return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax;
}

Engine::Vector2 TutorialPanel::AnchoredPositionAt(Engine::RectTransform& rect, Engine::Vector3 world) {
    Engine::RectTransform* parent = rect.parentRect();
    // Without a parent there is no space to convert into, so the current position is returned and
    // PlaceAtWorld leaves the rectangle where it is.
    if (parent == nullptr) return rect.anchoredPosition();
    if (PanelCamera(rect.transform()) == nullptr) return HudSpace::WorldToLocal(world, *parent);
    HudSpace::Sync(parent->transform());
    // The parent's depth replaces the point's own, so the point lies in the parent's plane and its
    // depth cannot shift the result on a tilted parent.
    const Engine::Vector3 local = parent->transform().InverseTransformPoint({world.x, world.y, parent->transform().position().z});
    return {local.x, local.y};
}

void TutorialPanel::PlaceAtWorld(Engine::RectTransform& rect, Engine::Vector3 world) {
    rect.setAnchoredPosition(AnchoredPositionAt(rect, world));
}

// On a missing term `text` is left as it was, which lets callers keep what they already show.
bool TutorialPanel::TryTranslate(const std::string& term, std::string& text) {
    std::optional<std::string> found = TermService::Instance().GetTranslation(term);
    if (!found) return false;
    text = *found;
    return true;
}

// The term is the prefix followed by the booster's name, and the label keeps its text when there
// is no translation. `prefix` is read after the wait, so it must outlive the call, as a string
// literal does.
Engine::Routine TutorialPanel::BoosterDescriptionCo(const char* prefix, Engine::Text* label) {
    co_await Engine::NextFrame();
    InventoryBooster* slot = BoosterSlot();
    if (slot == nullptr || label == nullptr) co_return;
    // The item's name comes first; the slot's own name serves while it holds no item.
    const GameItemName::Name name = slot->m_boosterItem != nullptr ? slot->m_boosterItem->itemName : slot->m_itemName;
    std::string text;
    if (TryTranslate(std::string(prefix) + std::string(GameItemName::ToString(name)), text)) label->setText(text);
}

// The swipe steps.

void TutorialSwipeBase::OnInstantiateFromTemplate() {
    UIPanel::OnInstantiateFromTemplate();
    // Finger and shade stay hidden until the routine shows them, the shade in CommonOpeningCo and
    // the finger in SweepCo.
    if (m_fingerTransform != nullptr) m_fingerTransform->gameObject()->SetActive(false);
    ShowMask(false);
}

void TutorialSwipeBase::OnCloned(const Engine::CloneMap& map) {
    TutorialPanel::OnCloned(map);
    m_fingerTransform = map.Remap(m_fingerTransform);
    // The copy has lifted nothing itself. Keeping these would make its RestorePreviewAndTurret
    // undo a lift that belongs to another panel.
    m_liftedDrawerGroup.reset();
    m_turretGroup.reset();
    m_lifted = false;
}

// Covers a panel destroyed in mid-sweep; after a normal end the restore finds `m_lifted` false and
// does nothing. The shade hangs under the game's object, not under the panel, so it has to be
// destroyed explicitly.
void TutorialSwipeBase::OnDestroy() {
    m_sweep.Kill();
    RestorePreviewAndTurret();
    if (Engine::SortingGroup* group = m_maskSortingGroup.get()) Engine::Destroy(group->gameObject());
    m_maskSortingGroup.reset();
    TutorialPanel::OnDestroy();
}

void TutorialSwipeBase::CreateWorldMask() {
    if (m_maskSortingGroup.get() != nullptr || m_bubbleGame == nullptr) return;
    // The shade stands in the world, so that the aim preview and the turret can be drawn over it.
    Engine::GameObject* object = Engine::GameObject::Create("TutorialMask", &m_bubbleGame->transform());
    auto* group = object->AddComponent<Engine::SortingGroup>();
    group->setSortingLayerName(kUiLayer);
    group->setSortingOrder(kWorldMaskOrder);
    m_maskSortingGroup = group;
    auto* shade = object->AddComponent<Engine::SpriteRenderer>();
    shade->setSprite(Engine::ArtCatalogue::Shared().Get("ui/dim"));
    shade->setColor(kWorldMaskColor);
    // The shade covers exactly the stage's world bounds; without a stage it keeps its default
    // place and size.
    if (const Stage* stage = m_bubbleGame->m_stage) {
        const Engine::Vector3 size = stage->m_worldBounds.size();
        object->transform().setPosition({stage->m_worldBounds.center.x, stage->m_worldBounds.center.y, 0.0f});
        shade->setSize({size.x, size.y});
    }
    // Created inactive, so the world does not darken before ShowMask turns it on.
    object->SetActive(false);
}

// Changes objects that outlive the panel, so every call needs a matching RestorePreviewAndTurret.
// The flag makes a second call harmless: it would otherwise save the lifted layer and order as the
// original ones.
void TutorialSwipeBase::LiftPreviewAndTurret() {
    if (m_lifted || m_bubbleGame == nullptr) return;
    m_lifted = true;
    PhysicsIndicatorController* preview = m_bubbleGame->m_physicsIndicatorController;
    if (preview != nullptr && preview->m_drawer != nullptr) {
        Engine::GameObject* drawer = preview->m_drawer->gameObject();
        Engine::SortingGroup* group = drawer->GetComponentInChildren<Engine::SortingGroup>(true);
        // A preview drawn without a sorting group of its own gets one for the sweep.
        m_addedDrawerGroup = group == nullptr;
        if (group == nullptr) group = drawer->AddComponent<Engine::SortingGroup>();
        m_liftedDrawerGroup = group;
        m_drawerLayer = group->sortingLayerName();
        m_drawerOrder = group->sortingOrder();
        group->setSortingLayerName(kUiLayer);
        group->setSortingOrder(kDrawerOrder);
    }
    if (BubbleTurret* turret = m_bubbleGame->m_turret) {
        // The turret's group is added here, so restoring means destroying it, with no layer or
        // order to remember.
        m_turretGroup = turret->gameObject()->AddComponent<Engine::SortingGroup>();
        m_turretGroup->setSortingLayerName(kUiLayer);
        m_turretGroup->setSortingOrder(kTurretOrder);
    }
}

void TutorialSwipeBase::RestorePreviewAndTurret() {
    if (!m_lifted) return;
    m_lifted = false;
    // The preview may have been destroyed since it was lifted, hence the look-up through the
    // reference. A group added for the sweep is removed; one that was there before gets its layer
    // and order back.
    if (Engine::SortingGroup* group = m_liftedDrawerGroup.get()) {
        if (m_addedDrawerGroup) {
            Engine::Destroy(group);
        } else {
            group->setSortingLayerName(m_drawerLayer);
            group->setSortingOrder(m_drawerOrder);
        }
    }
    m_liftedDrawerGroup.reset();
    if (Engine::SortingGroup* group = m_turretGroup.get()) Engine::Destroy(group);
    m_turretGroup.reset();
}

// Runs until the player presses. The tween moves `m_curPos` back and forth without end, and each
// of its updates passes that position to the aim input as if the player were pointing there, while
// the loop below keeps the finger on it.
Engine::Routine TutorialSwipeBase::SweepCo(bool fadeFingerIn) {
    PlayerAimInput* aim = m_bubbleGame != nullptr ? m_bubbleGame->m_aimInput : nullptr;
    Engine::Vector3 from, to;
    float speed = 1.0f;
    SweepEnds(from, to, speed);
    m_curPos = from;
    Engine::Ref<TutorialSwipeBase> self(this);
    // Speed-based means the fourth argument is units per second, not a duration: a stretch of 6
    // units at speed 3 takes 2 seconds each way.
    m_sweep = Engine::Tweens::To([this] { return m_curPos; }, [this](Engine::Vector3 v) { m_curPos = v; }, to, speed, this)
                  .SetSpeedBased()
                  .SetEase(Engine::Ease::InOutQuad)
                  .SetLoops(-1, Engine::LoopType::Yoyo)
                  .SetLink(*this)
                  .OnUpdate([self, aim] {
                      if (TutorialSwipeBase* step = self.get(); step != nullptr && aim != nullptr)
                          aim->InjectInput({step->m_curPos.x, step->m_curPos.y});
                  });
    if (m_fingerTransform != nullptr) {
        // Placed before it is activated, so the finger does not appear for a frame at its old
        // position.
        PlaceAtWorld(*m_fingerTransform, m_curPos);
        m_fingerTransform->gameObject()->SetActive(true);
        if (fadeFingerIn)
            if (auto* image = m_fingerTransform->GetComponent<Engine::Image>()) {
                Engine::Color c = image->color();
                c.a = 0.0f;
                image->setColor(c);
                Engine::Tweens::Fade(*image, 1.0f, Tutorial_Reflection::kFingerFadeSeconds);
            }
    }
    while (true) {
        if (m_fingerTransform != nullptr) PlaceAtWorld(*m_fingerTransform, m_curPos);
        // Checked before the wait, so a press in the very frame the sweep begins already ends it.
        if (PointerPressed()) break;
        co_await Engine::NextFrame();
    }
    // The tween stops first; a later update would inject a position again after the injection had
    // been ended.
    m_sweep.Kill();
    if (aim != nullptr) aim->EndInjectInput();
    // This is what TutorialManager waits for before it closes the panel and, a moment later,
    // destroys it.
    m_isCompleted = true;
    RestorePreviewAndTurret();
}

void Tutorial_Swipe::OnShow() { StartRoutine(StepCo()); }

// A level stretch through the middle of the stage: with the centre at x = 2 it runs from 2 -
// kHalfWidth to 2 + kHalfWidth. Without a stage it is centred on the world origin.
void Tutorial_Swipe::SweepEnds(Engine::Vector3& from, Engine::Vector3& to, float& speed) const {
    const Engine::Vector3 c = m_bubbleGame != nullptr && m_bubbleGame->m_stage != nullptr
                                  ? m_bubbleGame->m_stage->m_worldBounds.center
                                  : Engine::Vector3{};
    from = {c.x - kHalfWidth, c.y, c.z};
    to = {c.x + kHalfWidth, c.y, c.z};
    speed = kSpeed;
}

Engine::Routine Tutorial_Swipe::StepCo() {
    // The shade is made before the opening, which is what turns it on; the lift waits until the
    // opening is done.
    CreateWorldMask();
    co_await CommonOpeningCo(false);
    LiftPreviewAndTurret();
    co_await SweepCo(false);
}

void Tutorial_Reflection::OnShow() { StartRoutine(StepCo()); }

// An upright stretch set in from the board's left edge, its heights measured up from the lower
// corner, so that the aim swings along that side.
void Tutorial_Reflection::SweepEnds(Engine::Vector3& from, Engine::Vector3& to, float& speed) const {
    const Engine::Vector3 m = m_bubbleGame != nullptr && m_bubbleGame->m_stage != nullptr
                                  ? m_bubbleGame->m_stage->m_boardWorldBounds.min()
                                  : Engine::Vector3{};
    from = {m.x + kInset, m.y + kLow, m.z};
    to = {m.x + kInset, m.y + kHigh, m.z};
    speed = kSpeed;
}

Engine::Routine Tutorial_Reflection::StepCo() {
    CreateWorldMask();
    co_await Engine::NextFrame();
    // Here the lift comes before the opening, so preview and turret are already above the shade
    // when it appears.
    LiftPreviewAndTurret();
    co_await CommonOpeningCo(false);
    co_await SweepCo(true);
}

}  // namespace Morvu::BubbleGameNS
