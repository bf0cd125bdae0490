// The spotlight steps with one hole, the gems step and the bubble explanation.
#include <SDL.h>

#include <fstream>
#include <iterator>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/OnBoardBubble.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/kernel/GameObject.h"
#include "engine/platform/LateLibraries.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/BoosterManager.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "view/HudSpace.h"
#include "view/TutorialMaskShade.h"
#include "view/TutorialPanel.h"

namespace Morvu::BubbleGameNS {

namespace {
// AnchorPos is started on the rectangle and Scale on its transform, so both are asked: a hole that
// moves and grows counts as busy until the later of the two tweens ends.
bool IsGrowing(Engine::RectTransform& rect) {
    return Engine::Tweens::IsTweening(&rect) || Engine::Tweens::IsTweening(&rect.transform());
}

// Accepts null because a step without a finger or an arrow leaves that pointer unset.
void SetActive(Engine::RectTransform* rect, bool active) {
    if (rect != nullptr) rect->gameObject()->SetActive(active);
}

/// World position of a booster slot's drop target (a point of the display).
Engine::Vector3 DropTarget(const InventoryBooster* slot) {
    // A missing slot, view or drop target gives a default vector instead of failing, so the step
    // still runs and can be completed.
    if (slot == nullptr || slot->m_boosterView == nullptr || slot->m_boosterView->m_dropTargetTransform == nullptr)
        return {};
    return HudSpace::WorldPosition(*slot->m_boosterView->m_dropTargetTransform);
}
}  // namespace

// Steps with one hole.

void TutorialHoleStep::OnInstantiateFromTemplate() {
    UIPanel::OnInstantiateFromTemplate();
    // The pointers stay hidden until PlacePointer shows one, and the mask until CommonOpeningCo
    // shows it.
    SetActive(m_fingerTransform, false);
    SetActive(m_arrowTransform, false);
    ShowMask(false);
}

// The template's builder stored pointers to the template's own children. Remap swaps them for the
// clone's children; a pointer field added to this class needs a line here too, or the clone would
// move and hide parts of the template.
void TutorialHoleStep::OnCloned(const Engine::CloneMap& map) {
    TutorialPanel::OnCloned(map);
    m_maskTransform = map.Remap(m_maskTransform);
    m_fingerTransform = map.Remap(m_fingerTransform);
    m_arrowTransform = map.Remap(m_arrowTransform);
    m_descLabel = map.Remap(m_descLabel);
}

void TutorialHoleStep::OnShow() {
    // The description runs as a routine of its own beside StepCo. A step with a null prefix keeps
    // the tip text its template was built with.
    if (const char* prefix = DescriptionPrefix()) StartRoutine(BoosterDescriptionCo(prefix, m_descLabel));
    StartRoutine(StepCo());
}

void TutorialHoleStep::PlaceArrow(Engine::Vector3 target) {
    if (m_arrowTransform == nullptr) return;
    // The arrow's pivot is the middle of its lower edge, so that edge lands kArrowRise above the
    // target: a target at y = 2 puts it at y = 3.
    PlaceAtWorld(*m_arrowTransform, target + Engine::Vector3{0.0f, kArrowRise, 0.0f});
    SetActive(m_arrowTransform, true);
}

Engine::Routine TutorialHoleStep::StepCo() {
    co_await CommonOpeningCo(true);
    // Without a hole there is nothing to press, so the step reports completion at once, without
    // Act, and the tutorial manager is not left waiting.
    if (m_maskTransform == nullptr) {
        m_isCompleted = true;
        co_return;
    }
    Engine::RectTransform& hole = *m_maskTransform;
    // The target is read once. The hole and the pointer share this value, so they agree even if
    // the thing pointed at moves while the hole grows.
    const Engine::Vector3 target = Target();
    // The hole starts at a fifth of its size: one of 210 units begins 42 wide and grows to 210.
    hole.transform().setLocalScale({kHoleStartScale, kHoleStartScale, 1.0f});
    if (MovesToTarget()) {
        // The hole is anchored at its parent's centre, so zero is the middle of the mask, and
        // AnchoredPositionAt gives its result for the same anchoring. Both tweens take
        // kMoveSeconds, so the hole reaches its target just as it reaches full size.
        hole.setAnchoredPosition({0.0f, 0.0f});
        Engine::Tweens::AnchorPos(hole, AnchoredPositionAt(hole, target), kMoveSeconds);
        Engine::Tweens::Scale(hole.transform(), {1.0f, 1.0f, 1.0f}, kMoveSeconds);
    } else {
        PlaceAtWorld(hole, target);
        Engine::Tweens::Scale(hole.transform(), {1.0f, 1.0f, 1.0f}, kEnergyGrowSeconds);
    }
    co_await Engine::NextFrame();
    // The press test below looks at presses of the current frame, so a tap made while the hole is
    // still growing is not remembered and cannot end the step.
    co_await Engine::WaitWhile([&hole] { return IsGrowing(hole); });

    PlacePointer(target);
    // The swap step answers false here. For the others BoosterSlot may still be null, when the
    // datum holds no slot, and then nothing is unlocked.
    if (UnlocksBooster())
        if (InventoryBooster* slot = BoosterSlot()) slot->UnLockCurrentLevel();
    if (WaitsRealTimeBeforePolling()) {
        co_await Engine::WaitForSecondsRealtime(Tutorial_EnergyBooster_Unlock::kPollDelaySeconds);
        co_await Engine::NextFrame();
    } else {
        co_await Engine::NextFrame();
        co_await Engine::NextFrame();
    }
    // Ends is asked once, before polling, so the condition cannot change during the wait.
    const bool anywhere = Ends() == EndCondition::Anywhere;
    co_await Engine::WaitUntil([this, anywhere, &hole] { return anywhere ? PointerPressed() : PointerPressedInside(hole); });
    SetActive(m_fingerTransform, false);
    SetActive(m_arrowTransform, false);
    ShowMask(false);
    // Act runs after the pointers and the mask are hidden and before the flag is set, so the
    // manager sees a completed step only once its action has been called.
    Act();
    m_isCompleted = true;
}

Engine::Vector3 Tutorial_SwapBubble::Target() const {
    const BubbleTurret* turret = m_bubbleGame != nullptr ? m_bubbleGame->m_turret : nullptr;
    if (turret == nullptr) return {};
    // The ring's centre is preferred as the target; the turret's own position stands in when there
    // is no ring effect.
    return turret->m_ringEffect != nullptr ? turret->m_ringEffect->GetCenterPosition() : turret->transform().position();
}

void Tutorial_SwapBubble::PlacePointer(Engine::Vector3 target) {
    if (m_fingerTransform == nullptr) return;
    // The finger's pivot is its tip, so the tip itself stands off the target: for a target at (0,
    // -3) it lands at (0.5, -2.8).
    PlaceAtWorld(*m_fingerTransform, target + Engine::Vector3{kFingerOffset.x, kFingerOffset.y, 0.0f});
    SetActive(m_fingerTransform, true);
}

void Tutorial_SwapBubble::Act() {
    if (m_bubbleGame != nullptr && m_bubbleGame->m_turret != nullptr) m_bubbleGame->m_turret->SwapSlots();
}

Engine::Vector3 Tutorial_BoosterExplain::Target() const { return DropTarget(BoosterSlot()); }

void Tutorial_BoosterExplain::PlacePointer(Engine::Vector3 target) {
    if (m_fingerTransform == nullptr) return;
    // The limit itself counts as mirrored. A button at x = 1.0 gets the finger at x = 0.5,
    // flipped; one at x = 0.4 gets it at x = 0.9, unflipped.
    const bool mirrored = target.x >= kMirrorFromX;
    const float dx = mirrored ? -kFingerOffset.x : kFingerOffset.x;
    PlaceAtWorld(*m_fingerTransform, {target.x + dx, target.y + kFingerOffset.y, target.z});
    m_fingerTransform->transform().setLocalScale({mirrored ? -1.0f : 1.0f, 1.0f, 1.0f});
    SetActive(m_fingerTransform, true);
}

void Tutorial_BoosterExplain::Act() {
    // Reached after a press inside the hole, since this step keeps the default end condition. The
    // step uses the booster itself rather than passing the press on to the button.
    if (m_bubbleGame != nullptr) m_bubbleGame->UseBoosterBeforeGameStart(BoosterSlot());
}

// This step ends on a press anywhere and keeps the empty Act, so the booster is unlocked and
// explained but not used.
Engine::Vector3 Tutorial_EnergyBooster_Unlock::Target() const { return DropTarget(BoosterSlot()); }

Engine::Vector3 Tutorial_EnergyBooster_Full::Target() const { return DropTarget(BoosterSlot()); }

void Tutorial_EnergyBooster_Full::Act() {
    if (m_bubbleGame != nullptr) m_bubbleGame->UseBoosterBeforeGameStart(BoosterSlot());
}

Engine::Vector3 Tutorial_EnergyBooster_Shoot::Target() const {
    const BubbleTurret* turret = m_bubbleGame != nullptr ? m_bubbleGame->m_turret : nullptr;
    return turret != nullptr ? turret->GetSlotStaticPosition(0) : Engine::Vector3{};
}

// The gems.

void Tutorial_CollectableBubble::OnInstantiateFromTemplate() {
    UIPanel::OnInstantiateFromTemplate();
    ShowMask(false);
    SetActive(m_dialogTransform, false);
}

void Tutorial_CollectableBubble::OnCloned(const Engine::CloneMap& map) {
    TutorialPanel::OnCloned(map);
    m_maskTransform = map.Remap(m_maskTransform);
    m_dialogTransform = map.Remap(m_dialogTransform);
    m_continueButton = map.Remap(m_continueButton);
    // StepCo fills this list when the step runs, so a clone starts empty instead of holding the
    // template's holes.
    m_holes.clear();
}

void Tutorial_CollectableBubble::Start() {
    TutorialPanel::Start();
    if (m_continueButton != nullptr) {
        Engine::Ref<Tutorial_CollectableBubble> self(this);
        // The handler asks the reference for the panel on each click and does nothing when it
        // gives null. It just raises a flag; StepCo decides when a click counts.
        m_continueButton->onClick.Add([self] {
            if (Tutorial_CollectableBubble* step = self.get()) step->m_continueIsClick = true;
        });
    }
}

void Tutorial_CollectableBubble::OnShow() { StartRoutine(StepCo()); }

Engine::Routine Tutorial_CollectableBubble::StepCo() {
    co_await CommonOpeningCo(true);
    std::vector<Engine::Vector3> targets;
    if (m_bubbleGame != nullptr && m_bubbleGame->m_boardManager != nullptr)
        if (Board* board = m_bubbleGame->m_board()) {
            const int32_t topRow = m_bubbleGame->m_boardManager->GetVisibleTopRow(false, 0);
            for (OnBoardBubble* bubble : board->GetKind(BubbleKind::Type::GemCollect))
                if (bubble != nullptr && bubble->pos().y < topRow)
                    targets.push_back(board->OffsetPointToWorldPosition(bubble->pos()));
        }
    // With no gem to show, the step finishes after a frame without opening the dialog or waiting
    // for Continue.
    if (targets.empty() || m_maskTransform == nullptr) {
        co_await Engine::NextFrame();
        ShowMask(false);
        m_isCompleted = true;
        co_return;
    }
    auto* shade = m_maskCanvas != nullptr ? m_maskCanvas->GetComponentInChildren<TutorialMaskShade>(true) : nullptr;
    m_holes.clear();
    m_holes.push_back(m_maskTransform);
    // The template's hole serves the first gem, so three gems need two copies. They are made
    // before any hole is scaled or tweened, and under the same parent, so they all start alike.
    for (size_t i = 1; i < targets.size(); ++i) {
        auto* copy = Engine::GameObject::Instantiate(*m_maskTransform->gameObject(), m_maskTransform->transform().parent());
        m_holes.push_back(copy->GetComponent<Engine::RectTransform>());
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        Engine::RectTransform* hole = m_holes[i];
        if (hole == nullptr) continue;
        // The shade already lists the first hole from the template, so just the copies are added;
        // adding index 0 would list it twice.
        if (shade != nullptr && i > 0) shade->m_holes.push_back(hole);
        hole->gameObject()->SetActive(true);
        hole->transform().setLocalScale({kHoleStartScale, kHoleStartScale, 1.0f});
        PlaceAtWorld(*hole, targets[i]);
        // OutBack overshoots full size a little before settling.
        Engine::Tweens::Scale(hole->transform(), {1.0f, 1.0f, 1.0f}, kGrowSeconds).SetEase(Engine::Ease::OutBack);
    }
    co_await Engine::NextFrame();
    if (m_dialogTransform != nullptr && m_bubbleGame != nullptr && m_bubbleGame->m_turret != nullptr) {
        const BubbleTurret* turret = m_bubbleGame->m_turret;
        const Engine::Vector3 ring =
            turret->m_ringEffect != nullptr ? turret->m_ringEffect->GetCenterPosition() : turret->transform().position();
        PlaceAtWorld(*m_dialogTransform, ring);
        // The rise is in canvas units, so it is added after the world position has been turned
        // into an anchored one. The dialog's pivot is on its lower edge, which therefore ends up
        // 100 units above the ring's centre.
        m_dialogTransform->setAnchoredPosition(m_dialogTransform->anchoredPosition() + Engine::Vector2{0.0f, kDialogRise});
        m_dialogTransform->transform().setLocalScale({kDialogStartScale, kDialogStartScale, 1.0f});
        SetActive(m_dialogTransform, true);
        Engine::Tweens::Scale(m_dialogTransform->transform(), {1.0f, 1.0f, 1.0f}, kGrowSeconds).SetEase(Engine::Ease::OutBack);
    }
    // Counting down with i-- > 0 keeps the unsigned index from wrapping: three holes give 2, 1, 0.
    // The holes grow together, so after the first wait the others cost little more than a frame
    // each.
    for (size_t i = m_holes.size(); i-- > 0;) {
        Engine::RectTransform* hole = m_holes[i];
        if (hole == nullptr) continue;
        co_await Engine::WaitWhile([hole] { return IsGrowing(*hole); });
        co_await Engine::NextFrame();
    }
    if (m_dialogTransform != nullptr) {
        Engine::RectTransform* dialog = m_dialogTransform;
        co_await Engine::WaitWhile([dialog] { return IsGrowing(*dialog); });
    }
    // Presses while the holes and the dialog grew do not count.
    m_continueIsClick = false;
    co_await Engine::NextFrame();
    co_await Engine::WaitUntil([this] { return m_continueIsClick; });
    ShowMask(false);
    m_isCompleted = true;
}

// The bubble explanation.

std::string Tutorial_BubbleExplain::IconAddress(const std::string& streamingPath, const std::string& iconName) {
    std::string address = streamingPath + kIconFolder + iconName + ".png";
    if (address.find("://") == std::string::npos) address = "file://" + address;
    return address;
}

void Tutorial_BubbleExplain::OnCloned(const Engine::CloneMap& map) {
    TutorialPanel::OnCloned(map);
    m_iconImage = map.Remap(m_iconImage);
    m_playButton = map.Remap(m_playButton);
    m_descLabel = map.Remap(m_descLabel);
}

void Tutorial_BubbleExplain::Start() {
    TutorialPanel::Start();
    if (m_playButton != nullptr) {
        Engine::Ref<Tutorial_BubbleExplain> self(this);
        // Play and OnCloseClick raise the same flag, so both ways out pass through the end of
        // StepCo, which closes the panel.
        m_playButton->onClick.Add([self] {
            if (Tutorial_BubbleExplain* step = self.get()) step->m_requestClose = true;
        });
    }
}

void Tutorial_BubbleExplain::OnShow() { StartRoutine(StepCo()); }

Engine::Routine Tutorial_BubbleExplain::StepCo() {
    // The pointer form of any_cast gives null for a datum of another type instead of throwing; the
    // name is then empty.
    const std::string* name = std::any_cast<std::string>(&m_data);
    const std::string iconName = name != nullptr ? *name : std::string();
    // The image has no picture yet, so it is made transparent. LoadIconCo fades it in; if loading
    // fails it stays invisible and the step goes on.
    if (m_iconImage != nullptr) m_iconImage->setColor({1.0f, 1.0f, 1.0f, 0.0f});
    co_await Engine::NextFrame();
    co_await LoadIconCo(iconName);
    co_await Engine::NextFrame();
    std::string text;
    // Without a translation for this icon the label keeps the default text from the template.
    if (m_descLabel != nullptr && TryTranslate("Tutorial_Explain_" + iconName, text)) m_descLabel->setText(text);
    // The flag is not reset first, so a click made while the icon was loading ends this wait at
    // once.
    co_await Engine::WaitUntil([this] { return m_requestClose; });
    m_isCompleted = true;
    // The frame between the flag and the close leaves time for the manager's poll to see the
    // completion while the panel is still open.
    co_await Engine::NextFrame();
    ClosePanel();
}

Engine::Routine Tutorial_BubbleExplain::LoadIconCo(std::string iconName) {
    // A local address is read straight from the disk; the streaming folder holds no other kind here.
    const std::string address = IconAddress(Engine::Paths::streamingAssetsPath(), iconName);
    constexpr std::string_view kFileScheme = "file://";
    std::string path = address.rfind(kFileScheme, 0) == 0 ? address.substr(kFileScheme.size()) : std::string();
    std::ifstream file(path, std::ios::binary);
    // A file that did not open yields no bytes, so a missing icon and an empty one take the same
    // path.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // SDL reads this memory in place without copying it, so bytes must outlive the decoding.
    SDL_Surface* decoded = bytes.empty() ? nullptr : Engine::LateLibraries::LoadImageRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), true);
    // The icon keeps a 16-bit colour texture without transparency.
    SDL_Surface* converted = decoded != nullptr ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGB565, 0) : nullptr;
    // The conversion made a surface of its own, so the decoded one can go whether or not the
    // conversion succeeded.
    if (decoded != nullptr) SDL_FreeSurface(decoded);
    if (converted == nullptr) {
        Engine::Log::Error("Tutorial icon cannot be read: " + address);
        co_return;
    }
    // The size is read before the surface is handed to the texture; converted is not touched after
    // that.
    const int width = converted->w, height = converted->h;
    std::shared_ptr<Engine::Texture> texture = Engine::Texture::FromSurface(converted, "BubbleTutorials/" + iconName);
    if (texture == nullptr || m_iconImage == nullptr) co_return;
    m_iconImage->setSprite(Engine::Sprite::Create(texture, {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, {0.5f, 0.5f}));
    // The fade is started but not awaited, so the description can appear while the icon is still
    // fading in.
    Engine::Tweens::Fade(*m_iconImage, 1.0f, kIconFadeSeconds);
}

}  // namespace Morvu::BubbleGameNS
