/*
 * Plays a granted booster's icon growing in the panel, flying into its slot and leaving the slot
 * checked. Build makes the dimming layer and the icon, Start hides both, and StartReward raises
 * the playing flag and hands the work to the RewardCo coroutine. RewardCo swaps the panel's
 * background for the dimming layer, takes sprite and size from the slot's icon, and swaps back
 * during the flight. Because it runs over several frames, it holds references and fetches the
 * objects again after a wait.
 */
#include "shell/RewardBoosterToPlayerEffect.h"

#include "core/PopupTemplate.h"
#include "engine/kernel/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "shell/PreWarBoosterItemView.h"

namespace Morvu {

void RewardBoosterToPlayerEffect::Start() {
    if (Engine::Image* icon = m_iconImage.get()) icon->setEnabled(false);
    if (Engine::CanvasGroup* dim = m_backgroundCanvas.get()) dim->gameObject()->SetActive(false);
}

void RewardBoosterToPlayerEffect::StartReward(Engine::CanvasGroup* panelBackground, PreWarBoosterItemView* targetView) {
    // Raised before the routine starts, so a caller that polls m_isPlaying right after this call
    // already sees the effect as running.
    m_playing = true;
    StartRoutine(RewardCo(Engine::Ref<Engine::CanvasGroup>(panelBackground), Engine::Ref<PreWarBoosterItemView>(targetView)));
}

Engine::Routine RewardBoosterToPlayerEffect::RewardCo(Engine::Ref<Engine::CanvasGroup> panelBackground,
                                                      Engine::Ref<PreWarBoosterItemView> target) {
    // 1.
    co_await Engine::NextFrame();
    // 2.
    if (Engine::CanvasGroup* background = panelBackground.get()) background->setAlpha(0.0f);
    Engine::CanvasGroup* dim = m_backgroundCanvas.get();
    if (dim) {
        dim->gameObject()->SetActive(true);
        dim->setAlpha(1.0f);
    }
    Engine::Image* icon = m_iconImage.get();
    PreWarBoosterItemView* slot = target.get();
    if (!icon || !slot) {
        m_playing = false;
        co_return;
    }
    // The target is expressed in this effect's own space because the icon is its direct child and
    // LocalMove works in the parent's space. The icon keeps its own z, so the flight stays in its
    // plane.
    Engine::Vector3 to = transform().InverseTransformPoint(slot->transform().position());
    to.z = icon->transform().localPosition().z;
    auto* iconRect = icon->GetComponent<Engine::RectTransform>();
    if (Engine::Image* slotIcon = slot->m_icon.get()) {
        icon->setSprite(slotIcon->sprite());
        if (auto* slotRect = slotIcon->GetComponent<Engine::RectTransform>(); slotRect && iconRect)
            iconRect->setSizeDelta(slotRect->sizeDelta());
    }
    if (iconRect) iconRect->setAnchoredPosition({0.0f, kStartY});
    icon->transform().setLocalScale({kStartScale, kStartScale, kStartScale});
    icon->setEnabled(true);
    // Growing takes 0.4 s and the hold 0.5 s, so the icon rests at full size for about 0.1 s
    // before it flies.
    Engine::Tweens::Scale(icon->transform(), kGrownScale, kGrowSeconds);
    co_await Engine::WaitForSeconds(kHoldSeconds);
    // 3.
    if ((icon = m_iconImage.get()) == nullptr) co_return;
    Engine::Tweens::LocalMove(icon->transform(), to, kFlySeconds);
    Engine::Tweens::Scale(icon->transform(), 1.0f, kFlySeconds);
    if (Engine::CanvasGroup* background = panelBackground.get()) Engine::Tweens::Fade(*background, 1.0f, kFlySeconds);
    if ((dim = m_backgroundCanvas.get()) != nullptr) Engine::Tweens::Fade(*dim, 0.0f, kFlySeconds);
    // 4.
    Engine::Transform* iconTransform = &icon->transform();
    // Move and scale both run on this transform, so the wait lasts until neither is left.
    co_await Engine::WaitWhile([iconTransform] { return Engine::Tweens::IsTweening(iconTransform); });
    // The slot is granted before the playing flag drops, so whoever waits for the flag finds the
    // slot already checked.
    if (PreWarBoosterItemView* granted = target.get()) granted->SetPermanentChecked();
    if (Engine::Image* flying = m_iconImage.get()) flying->setEnabled(false);
    m_playing = false;
    if ((dim = m_backgroundCanvas.get()) != nullptr) dim->gameObject()->SetActive(false);
}

void RewardBoosterToPlayerEffect::OnCloned(const Engine::CloneMap& map) {
    m_iconImage = map.Remap(m_iconImage);
    m_backgroundCanvas = map.Remap(m_backgroundCanvas);
}

RewardBoosterToPlayerEffect* RewardBoosterToPlayerEffect::Build(Engine::Transform* parent) {
    using Engine::RectPlacement;
    using Engine::UIBuilder;
    Engine::RectTransform* root = UIBuilder::CreateRect("RewardBoosterToPlayerEffect", parent, RectPlacement::Fill());
    auto* effect = root->gameObject()->AddComponent<RewardBoosterToPlayerEffect>();
    Engine::Image* dim = UIBuilder::CreateImage("Dim", &root->transform(), RectPlacement::Fill(), PopupTemplate::kBackdropColor);
    // Neither the dimming layer nor the icon takes raycasts, so the effect does not catch clicks
    // meant for the panel.
    dim->setRaycastTarget(false);
    effect->m_backgroundCanvas = dim->gameObject()->AddComponent<Engine::CanvasGroup>();
    // The icon is a sibling of the dimming layer, not its child, so fading that layer's canvas
    // group leaves the icon opaque. The 150 by 150 size is a placeholder until RewardCo copies the
    // slot icon's size.
    Engine::Image* icon = UIBuilder::CreateImage("Icon", &root->transform(),
                                                 RectPlacement::Centered({0.0f, kStartY}, {150.0f, 150.0f}),
                                                 Engine::Color::White());
    icon->setRaycastTarget(false);
    effect->m_iconImage = icon;
    return effect;
}

}  // namespace Morvu
