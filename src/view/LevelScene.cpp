#include "view/LevelScene.h"

#include "board/GameModeContext.h"
#include "core/BlackLoading.h"
#include "core/PlatformSupport.h"
#include "core/SafeArea.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "board/BubbleDef.h"
#include "board/BubbleView.h"
#include "view/Background.h"
#include "view/BubbleFactory.h"
#include "view/BubbleHud.h"
#include "view/EffectManager.h"
#include "view/NumberToastEffectManager.h"
#include "view/RescuedBirdManager.h"
#include "view/HintEffects.h"
#include "view/ColorBubbleView.h"
#include "view/ModifiedBubbleEffectManager.h"
#include "board/BoosterInfo.h"
#include "view/TopBarUI.h"

namespace Morvu::BubbleGameNS {

Engine::Vector2 LevelScene::GetReferenceResolution(float aspect) {
    const float tall = kDesignWidth / aspect;
    if (tall >= kDesignHeight) return {kDesignWidth, tall};
    return {aspect * kDesignHeight, kDesignHeight};
}

void LevelScene::InitialLayout(GameModeContext& context, BubbleGameModeType target) {
    const float width = static_cast<float>(Engine::Display::width());
    const float height = static_cast<float>(Engine::Display::height());
    if (width > 0.0f && height > 0.0f) {
        context.screenAspect = width / height;
        const Engine::Vector2 reference = GetReferenceResolution(context.screenAspect);
        context.refScreenWidth = reference.x;
        context.refScreenHeight = reference.y;
    }
    context.topPaddingRatio = SafeArea::GetTopPaddingRadio();
    const TopBarUI* topBar = m_hud != nullptr ? m_hud->m_topUI : nullptr;
    if (target == BubbleGameModeType::SaveAlice) {
        context.boosterBarRequiredRatio = 0.0f;
        context.bannerRequiredRatio = 0.0f;
        context.topRequiredRatio = topBar != nullptr ? topBar->m_rescueInfoBarMinRequiredHeight / context.refScreenHeight : 0.0f;
    } else if (target == BubbleGameModeType::Classic) {
        context.topRequiredRatio = topBar != nullptr ? topBar->GetClassicBarReferenceMinHeightRatio(context.refScreenHeight) : 0.0f;
        context.boosterBarRequiredRatio = kBoosterBarHeight / context.refScreenHeight;
        context.bannerRequiredRatio = height > 0.0f ? PlatformSupport::Instance().GetBannerHeight() / height : 0.0f;
    }
    ILevelScene::InitialLayout(context, target);
}

void LevelScene::SetupTopBar(const GameModeContext& context, const Engine::Bounds& worldBounds, float topBarHeightWorld,
                             float topPaddingWorld) {
    if (m_hud != nullptr && m_hud->m_topUI != nullptr)
        m_hud->m_topUI->SetupTopBar(&context, worldBounds, topBarHeightWorld, topPaddingWorld);
}

Engine::Bounds LevelScene::TopBarBounds() const { return m_hud != nullptr ? m_hud->GetTopbarBounds() : Engine::Bounds{}; }

void LevelScene::StartBlackFadeIn() {
    if (m_blackLoading != nullptr) m_blackLoading->StartFadeIn();
}

void LevelScene::StartBlackFadeOut() {
    if (m_blackLoading != nullptr) m_blackLoading->StartFadeOut();
}

bool LevelScene::IsBlackFading() const { return m_blackLoading != nullptr && m_blackLoading->IsFading(); }

void LevelScene::SetBlackLoadingActive(bool active) {
    if (m_blackLoading != nullptr) m_blackLoading->gameObject()->SetActive(active);
}

void LevelScene::SetBackgroundActive(bool active) {
    if (m_background != nullptr) m_background->SetActive(active);
}

void LevelScene::SetupBackgroundTheme(bool isHardLevel) {
    if (m_backgroundTheme != nullptr) m_backgroundTheme->SetupTheme(isHardLevel);
}

void LevelScene::SetupRescuedBirds() {
    if (m_rescuedBirdManager != nullptr) m_rescuedBirdManager->Setup();
}

void LevelScene::RemoveAllRescuedBirds() {
    if (m_rescuedBirdManager != nullptr) m_rescuedBirdManager->RemoveAll();
}

BubbleView* LevelScene::CreateBubbleView(const BubbleDef& def, Engine::Transform* parent) {
    BubbleFactory* factory = BubbleFactory::Instance();
    if (factory == nullptr) return ILevelScene::CreateBubbleView(def, parent);
    BubbleDef kind = def;
    BubbleView* view = factory->CreateBubbleViewFromPool(&kind, parent, false);
    if (view == nullptr) return nullptr;
    ConstructWithOwnDef(*view, def);
    return view;
}

void LevelScene::RecycleBubbleView(BubbleView* view) {
    if (BubbleFactory* factory = BubbleFactory::Instance())
        factory->RecycleBubble(view);
    else
        ILevelScene::RecycleBubbleView(view);
}

void LevelScene::ToastNumber(Engine::Vector3 worldPosition, int number) {
    if (m_effectManager != nullptr && m_effectManager->m_numberToastEffectManager != nullptr)
        m_effectManager->m_numberToastEffectManager->ToastNumber(worldPosition, number);
}

Engine::Button* LevelScene::SwapButton() const { return m_hud != nullptr ? m_hud->m_swapButton : nullptr; }

Engine::Button* LevelScene::CancelBoosterButton() const {
    return m_hud != nullptr ? m_hud->m_cancelBoosterButton : nullptr;
}

void LevelScene::ResetFiveBubblesLeftHint() {
    if (m_fiveBubblesLeftHint != nullptr) m_fiveBubblesLeftHint->ResetState();
}

void LevelScene::ShowFiveBubblesLeftHint() {
    if (m_fiveBubblesLeftHint != nullptr) m_fiveBubblesLeftHint->ShowHint();
}

void LevelScene::AddTrail(BubbleView* bubbleView) {
    if (m_trailController != nullptr) m_trailController->AddTrail(bubbleView);
}

void LevelScene::RemoveTrail(BubbleView* bubbleView) {
    if (m_trailController != nullptr) m_trailController->RemoveTrail(bubbleView);
}

bool LevelScene::IsColorBubbleView(const BubbleView* bubbleView) const {
    return dynamic_cast<const ColorBubbleView*>(bubbleView) != nullptr;
}

void LevelScene::ShowBoosterFullHint(const BoosterInfo& booster) {
    if (m_effectManager == nullptr) return;
    BoosterFullHintEffect* hint = nullptr;
    if (booster.boosterName == GameItemName::Name::Fireball) hint = m_effectManager->m_comboHintFullEffect;
    if (booster.boosterName == GameItemName::Name::Bomb) hint = m_effectManager->m_collectFullHintEffect;
    if (hint != nullptr) hint->Show();
}

void LevelScene::LayoutAlarm(Stage& stage) {
    if (m_alarm != nullptr) m_alarm->Layout(stage);
}

void LevelScene::ResetAlarm() {
    if (m_alarm != nullptr) m_alarm->ResetState();
}

}  // namespace Morvu::BubbleGameNS
