/*
 * Joins the level's logic to the objects of the game scene: the display, fades, background,
 * effects, sounds, panels and tutorials. Much of it forwards a call to a scene part if that part
 * exists and otherwise does nothing or returns a neutral answer, so a level can run with parts of
 * the scene absent. A few calls fall back to the base class instead. Panels come from the scene's
 * panel manager, are shown, and go back to the caller as handles or plain pointers. Reward effects
 * are created under the game's transform, started, and returned as shows that the caller polls
 * until they stop running.
 */
#include "view/LevelScene.h"

#include "play/BubbleGame.h"
#include "view/FireballEffect.h"
#include "view/RewardEffects.h"
#include "play/ILevelStartParts.h"
#include "board/Stage.h"
#include "engine/kernel/Object.h"

#include "core/ScenePanelManager.h"
#include "data/AudioManager.h"
#include "engine/render/Camera.h"
#include "board/BubbleGameContext.h"
#include "play/BubbleGame.h"
#include "play/RevivePanel.h"
#include "view/BubblePausePanel.h"
#include "view/OfferPanel.h"
#include "view/LevelPanelHandle.h"
#include "view/WinPanel.h"
#include "play/SaveAlicePanels.h"
#include "view/RandomBoosterPanel.h"
#include "view/TargetInfoPanel.h"
#include "view/TutorialManager.h"
#include "view/BubbleResource.h"
#include "core/PanelFactory.h"

#include "board/GameModeContext.h"
#include "core/BlackLoading.h"
#include "engine/ui/RectTransform.h"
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
#include "view/AddBubbleWithVideoButton.h"
#include "view/ColorBubbleView.h"
#include "view/ModifiedBubbleEffectManager.h"
#include "board/BoosterInfo.h"
#include "view/TopBarUI.h"
#include "view/UIScoreProgressBar.h"

namespace Morvu::BubbleGameNS {

// The layout can't simply be skipped when there is no display, so the base class does it in that
// case, unlike the display calls below.
void LevelScene::InitialLayout(GameModeContext& context, BubbleGameModeType target) {
    if (m_hud != nullptr)
        m_hud->InitialLayout(context, target);
    else
        ILevelScene::InitialLayout(context, target);
}

void LevelScene::SetupTopBar(const GameModeContext& context, const Engine::Bounds& worldBounds, float topBarHeightWorld,
                             float topPaddingWorld) {
    if (m_hud != nullptr) m_hud->SetupTopBar(context, worldBounds, topBarHeightWorld, topPaddingWorld);
}

void LevelScene::SetupUI() {
    if (m_hud != nullptr) m_hud->SetupUI();
}

void LevelScene::SetupSideWallUI() {
    if (m_hud != nullptr) m_hud->SetupSideWallUI();
}

void LevelScene::ResetHud() {
    if (m_hud != nullptr) m_hud->ResetState();
}

void LevelScene::TickHud(bool gameIsStarted, bool gameIsSetup) {
    if (m_hud != nullptr) m_hud->Tick(gameIsStarted, gameIsSetup);
}

// Either the top bar or its height marker may be absent even when the display exists, so a caller
// must be ready for null.
Engine::Transform* LevelScene::TopBarMaxHeightTransform() const {
    const TopBarUI* topBar = m_hud != nullptr ? m_hud->m_topUI : nullptr;
    return topBar != nullptr && topBar->m_maxHeightTransform != nullptr ? &topBar->m_maxHeightTransform->transform()
                                                                         : nullptr;
}

// This reaches only the display's pause button; ShowBottomUI and HideBottomUI go through the
// display's ShowUI and HideUI instead.
void LevelScene::SetBottomBarVisibility(bool visible) {
    if (m_hud != nullptr) m_hud->SetPauseButtonVisible(visible);
}

void LevelScene::SetTopBarAlphaWithAnimation(float alpha) {
    if (m_hud != nullptr) m_hud->SetTopBarAlphaWithAnimation(alpha);
}

void LevelScene::OnPlayerRoundComplete() {
    if (m_hud != nullptr) m_hud->OnPlayerRoundComplete();
}

void LevelScene::HideAddBubbleWithVideoButton() {
    if (m_hud != nullptr && m_hud->m_addBubbleWithVideoButton != nullptr) m_hud->m_addBubbleWithVideoButton->Hide(false);
}

void LevelScene::ShowBottomUI() {
    if (m_hud != nullptr) m_hud->ShowUI();
}

void LevelScene::HideBottomUI(bool animated) {
    if (m_hud != nullptr) m_hud->HideUI(animated);
}

// Without a display the answer is false, the same as for a bottom area that is showing.
bool LevelScene::IsBottomUIHide() const { return m_hud != nullptr && m_hud->IsBottomUIHide(); }

void LevelScene::SetScoreMilestone(const std::vector<int>& scores) {
    // The display may exist and still return no score bar, so the bar itself is tested and not
    // just the display.
    if (UIScoreProgressBar* bar = m_hud != nullptr ? m_hud->GetStarProgressBar() : nullptr) bar->SetScoreMilestone(scores);
}

// The game argument is left unnamed because the display's own SetupGameTarget takes none.
void LevelScene::SetupGameTarget(BubbleGame&) {
    if (m_hud != nullptr) m_hud->SetupGameTarget();
}

bool LevelScene::IsSupportBannerLayout() const { return m_hud != nullptr && m_hud->IsSupportBannerLayout(); }
// Without a display this is a default-constructed box, which a caller can't tell from a real one
// by the return value alone.
Engine::Bounds LevelScene::TopBarBounds() const { return m_hud != nullptr ? m_hud->GetTopbarBounds() : Engine::Bounds{}; }

void LevelScene::StartBlackFadeIn() {
    if (m_blackLoading != nullptr) m_blackLoading->StartFadeIn();
}

void LevelScene::StartBlackFadeOut() {
    if (m_blackLoading != nullptr) m_blackLoading->StartFadeOut();
}

// Without a black screen this is false, so code that waits for a fade to end doesn't wait forever.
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

// Takes a view from the factory's pool and then constructs it with its definition. The base class
// is used only when there is no factory; if the factory exists but yields no view, the result is
// null and no second source is tried.
BubbleView* LevelScene::CreateBubbleView(const BubbleDef& def, Engine::Transform* parent) {
    BubbleFactory* factory = BubbleFactory::Instance();
    if (factory == nullptr) return ILevelScene::CreateBubbleView(def, parent);
    // The factory takes a pointer to a definition it may change, so it gets a local copy and the
    // caller's const definition stays as it was. The copy dies with this call.
    BubbleDef kind = def;
    BubbleView* view = factory->CreateBubbleViewFromPool(&kind, parent, false);
    if (view == nullptr) return nullptr;
    // The view is constructed from the caller's definition, not from the local copy that was
    // passed to the factory.
    ConstructWithOwnDef(*view, def);
    return view;
}

// Makes the same choice as CreateBubbleView, so a pooled view returns to the factory and a
// base-class view to the base class, provided the factory's presence doesn't change in between.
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
    // The cast also succeeds for classes derived from ColorBubbleView, and a null view gives
    // false.
    return dynamic_cast<const ColorBubbleView*>(bubbleView) != nullptr;
}

// Fireball shows the combo hint and Bomb the collect hint. For any other booster the pointer stays
// null and nothing is shown.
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

void LevelScene::StartAlarmBlink() {
    if (m_alarm != nullptr) m_alarm->StartBlink();
}

void LevelScene::StopAlarmBlink() {
    if (m_alarm != nullptr) m_alarm->StopBlink();
}

// The win, the pause and leaving the level.

void LevelScene::FadeMusicTo(float volume) {
    // The audio manager is looked up on each call and may be null, in which case the fade is
    // skipped.
    if (AudioManager* audio = AudioManager::Instance()) audio->FadePlayListVolumeTo(volume);
}

void LevelScene::PlayWinSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayWin();
}

void LevelScene::PlayLoseSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayLose();
}

void LevelScene::RegisterPanelTemplates() {
    BubblePausePanel::RegisterTemplate();
    QuitGamePanel::RegisterTemplate();
    WinPanel::RegisterTemplate();
    RevivePanel::RegisterTemplate();
    DontGiveUpOfferPanel::RegisterTemplate();
    SpecialLevelOfferPanel::RegisterTemplate();
    SaveAlice_FailPanel::RegisterTemplate();
    SaveAlice_StopPanel::RegisterTemplate();
    SaveAlice_WinPanel::RegisterTemplate();
    // These two panels hand their build functions to the factory here, while the others register
    // through static functions of their own.
    PanelFactory::Register<TargetInfoPanel>(&TargetInfoPanel::BuildTemplate);
    PanelFactory::Register<RandomBoosterPanel>(&RandomBoosterPanel::BuildTemplate);
    TutorialManager::RegisterTemplates();
}

// Returns null when there is no panel manager or it gives no panel, so the caller must check
// before polling the completion code.
std::shared_ptr<ILevelPanel> LevelScene::OpenWinPanel(BubbleGame& bubbleGame, bool nextLevelIsMiniGame) {
    WinPanel* panel = m_scenePanelManager != nullptr ? m_scenePanelManager->GetOrCreatePanel<WinPanel>() : nullptr;
    if (panel == nullptr) return nullptr;
    panel->Show(&bubbleGame);
    // The mini-game mark is set after Show, on a panel that already has its game. Keep this order,
    // since whatever Show sets up would otherwise come after the mark.
    if (nextLevelIsMiniGame) panel->SetNextLevelIsMiniGame();
    return MakePanelHandle(panel);
}

namespace {

/// The panels of the loss and the offers are built the first time a level needs them.
template <typename T>
T* OpenLazily(ScenePanelManager* panels) {
    if (panels == nullptr) return nullptr;
    // The template is added only when the manager has none, so a second opening reuses the first
    // one's template instead of adding a duplicate.
    if (panels->GetPanelTemplate<T>() == nullptr) panels->AddPanelTemplate<T>();
    return panels->GetOrCreatePanel<T>();
}

}  // namespace

std::shared_ptr<IRevivePanel> LevelScene::OpenRevivePanel(BubbleGame& bubbleGame, int rewardLevel) {
    RevivePanel* panel = OpenLazily<RevivePanel>(m_scenePanelManager);
    if (panel == nullptr) return nullptr;
    panel->Show(&bubbleGame, rewardLevel);
    // The caller needs the wider IRevivePanel interface, so the panel class makes the handle
    // itself and MakePanelHandle isn't used.
    return RevivePanel::MakeHandle(panel);
}

std::shared_ptr<ILevelPanel> LevelScene::OpenDontGiveUpOfferPanel() {
    auto* panel = OpenLazily<DontGiveUpOfferPanel>(m_scenePanelManager);
    if (panel == nullptr) return nullptr;
    panel->OpenPanel();
    return MakePanelHandle(panel);
}

// Returns the panel itself, not a handle. A handle notices when its panel is gone, but this
// pointer doesn't, so it mustn't be used after the panel is destroyed. The caller doesn't own it.
IStartPanel* LevelScene::OpenSpecialLevelOfferPanel() {
    auto* panel = OpenLazily<SpecialLevelOfferPanel>(m_scenePanelManager);
    if (panel == nullptr) return nullptr;
    panel->OpenPanel();
    return panel;
}

// The pause panel is asked for directly, without the template check that OpenLazily makes for the
// loss and offer panels.
std::shared_ptr<ILevelPanel> LevelScene::OpenPausePanel(BubbleGame& bubbleGame) {
    BubblePausePanel* panel = m_scenePanelManager != nullptr ? m_scenePanelManager->GetOrCreatePanel<BubblePausePanel>() : nullptr;
    if (panel == nullptr) return nullptr;
    panel->Show(&bubbleGame);
    return MakePanelHandle(panel);
}

std::shared_ptr<ILevelPanel> LevelScene::OpenQuitGamePanel() {
    QuitGamePanel* panel = m_scenePanelManager != nullptr ? m_scenePanelManager->GetOrCreatePanel<QuitGamePanel>() : nullptr;
    if (panel == nullptr) return nullptr;
    // Quitting needs nothing from the game, so the panel is opened without one, where the pause
    // panel is shown with it.
    panel->OpenPanel();
    return MakePanelHandle(panel);
}

bool LevelScene::HasAnyPanel() const {
    return m_scenePanelManager != nullptr && m_scenePanelManager->HasAnyPanel();
}

// The panel is shown before it is returned, and null means that nothing was shown. As with the
// special offer, the pointer is plain and not owned by the caller.
ITargetInfoPanel* LevelScene::ShowTargetInfoPanel(BubbleGame& bubbleGame) {
    TargetInfoPanel* panel = m_scenePanelManager != nullptr ? m_scenePanelManager->GetOrCreatePanel<TargetInfoPanel>() : nullptr;
    if (panel != nullptr) panel->Show(&bubbleGame);
    return panel;
}

IStartPanel* LevelScene::OpenRandomBoosterPanel() {
    RandomBoosterPanel* panel =
        m_scenePanelManager != nullptr ? m_scenePanelManager->GetOrCreatePanel<RandomBoosterPanel>() : nullptr;
    if (panel != nullptr) panel->OpenPanel();
    return panel;
}

// The scene's registry wins over the shipped table, so the result is never null. It points into
// the registry or the table itself, not into a copy, and is valid only as long as its source
// lives.
const std::vector<BoosterInfo>* LevelScene::BoosterInfos() const {
    if (const BubbleResource* registry = BubbleResource::Instance()) return &registry->m_boosterInfo;
    return &BoosterInfoTable::Shipped();
}

// Without a tutorial manager the routine finishes without waiting, so a caller can await it in
// either case.
Engine::Routine LevelScene::ShowStartupTutorialCo(LevelName levelName) {
    if (m_tutorialManager != nullptr) co_await m_tutorialManager->ShowStartupTutorialCo(levelName);
}

bool LevelScene::IsTutorialRunning() const { return m_tutorialManager != nullptr && m_tutorialManager->m_isRunningTutorial; }

// Null has two causes: no tutorial manager, or a manager that holds no energy booster at the
// moment.
const BoosterInfo* LevelScene::TutorialEnergyBooster() const {
    return m_tutorialManager != nullptr ? m_tutorialManager->m_energyBoosterInfo : nullptr;
}

Engine::Routine LevelScene::ShowEnergyBoosterFullTutorialCo() {
    if (m_tutorialManager != nullptr) co_await m_tutorialManager->ShowEnergyBoosterFullTutorialCo();
}

Engine::Routine LevelScene::ShowEnergyBoosterShootTutorialCo() {
    if (m_tutorialManager != nullptr) co_await m_tutorialManager->ShowEnergyBoosterShootTutorialCo();
}

void LevelScene::ResetTutorials() {
    if (m_tutorialManager != nullptr) m_tutorialManager->ResetState();
}

// Counts the cameras that are both active and enabled. One gives true; none gives false, just as
// two or more do.
bool LevelScene::IsOnlyOneCameraEnabled() const {
    int enabled = 0;
    for (const Engine::Camera* camera : Engine::Camera::allCameras())
        if (camera != nullptr && camera->isActiveAndEnabled()) ++enabled;
    return enabled == 1;
}

void LevelScene::OnFireBallShot(BubbleView* bubbleView, Engine::Vector3 position, Engine::Vector2 dir) {
    // The effect works from the position and direction alone; the bubble's view isn't passed on.
    if (m_fireballEffect != nullptr) m_fireballEffect->PlayEffect(BubbleGame::Instance(), position, dir);
}

namespace {

/// A hand-out show while its effect exists and `running` holds for it.
template <typename Effect, typename Running>
class RewardShow : public IRewardShow {
public:
    RewardShow(Effect* effect, Running running) : m_effect(effect), m_running(std::move(running)) {}
    bool IsRunning() const override {
        const Effect* effect = m_effect.get();
        // The existence test comes first, so an effect that was destroyed midway counts as
        // finished and the condition never runs on a dead object.
        return effect != nullptr && m_running(*effect);
    }

private:
    // A Ref and not a raw pointer, because the caller may hold the show longer than the effect
    // lives.
    Engine::Ref<Effect> m_effect;
    Running m_running;
};

// Lets the compiler deduce the lambda's type, which has no name that could be written in
// RewardShow's argument list.
template <typename Effect, typename Running>
std::shared_ptr<IRewardShow> MakeShow(Effect* effect, Running running) {
    return std::make_shared<RewardShow<Effect, Running>>(effect, std::move(running));
}

// The main camera is used only when there is no stage. A stage whose camera is null gives null,
// with no second choice.
Engine::Camera* StageCamera(const BubbleGame& game) { return game.m_stage != nullptr ? game.m_stage->m_camera : Engine::Camera::main(); }

}  // namespace

// The effect is started before the show is made, so the caller never gets a show for an effect
// that hasn't been told to begin. Null means there is no game and nothing was started.
std::shared_ptr<IRewardShow> LevelScene::ShowRewardColorBubble(int bubbleCount) {
    BubbleGame* game = BubbleGame::Instance();
    if (game == nullptr) return nullptr;
    auto* effect = RewardColorBubbleEffect::Create(&game->transform(), StageCamera(*game), game->m_turret);
    effect->RewardBubble(bubbleCount);
    return MakeShow(effect, [](const RewardColorBubbleEffect& e) { return e.m_isRewarding; });
}

std::shared_ptr<IRewardShow> LevelScene::ShowRewardFireElf(int fireElfCount) {
    BubbleGame* game = BubbleGame::Instance();
    if (game == nullptr) return nullptr;
    auto* effect = RewardFireElfEffect::Create(&game->transform(), game->m_boardManager, m_effectManager);
    // This effect's Create takes no camera, so Setup supplies it and has to come before
    // StartReward.
    effect->Setup(StageCamera(*game));
    effect->StartReward(fireElfCount);
    return MakeShow(effect, [](const RewardFireElfEffect& e) { return e.IsPlaying(); });
}

std::shared_ptr<IRewardShow> LevelScene::ShowUnlockSuperShooter() {
    BubbleGame* game = BubbleGame::Instance();
    if (game == nullptr) return nullptr;
    auto* effect = RewardSuperShooterEffect::Create(&game->transform(), StageCamera(*game), game->m_turret);
    effect->UnlockSlot();
    // The caller waits on the unlocking flag here, not on a rewarding flag as for the bubble and
    // booster effects.
    return MakeShow(effect, [](const RewardSuperShooterEffect& e) { return e.m_isUnlocking; });
}

std::shared_ptr<IRewardShow> LevelScene::ShowRewardBooster(const std::vector<BubbleDef>& boosterList) {
    BubbleGame* game = BubbleGame::Instance();
    if (game == nullptr) return nullptr;
    auto* effect = RewardBoosterEffect::Create(&game->transform(), StageCamera(*game), game->m_boosterManager);
    std::vector<BubbleDef> list;
    // The caller's list is const and stays untouched: the effect gets its own clones, in the same
    // order and with duplicates kept. Three boosters give three clones, and an empty list is
    // passed on empty.
    for (const BubbleDef& def : boosterList) list.push_back(def.Clone());
    effect->RewardBubble(std::move(list));
    return MakeShow(effect, [](const RewardBoosterEffect& e) { return e.m_isRewarding; });
}

}  // namespace Morvu::BubbleGameNS
