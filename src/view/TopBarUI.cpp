/*
 * Chooses the top bar's layout from the game mode and the height available, then forwards goal,
 * score and fade requests to that layout alone. SetupTopBar has to come before SetupTarget, which
 * hands the goal only to the current layout; if a later call switches layouts, CarryOver copies
 * the visible state across. Goal changes arrive through a listener on the target and are passed to
 * whichever layout is current at that moment. Fading is split: SetAlphaWithAnimation stores the
 * wanted alpha and Update moves towards it.
 */
#include "view/TopBarUI.h"

#include <span>

#include "board/GameModeContext.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "play/BubbleGameTarget.h"
#include "view/GameTargetView.h"
#include "view/HudSpace.h"
#include "view/StypedTopBar.h"
#include "view/UINumberAnimation.h"
#include "view/UIScoreProgressBar.h"
#include "view/UITopProgressBarStar.h"

namespace Morvu::BubbleGameNS {

void StypedTopBar::OnCloned(const Engine::CloneMap& map) {
    m_gameTargetView = map.Remap(m_gameTargetView);
    m_scoreProgressbar = map.Remap(m_scoreProgressbar);
    m_canvasGroup = map.Remap(m_canvasGroup);
    m_transform = map.Remap(m_transform);
}

// Fills in only what is still unset, so a game or target assigned beforehand is kept.
void TopBarUI::Awake() {
    if (m_bubbleGame == nullptr) m_bubbleGame = BubbleGame::Instance();
    if (m_gameTarget == nullptr && m_bubbleGame != nullptr) m_gameTarget = m_bubbleGame->m_gameTarget.get();
    m_targetAlpha = 1.0f;
}

void TopBarUI::OnDestroy() { RemoveTargetListener(); }

void TopBarUI::OnCloned(const Engine::CloneMap& map) {
    m_looseTopBar = map.Remap(m_looseTopBar);
    m_tightTopBar = map.Remap(m_tightTopBar);
    m_canvas = map.Remap(m_canvas);
    m_curStyledTopBar = map.Remap(m_curStyledTopBar);
    m_maxHeightTransform = map.Remap(m_maxHeightTransform);
    m_rescueInfoBar = map.Remap(m_rescueInfoBar);
    // The subscription belongs to the source bar. If the clone kept the id and target, destroying
    // it would remove the source's listener.
    m_targetListener = 0;
    m_listenedTarget = nullptr;
}

void TopBarUI::SetupTopBar(const GameModeContext* gameModeContext, const Engine::Bounds& worldBounds,
                           float topBarHeightWorldWithNoPadding, float topPaddingWorld) {
    // The bar's share of the world height, in the bar's own units.
    HudSpace::Sync(transform());
    const auto* ownRect = GetComponent<Engine::RectTransform>();
    const float ownHeight = ownRect != nullptr ? ownRect->rect().height : 0.0f;
    const float worldHeight = 2.0f * worldBounds.extents.y;
    // With an own height of 2000, a world height of 10, a bar of 1 and padding of 0.2, h is 2000 *
    // 1.2 / 10 = 240. A world height of zero gives 0 instead of a division by zero.
    float h = worldHeight > 0.0f ? ownHeight * (topBarHeightWorldWithNoPadding + topPaddingWorld) / worldHeight : 0.0f;

    const BubbleGameModeType mode =
        gameModeContext != nullptr ? gameModeContext->currentGameModeType : BubbleGameModeType::Classic;
    StypedTopBar* previous = m_curStyledTopBar;
    StypedTopBar* chosen = nullptr;
    if (mode == BubbleGameModeType::Classic) {
        // The loose layout needs at least its minimum height, and an exact fit still counts. If
        // loose needs 200 and tight 140, an h of 180 picks tight, and h then becomes 140.
        const bool tight = m_looseTopBar == nullptr || h < m_looseTopBar->m_minRequiredHeight;
        chosen = tight ? m_tightTopBar : m_looseTopBar;
        if (tight && m_tightTopBar != nullptr) h = m_tightTopBar->m_minRequiredHeight;
    } else {
        chosen = m_rescueInfoBar;
    }
    // Only the height follows h; the width is kept.
    if (m_maxHeightTransform != nullptr) m_maxHeightTransform->setSizeDelta({m_maxHeightTransform->sizeDelta().x, h});
    // In a mode other than Classic the choice is the rescue bar, so a loose or tight layout that
    // is not also that bar is switched off.
    for (StypedTopBar* layout : {m_looseTopBar, m_tightTopBar})
        if (layout != nullptr) layout->gameObject()->SetActive(layout == chosen);
    if (chosen != nullptr) chosen->gameObject()->SetActive(true);
    m_curStyledTopBar = chosen;
    // A call that keeps the same layout, or the first one with none set before, has nothing to
    // carry over.
    if (previous != nullptr && chosen != nullptr && previous != chosen) CarryOver(*previous, *chosen);
}

// Each piece is copied only if both layouts have it, so a layout without a score bar or goal view
// simply skips that part.
void TopBarUI::CarryOver(StypedTopBar& from, StypedTopBar& to) {
    // A window resized during a level can switch the layout: the new one shows what the old one showed.
    if (from.m_gameTargetView != nullptr && from.m_gameTargetView->m_isSetup && to.m_gameTargetView != nullptr)
        to.m_gameTargetView->SetupTarget(from.m_gameTargetView->m_gameTarget);
    const UIScoreProgressBar* oldBar = from.m_scoreProgressbar;
    UIScoreProgressBar* newBar = to.m_scoreProgressbar;
    if (oldBar != nullptr && newBar != nullptr) {
        // The reset comes before the copying, so it cannot undo the values carried over.
        newBar->ResetState();
        // Hands over all milestones but the last, so a list of three passes its first two. The
        // check for empty keeps size() - 1 from wrapping around.
        if (!oldBar->m_scoreMilestones.empty())
            newBar->SetScoreMilestone(std::span<const int>(oldBar->m_scoreMilestones).first(oldBar->m_scoreMilestones.size() - 1));
        // Both percentages are taken over, so a fill still under way keeps its goal, while the
        // image is set to the current value at once.
        newBar->m_nextPercentage = oldBar->m_nextPercentage;
        newBar->m_curPercentage = oldBar->m_curPercentage;
        if (newBar->m_fillImage != nullptr) newBar->m_fillImage->setFillAmount(oldBar->m_curPercentage);
        for (size_t i = 0; i < oldBar->m_stars.size() && i < newBar->m_stars.size(); ++i) {
            const UITopProgressBarStar* lit = oldBar->m_stars[i];
            UITopProgressBarStar* mark = newBar->m_stars[i];
            // A star counts as lit when it shows the old bar's lit sprite; its partner gets the
            // new bar's own lit sprite. Stars are paired by index up to the shorter list.
            if (lit != nullptr && mark != nullptr && lit->m_starImage != nullptr && mark->m_starImage != nullptr &&
                lit->m_starImage->sprite() == oldBar->m_starOnSprite)
                mark->m_starImage->setSprite(newBar->m_starOnSprite);
        }
    }
    // The score handed over is the one the old counter was heading for, not the one it showed on
    // the way.
    const auto* oldScore = from.GetComponentInChildren<UINumberAnimation>(true);
    if (auto* newScore = to.GetComponentInChildren<UINumberAnimation>(true); oldScore != nullptr && newScore != nullptr)
        newScore->SetValue(Engine::Mathf::RoundToInt(oldScore->m_targetValue), true);
    // A layout that does not fade is left alone: Update would never bring it back from a dimmed
    // alpha.
    if (from.m_canvasGroup != nullptr && to.m_canvasGroup != nullptr && to.m_supportAlpha)
        to.m_canvasGroup->setAlpha(from.m_canvasGroup->alpha());
}

// Measured on the loose layout, even while the tight one is showing: a minimum of 300 against a
// reference of 1500 gives 0.2.
float TopBarUI::GetClassicBarReferenceMinHeightRatio(float refHeight) const {
    return m_looseTopBar != nullptr && refHeight > 0.0f ? m_looseTopBar->m_minRequiredHeight / refHeight : 0.0f;
}

float TopBarUI::RescueInfoBarMinRequiredHeight() const {
    return m_rescueInfoBar != nullptr ? m_rescueInfoBar->m_minRequiredHeight : 0.0f;
}

bool TopBarUI::IsTight() const { return m_curStyledTopBar != nullptr && m_curStyledTopBar == m_tightTopBar; }

UIScoreProgressBar* TopBarUI::GetStarProgressBar() const {
    return m_curStyledTopBar != nullptr ? m_curStyledTopBar->m_scoreProgressbar : nullptr;
}

Engine::Bounds TopBarUI::GetBounds() const {
    if (m_curStyledTopBar == nullptr || m_curStyledTopBar->m_transform == nullptr) return {};
    return HudSpace::WorldBounds(*m_curStyledTopBar->m_transform);
}

// Uses the remembered target, because m_gameTarget may have been changed since the listener was
// added. That target must still exist at this point. A second call does nothing.
void TopBarUI::RemoveTargetListener() {
    if (m_listenedTarget != nullptr && m_targetListener != 0) m_listenedTarget->m_onTargetChangedEvent.Remove(m_targetListener);
    m_listenedTarget = nullptr;
    m_targetListener = 0;
}

void TopBarUI::SetupTarget() {
    if (m_gameTarget == nullptr && m_bubbleGame != nullptr) m_gameTarget = m_bubbleGame->m_gameTarget.get();
    // Dropping the old listener first means repeated calls leave one subscription, not several.
    RemoveTargetListener();
    if (m_gameTarget != nullptr) {
        // The callback captures this bar, which is why OnDestroy has to remove it.
        m_targetListener = m_gameTarget->m_onTargetChangedEvent.Add([this](bool started) { OnGameTargetChanged(started); });
        m_listenedTarget = m_gameTarget;
    }
    if (m_curStyledTopBar != nullptr && m_curStyledTopBar->m_gameTargetView != nullptr)
        m_curStyledTopBar->m_gameTargetView->SetupTarget(m_gameTarget);
}

void TopBarUI::OnGameTargetChanged(bool gameIsStarted) {
    // The layout is looked up on each event, so switching layouts needs no new subscription.
    if (m_curStyledTopBar != nullptr && m_curStyledTopBar->m_gameTargetView != nullptr)
        m_curStyledTopBar->m_gameTargetView->OnTargetChanged(gameIsStarted);
}

void TopBarUI::UpdateTargetWithAnimation() {
    if (m_curStyledTopBar != nullptr && m_curStyledTopBar->m_gameTargetView != nullptr)
        m_curStyledTopBar->m_gameTargetView->UpdateTarget(false);
}

// Falls back to the centre of the current layout when its goal view has no drop point, and to that
// of default bounds when there is no layout.
Engine::Vector3 TopBarUI::GetGemDropPoint() const {
    const GameTargetView* view = m_curStyledTopBar != nullptr ? m_curStyledTopBar->m_gameTargetView : nullptr;
    if (view != nullptr && view->m_dropPointTr != nullptr) return HudSpace::WorldPosition(*view->m_dropPointTr);
    return GetBounds().center;
}

void TopBarUI::ResetState() {
    if (m_curStyledTopBar == nullptr) {
        Engine::Log::Error("m_curStyledTopBar is null");
        return;
    }
    if (UIScoreProgressBar* bar = m_curStyledTopBar->m_scoreProgressbar) bar->ResetState();
    if (m_curStyledTopBar->m_canvasGroup != nullptr) m_curStyledTopBar->m_canvasGroup->setAlpha(1.0f);
    // The target alpha is reset along with the group's own; otherwise Update would fade the bar
    // back to the old target.
    m_targetAlpha = 1.0f;
    if (m_curStyledTopBar->m_gameTargetView != nullptr) m_curStyledTopBar->m_gameTargetView->ResetState();
}

// The request is dropped if the current layout does not fade, and the earlier target stays in
// force.
void TopBarUI::SetAlphaWithAnimation(float alpha) {
    if (m_curStyledTopBar != nullptr && m_curStyledTopBar->m_supportAlpha) m_targetAlpha = alpha;
}

void TopBarUI::Update() {
    if (m_curStyledTopBar == nullptr) return;
    const float deltaTime = Engine::Time::deltaTime();
    Engine::CanvasGroup* group = m_curStyledTopBar->m_canvasGroup;
    // MoveTowards does not overshoot and ends exactly on the target, so the inequality test is
    // enough to stop the fade.
    if (m_curStyledTopBar->m_supportAlpha && group != nullptr && group->alpha() != m_targetAlpha)
        group->setAlpha(Engine::Mathf::MoveTowards(group->alpha(), m_targetAlpha, kFadeSpeed * deltaTime));
    if (m_curStyledTopBar->m_gameTargetView != nullptr) m_curStyledTopBar->m_gameTargetView->Tick(deltaTime);
}

}  // namespace Morvu::BubbleGameNS
