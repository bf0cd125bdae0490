/*
 * Fits the screen controls around the board and turns presses into calls on the level controller.
 * InitialLayout writes the ratios into the context and gives the root canvases their reference
 * resolution; SetupUI and SetupSideWallUI then measure those canvases, so they depend on it having
 * run. The controller is looked up through game(), and missing parts are mostly skipped, so a
 * partly built display still works. Two flags drive the bottom controls: m_isBottomUIShow flips as
 * soon as a slide is asked for, m_bottomUIIsAnimating drops when it has settled. A listener id of
 * 0 means not registered.
 */
#include "view/BubbleHud.h"

#include <cmath>

#include "board/Board.h"
#include "board/GameModeContext.h"
#include "board/Stage.h"
#include "core/BackKeyBehaviour.h"
#include "core/GameUtility.h"
#include "core/PlatformSupport.h"
#include "core/SafeArea.h"
#include "data/AdRemoveHelper.h"
#include "data/MorvuAnalytics.h"
#include "data/RewardVideoHelper.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "play/BubbleGame.h"
#include "play/BubbleGameTarget.h"
#include "play/BubbleTurret.h"
#include "play/SaveAliceManager.h"
#include "view/AddBubbleWithVideoButton.h"
#include "view/HudSpace.h"
#include "view/TopBarUI.h"

namespace Morvu::BubbleGameNS {

Engine::Vector2 BubbleHud::GetReferenceResolution(float aspect) {
    // An aspect of zero or less would divide by zero below or give a negative size, so the plain
    // design size is returned.
    if (aspect <= 0.0f) return {kDesignWidth, kDesignHeight};
    const float tall = kDesignWidth / aspect;
    // Fits the design to the screen by growing one side, never shrinking either. Aspect 0.5 gives
    // tall = 2160, so (1080, 2160); aspect 0.75 gives tall = 1440, below 1920, so the width grows
    // instead to (1440, 1920). At 0.5625 both branches agree on (1080, 1920).
    if (tall >= kDesignHeight) return {kDesignWidth, tall};
    return {aspect * kDesignHeight, kDesignHeight};
}

Engine::Vector2 BubbleHud::GetReferenceResolution() {
    const int width = Engine::Display::width();
    const int height = Engine::Display::height();
    if (width <= 0 || height <= 0) return {kDesignWidth, kDesignHeight};
    return GetReferenceResolution(static_cast<float>(width) / static_cast<float>(height));
}

// The assigned controller wins over the singleton. The fallback is evaluated on each call, so the
// display also works when no instance existed yet in Awake. The result can still be null, and
// callers check it.
BubbleGame* BubbleHud::game() const { return m_bubbleGame != nullptr ? m_bubbleGame : BubbleGame::Instance(); }

void BubbleHud::Awake() {
    if (m_bubbleGame == nullptr) m_bubbleGame = BubbleGame::Instance();
    // Button listeners last from Awake to OnDestroy, while the scene and back key listeners follow
    // OnEnable and OnDisable. The ids are kept because removal needs them.
    if (m_pauseButton != nullptr) m_pauseListener = m_pauseButton->onClick.Add([this] { OnPauseButtonClick(); });
    if (m_addBubbleWithVideoButton != nullptr && m_addBubbleWithVideoButton->m_button != nullptr)
        m_videoListener = m_addBubbleWithVideoButton->m_button->onClick.Add([this] { OnAddBubbleWithVideoButtonClick(); });
    m_isBottomUIShow = true;
}

void BubbleHud::OnDestroy() {
    // A button can be gone before this component during teardown while its pointer is still set,
    // so IsAlive is asked as well as null.
    if (m_pauseButton != nullptr && m_pauseButton->IsAlive()) m_pauseButton->onClick.Remove(m_pauseListener);
    if (m_addBubbleWithVideoButton != nullptr && m_addBubbleWithVideoButton->IsAlive() &&
        m_addBubbleWithVideoButton->m_button != nullptr && m_addBubbleWithVideoButton->m_button->IsAlive())
        m_addBubbleWithVideoButton->m_button->onClick.Remove(m_videoListener);
    m_pauseListener = m_videoListener = 0;
}

void BubbleHud::OnEnable() {
    // The zero check keeps a second enable from registering the same handler twice, which would
    // run it twice per event.
    if (m_sceneStartListener == 0)
        m_sceneStartListener = BubbleGame::s_onSceneStartEvent.Add([this] { SetCanvasesEnabled(true); });
    if (m_sceneStopListener == 0)
        m_sceneStopListener = BubbleGame::s_onSceneStopEvent.Add([this] { SetCanvasesEnabled(false); });
    if (m_backKeyListener == 0)
        m_backKeyListener = BackKeyBehaviour::s_onBackKeyClickEvent2.Add([this] { OnBackKeyClick(); });
}

void BubbleHud::OnDisable() {
    BubbleGame::s_onSceneStartEvent.Remove(m_sceneStartListener);
    BubbleGame::s_onSceneStopEvent.Remove(m_sceneStopListener);
    BackKeyBehaviour::s_onBackKeyClickEvent2.Remove(m_backKeyListener);
    // Without this reset the zero checks in OnEnable would skip registration, and a display
    // enabled again would ignore the scene events and the back key.
    m_sceneStartListener = m_sceneStopListener = m_backKeyListener = 0;
}

// A copied component starts with pointers into the hierarchy it was copied from. Each is exchanged
// for its counterpart in the copy, or the copy would move and hide the original's controls. A new
// pointer field to a child object needs a line here too. m_bubbleGame is left as it is.
void BubbleHud::OnCloned(const Engine::CloneMap& map) {
    m_topUI = map.Remap(m_topUI);
    m_swapButton = map.Remap(m_swapButton);
    m_pauseButton = map.Remap(m_pauseButton);
    m_cancelBoosterButton = map.Remap(m_cancelBoosterButton);
    m_leftBarRectTransform = map.Remap(m_leftBarRectTransform);
    m_rightBarRectTransform = map.Remap(m_rightBarRectTransform);
    m_bottomBarCtrlRectTransform = map.Remap(m_bottomBarCtrlRectTransform);
    m_UITransform = map.Remap(m_UITransform);
    m_bottomUIRectTransform = map.Remap(m_bottomUIRectTransform);
    m_bannerTransform = map.Remap(m_bannerTransform);
    m_bottomBarTransform = map.Remap(m_bottomBarTransform);
    m_sideWallUITransform = map.Remap(m_sideWallUITransform);
    m_uiCanvas = map.Remap(m_uiCanvas);
    m_addBubbleWithVideoButton = map.Remap(m_addBubbleWithVideoButton);
    // The copied ids belong to the source's registrations. Kept, they would make OnEnable skip
    // registering the copy and make OnDisable remove with ids that are not its own. For the same
    // reason this must happen before the copy registers anything itself.
    m_pauseListener = m_videoListener = m_sceneStartListener = m_sceneStopListener = m_backKeyListener = 0;
}

Engine::Canvas* BubbleHud::SideWallCanvas() const {
    return m_sideWallUITransform != nullptr ? GameUtility::GetCanvas(m_sideWallUITransform->transform()) : nullptr;
}

// Switches canvases and leaves the game objects' active states alone, so a hidden swap button or
// banner is still hidden when the scene starts again.
void BubbleHud::SetCanvasesEnabled(bool enabled) {
    if (m_uiCanvas != nullptr) m_uiCanvas->setEnabled(enabled);
    if (Engine::Canvas* sideWall = SideWallCanvas()) sideWall->setEnabled(enabled);
    if (m_topUI != nullptr && m_topUI->m_canvas != nullptr) m_topUI->m_canvas->setEnabled(enabled);
}

void BubbleHud::SetReferenceResolution(Engine::Vector2 resolution) {
    // The list may hold nulls or name one canvas twice; nulls are skipped and setting the same
    // value again changes nothing. Nested canvases are passed over because scaling is governed by
    // their root.
    for (Engine::Canvas* canvas : {m_uiCanvas, SideWallCanvas(), m_topUI != nullptr ? m_topUI->m_canvas : nullptr})
        if (canvas != nullptr && canvas->isRootCanvas()) canvas->setReferenceResolution(resolution);
}

// Layout.

void BubbleHud::InitialLayout(GameModeContext& context, BubbleGameModeType target) {
    const int width = Engine::Display::width();
    const int height = Engine::Display::height();
    const Engine::Vector2 reference = GetReferenceResolution();
    // The reference height must be stored before the mode branches, which divide by it to get
    // their ratios.
    context.refScreenWidth = reference.x;
    context.refScreenHeight = reference.y;
    // With no display size yet, the context keeps its earlier aspect instead of receiving a
    // division by zero.
    if (width > 0 && height > 0) context.screenAspect = static_cast<float>(width) / static_cast<float>(height);
    context.topPaddingRatio = SafeArea::GetTopPaddingRadio();
    SetReferenceResolution(reference);
    // A mode that is neither of the two handled here keeps the ratios already in the context; only
    // the mode fields at the end change.
    if (target == BubbleGameModeType::SaveAlice) {
        // The rescue mode brings its information bar and its pause button with its manager.
        context.boosterBarRequiredRatio = 0.0f;
        context.bannerRequiredRatio = 0.0f;
        BubbleGame* level = game();
        SaveAliceManager* rescue = level != nullptr ? level->m_saveAliceManager : nullptr;
        if (m_topUI != nullptr) m_topUI->m_rescueInfoBar = rescue != nullptr ? rescue->m_infoBar : nullptr;
        if (rescue != nullptr && rescue->m_pauseButton != nullptr) {
            // Clearing first keeps repeated layouts from stacking handlers, which would open the
            // panel several times per click. It also drops listeners added by others, so anything
            // else interested in this button has to register after this call.
            rescue->m_pauseButton->onClick.Clear();
            rescue->m_pauseButton->onClick.Add([this] { OnPauseButtonClick(); });
        }
        // The bar's height is in reference units, so it is divided by the reference height: 240
        // units on a height of 1920 give 0.125.
        const float infoBar = m_topUI != nullptr ? m_topUI->RescueInfoBarMinRequiredHeight() : 0.0f;
        context.topRequiredRatio = infoBar / context.refScreenHeight;
    } else if (target == BubbleGameModeType::Classic) {
        // The rescue manager and its bar go with the rescue mode.
        if (m_topUI != nullptr && m_topUI->m_rescueInfoBar != nullptr) {
            // The current bar is reset only if it is the rescue bar; otherwise it would keep
            // pointing at a bar that leaves with its manager. Another current bar stays in use.
            if (m_topUI->m_curStyledTopBar == m_topUI->m_rescueInfoBar) m_topUI->m_curStyledTopBar = nullptr;
            m_topUI->m_rescueInfoBar = nullptr;
        }
        context.topRequiredRatio =
            m_topUI != nullptr ? m_topUI->GetClassicBarReferenceMinHeightRatio(context.refScreenHeight) : 0.0f;
        // 200 reference units are about 0.104 of a height of 1920, and about 0.093 of 2160.
        context.boosterBarRequiredRatio = kBoosterBarHeight / context.refScreenHeight;
        // The banner height comes in screen pixels, so it is divided by the display height and not
        // by the reference height.
        context.bannerRequiredRatio =
            height > 0 ? PlatformSupport::Instance().GetBannerHeight() / static_cast<float>(height) : 0.0f;
    }
    // The old mode must be saved before it is overwritten. Laying out the same mode twice leaves
    // both fields equal.
    context.prevGameModeType = context.currentGameModeType;
    context.currentGameModeType = target;
}

void BubbleHud::SetupUI() {
    BubbleGame* level = game();
    if (m_UITransform == nullptr || m_bottomUIRectTransform == nullptr) return;
    HudSpace::Sync(m_UITransform->transform());
    const float H = m_UITransform->rect().height;
    const int screenHeight = Engine::Display::height();

    // The bottom area ends at the turret's lower edge.
    if (level != nullptr && level->m_turret != nullptr) {
        const Engine::Bounds turret = level->m_turret->GetBoundsInWorld();
        const float turretBottom = turret.center.y - turret.extents.y;
        // The local y counts from the pivot, so H * p is added to get the height above the bottom
        // edge. With H = 1920, pivot 0.5 and yLocal = -500 that is 460, and the top offset becomes
        // -(1920 - 460) = -1460, leaving an area 460 high.
        const float yLocal = HudSpace::WorldToLocal({turret.center.x, turretBottom, 0.0f}, *m_UITransform).y;
        const float p = m_UITransform->pivot().y;
        // Stretched anchors make both offsets count from the parent's edges. The computation takes
        // the parent to be as high as m_UITransform.
        m_bottomUIRectTransform->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        m_bottomUIRectTransform->setOffsetMin({0.0f, 0.0f});
        m_bottomUIRectTransform->setOffsetMax({m_bottomUIRectTransform->offsetMax().x, -(H - (yLocal + H * p))});
    }

    const float bannerPixels = PlatformSupport::Instance().GetBannerHeight();
    // Converts pixels to canvas units: a 160 pixel banner on a 2560 pixel screen with H = 1920 is
    // 120 units high.
    const float h = screenHeight > 0 ? H * bannerPixels / static_cast<float>(screenHeight) : 0.0f;
    if (m_bannerTransform != nullptr) m_bannerTransform->setSizeDelta({m_bannerTransform->sizeDelta().x, h});
    // Shared by both exits without a banner. It also undoes an earlier layout, bringing the bottom
    // bar back from banner height to its resting height.
    auto noBanner = [this] {
        if (m_bannerTransform != nullptr) m_bannerTransform->gameObject()->SetActive(false);
        if (m_bottomBarTransform != nullptr) m_bottomBarTransform->setAnchoredPosition({0.0f, kBottomBarRestY});
    };
    if (h <= 0.0f || AdRemoveHelper::s_isAdRemoved) {
        noBanner();
        return;
    }
    // The bar has to be raised before its bounds are measured, since the test below asks where its
    // top edge lands with the banner in place. If that fails, noBanner lowers it again.
    if (m_bottomBarTransform != nullptr) m_bottomBarTransform->setAnchoredPosition({0.0f, h});
    // A banner that would push the bottom bar over the turret's lower edge is left out.
    bool fits = true;
    if (level != nullptr && level->m_turret != nullptr && m_bottomBarTransform != nullptr) {
        const Engine::Bounds turret = level->m_turret->GetBoundsInWorld();
        const Engine::Bounds bar = HudSpace::WorldBounds(*m_bottomBarTransform);
        // Compares the bar's top with the turret's bottom in world space; touching edges still
        // fit. Without a turret or a bar there is nothing to compare and the banner is kept.
        fits = bar.center.y + bar.extents.y <= turret.center.y - turret.extents.y;
    }
    if (!fits) {
        noBanner();
        return;
    }
    if (m_bannerTransform != nullptr) m_bannerTransform->gameObject()->SetActive(true);
}

void BubbleHud::SetupSideWallUI() {
    if (m_sideWallUITransform == nullptr) return;
    BubbleGame* level = game();
    const Stage* stage = level != nullptr ? level->m_stage : nullptr;
    const Board* board = level != nullptr ? level->m_board() : nullptr;
    if (stage == nullptr || board == nullptr) {
        m_sideWallUITransform->gameObject()->SetActive(false);
        return;
    }
    // Extents are half sizes, hence the doubling.
    const float boardWidth = 2.0f * stage->m_boardWorldBounds.extents.x;
    const float worldWidth = 2.0f * stage->m_worldBounds.extents.x;
    // The tolerance scales with the cells: at a cell size of 0.5 it is 0.05, so a board 5.0 wide
    // in a world 5.04 wide shows no frame, while a world 5.2 wide does.
    if (std::fabs(boardWidth - worldWidth) <= kSideWallTolerance * board->m_cellSize) {
        m_sideWallUITransform->gameObject()->SetActive(false);
        return;
    }
    const float barHeight = m_bottomBarTransform != nullptr ? m_bottomBarTransform->rect().height : 0.0f;
    // Lifts the frame's lower edge above the bottom bar. This precedes the width step, which reads
    // the vertical size delta back and so keeps the new edge.
    m_sideWallUITransform->setOffsetMin({m_sideWallUITransform->offsetMin().x, barHeight});
    // Turns the board's world width into canvas units: 10.8 at 0.01 per unit is 1080. A scale of
    // zero would divide by zero, so the world width is then used unconverted.
    const float units = HudSpace::WorldPerCanvasUnit(m_sideWallUITransform->transform());
    const float width = units > 0.0f ? boardWidth / units : boardWidth;
    // A size delta is the size minus the span between the anchors. For a width of 1080 in a parent
    // 1200 wide, anchors 0 and 1 need -120, while coinciding anchors need 1080. Without a parent
    // the span counts as zero.
    const Engine::Vector2 anchorMin = m_sideWallUITransform->anchorMin();
    const Engine::Vector2 anchorMax = m_sideWallUITransform->anchorMax();
    const Engine::Rect parent = m_sideWallUITransform->parentRect() != nullptr ? m_sideWallUITransform->parentRect()->rect()
                                                                                : Engine::Rect{};
    // The horizontal size, whatever the horizontal anchors.
    m_sideWallUITransform->setSizeDelta(
        {width - (anchorMax.x - anchorMin.x) * parent.width, m_sideWallUITransform->sizeDelta().y});
    m_sideWallUITransform->gameObject()->SetActive(true);
}

void BubbleHud::SetupTopBar(const GameModeContext& context, const Engine::Bounds& worldBounds, float topBarHeightWorld,
                            float topPadding) {
    if (m_topUI != nullptr) m_topUI->SetupTopBar(&context, worldBounds, topBarHeightWorld, topPadding);
}

void BubbleHud::SetupGameTarget() {
    if (m_topUI != nullptr) m_topUI->SetupTarget();
}

// The bottom controls' slides.

void BubbleHud::HideUI(bool withAnimation) {
    // The flag already tells the requested state, so a repeated call during the slide does not
    // restart it, while ShowUI can still reverse it.
    if (!m_isBottomUIShow) return;
    // A show routine left waiting would switch the swap button back on after the controls were
    // hidden.
    if (m_showRoutine) StopRoutine(m_showRoutine);
    m_showRoutine = {};
    // Set before the routine starts, because HideCo without animation clears this flag without
    // waiting; set afterwards, it could stay true.
    m_bottomUIIsAnimating = true;
    m_isBottomUIShow = false;
    m_hideRoutine = StartRoutine(HideCo(withAnimation));
}

void BubbleHud::ShowUI() {
    if (m_isBottomUIShow) return;
    // Left running, the hide routine would clear m_bottomUIIsAnimating in the middle of the show
    // slide.
    if (m_hideRoutine) StopRoutine(m_hideRoutine);
    m_hideRoutine = {};
    m_bottomUIIsAnimating = true;
    m_isBottomUIShow = true;
    m_showRoutine = StartRoutine(ShowCo());
}

namespace {
void KillSlides(std::initializer_list<Engine::RectTransform*> rects) {
    for (Engine::RectTransform* rect : rects)
        if (rect != nullptr) Engine::Tweens::Kill(rect);
}
void PutX(Engine::RectTransform* rect, float x) {
    if (rect != nullptr) rect->setAnchoredPosition({x, rect->anchoredPosition().y});
}
void SlideTo(Engine::RectTransform* rect, Engine::Vector2 to, float duration, const Engine::Object& link) {
    if (rect != nullptr) Engine::Tweens::AnchorPos(*rect, to, duration).SetLink(link);
}
}  // namespace

Engine::Routine BubbleHud::HideCo(bool withAnimation) {
    if (m_swapButton != nullptr) m_swapButton->gameObject()->SetActive(false);
    // Slides still running would overwrite the positions set next.
    KillSlides({m_leftBarRectTransform, m_rightBarRectTransform, m_bottomBarCtrlRectTransform});
    if (!withAnimation) {
        PutX(m_leftBarRectTransform, -kSideBarSlide);
        PutX(m_rightBarRectTransform, kSideBarSlide);
        if (m_bottomBarCtrlRectTransform != nullptr) m_bottomBarCtrlRectTransform->setAnchoredPosition({0.0f, kBottomBarDrop});
        m_bottomUIIsAnimating = false;
        co_return;
    }
    // The side bars start from their shown place even if a show slide was cut short. The bottom
    // bar slides on from wherever it stands.
    PutX(m_leftBarRectTransform, 0.0f);
    PutX(m_rightBarRectTransform, 0.0f);
    if (m_leftBarRectTransform != nullptr)
        SlideTo(m_leftBarRectTransform, {-kSideBarSlide, m_leftBarRectTransform->anchoredPosition().y}, kSlideDuration, *this);
    if (m_rightBarRectTransform != nullptr)
        SlideTo(m_rightBarRectTransform, {kSideBarSlide, m_rightBarRectTransform->anchoredPosition().y}, kSlideDuration, *this);
    SlideTo(m_bottomBarCtrlRectTransform, {0.0f, kBottomBarDrop}, kSlideDuration, *this);
    // Waits 0.3 s for slides of 0.25 s, so they are finished before the flag says so.
    co_await Engine::WaitForSeconds(kSlideSettle);
    m_bottomUIIsAnimating = false;
}

Engine::Routine BubbleHud::ShowCo() {
    KillSlides({m_leftBarRectTransform, m_rightBarRectTransform, m_bottomBarCtrlRectTransform});
    PutX(m_leftBarRectTransform, -kSideBarSlide);
    PutX(m_rightBarRectTransform, kSideBarSlide);
    if (m_leftBarRectTransform != nullptr)
        SlideTo(m_leftBarRectTransform, {0.0f, m_leftBarRectTransform->anchoredPosition().y}, kSlideDuration, *this);
    if (m_rightBarRectTransform != nullptr)
        SlideTo(m_rightBarRectTransform, {0.0f, m_rightBarRectTransform->anchoredPosition().y}, kSlideDuration, *this);
    SlideTo(m_bottomBarCtrlRectTransform, {0.0f, 0.0f}, kSlideDuration, *this);
    co_await Engine::WaitForSeconds(kSlideSettle);
    // The swap button returns only after the slide, although HideCo removes it at the very start.
    if (m_swapButton != nullptr) m_swapButton->gameObject()->SetActive(true);
    m_bottomUIIsAnimating = false;
}

// Reads the swap button and not m_isBottomUIShow, so it stays true until a show slide has settled.
// Without a swap button it is false.
bool BubbleHud::IsBottomUIHide() const { return m_swapButton != nullptr && !m_swapButton->gameObject()->activeSelf(); }

bool BubbleHud::IsSupportBannerLayout() const {
    return m_bannerTransform != nullptr && m_bannerTransform->gameObject()->activeInHierarchy();
}

void BubbleHud::SetPauseButtonVisible(bool visible) {
    if (m_pauseButton != nullptr) m_pauseButton->gameObject()->SetActive(visible);
}

// Per level.

void BubbleHud::ResetState() {
    if (m_topUI != nullptr) m_topUI->ResetState();
    if (m_cancelBoosterButton != nullptr) m_cancelBoosterButton->gameObject()->SetActive(false);
    if (m_addBubbleWithVideoButton != nullptr) m_addBubbleWithVideoButton->Hide(true);
    // Allows the next level its own offer. The flag records that an offer was made, so hiding the
    // button after a late click does not clear it.
    m_addBubbleWithVideoButtonIsShow = false;
}

void BubbleHud::OnPlayerRoundComplete() {
    if (m_addBubbleWithVideoButtonIsShow || m_addBubbleWithVideoButton == nullptr) return;
    BubbleGame* level = game();
    if (level == nullptr || level->m_turret == nullptr) return;
    // Extra shots help only a level still being played: not once its goal is met, nor once its shots are gone
    // (the lose flow has its own offers then).
    if (level->m_gameTarget != nullptr && level->m_gameTarget->m_isTargetCompleted) return;
    if (level->m_gameContext->gameIsCompleted) return;
    const int shots = level->m_turret->GetBubbleCount();
    // One to three shots qualify: at four it is too early, at zero too late.
    if (shots <= 0 || shots > kVideoOfferShots) return;
    // With no video ready the flag stays clear, so the next round tries again.
    if (!RewardVideoHelper::HasRewardVideo(kVideoOfferPlacement)) return;
    MorvuAnalytics::Instance().DisplayAdd3BubbleInGame();
    m_addBubbleWithVideoButtonIsShow = true;
    m_addBubbleWithVideoButton->Show();
}

void BubbleHud::SetTopBarAlphaWithAnimation(float alpha) {
    if (m_topUI != nullptr) m_topUI->SetAlphaWithAnimation(alpha);
}

// The top bar's answers.

Engine::Bounds BubbleHud::GetTopbarBounds() const { return m_topUI != nullptr ? m_topUI->GetBounds() : Engine::Bounds{}; }

bool BubbleHud::IsTopBarInTightMode() const { return m_topUI != nullptr && m_topUI->IsTight(); }

UIScoreProgressBar* BubbleHud::GetStarProgressBar() const {
    return m_topUI != nullptr ? m_topUI->GetStarProgressBar() : nullptr;
}

// Without a top bar this is the zero vector, which a caller cannot tell from a real point at the
// origin.
Engine::Vector3 BubbleHud::GetGemDropPoint() const {
    return m_topUI != nullptr ? m_topUI->GetGemDropPoint() : Engine::Vector3{};
}

void BubbleHud::UpdateTargetWithAnimation() {
    if (m_topUI != nullptr) m_topUI->UpdateTargetWithAnimation();
}

// Input.

void BubbleHud::OnPauseButtonClick() {
    // Serves both this display's pause button and the rescue mode's, which InitialLayout connects.
    if (BubbleGame* level = game()) level->ShowSettingsPanel();
}

void BubbleHud::OnBackKeyClick() {
    BubbleGame* level = game();
    if (level == nullptr || level->IsBusy()) return;
    // One press does one thing: it cancels the booster, and a further press is needed for the
    // panel.
    if (level->IsUsingBooster()) {
        if (level->m_turret != nullptr) level->m_turret->CancelBooster();
        return;
    }
    level->ShowSettingsPanel();
}

void BubbleHud::OnAddBubbleWithVideoButtonClick() {
    BubbleGame* level = game();
    if (level == nullptr) return;
    // The same end conditions as in OnPlayerRoundComplete, asked again because the level can end
    // between the offer and the click.
    const bool levelIsOver = level->m_gameContext->gameIsCompleted ||
                             (level->m_gameTarget != nullptr && level->m_gameTarget->m_isTargetCompleted);
    if (levelIsOver) {
        // The button may still be on screen as the level ends; it offers nothing any more.
        if (m_addBubbleWithVideoButton != nullptr) m_addBubbleWithVideoButton->Hide(false);
        return;
    }
    level->OnPlayerWantToWatchVideoForBubbles();
}

}  // namespace Morvu::BubbleGameNS
