/*
 * Manages the smoke clouds, from taking a view out of the pool to putting it back. m_smokes owns
 * the holders, while m_pool keeps idle views for reuse. Once the level is loaded, each cloud is
 * set to match its bubble; after that, ChangeBubbleState flips the clouds in two stages. A removed
 * holder leaves the list at once but lives on in a routine until its cloud has closed.
 */
#include "board/BubbleSmokeController.h"

#include <algorithm>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/IBubbleViewFactory.h"
#include "board/SmokeCloud.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"

namespace Morvu::BubbleGameNS {

SmokeCloud* BubbleSystem::BubbleSmokeController::NewView() {
    SmokeCloud* view = m_bubbleSystem->viewFactory().CreateSmokeCloud(m_bubbleSystem->m_board->m_effectContainerTransform);
    view->transform().setLocalPosition({0, 0, 0});
    return view;
}

BubbleSmokeHolder* BubbleSystem::BubbleSmokeController::CreateSmoke(Engine::Vector2Int point) {
    auto holder = std::make_unique<BubbleSmokeHolder>();
    holder->gridPoint = point;
    if (!m_pool.empty()) {
        holder->smokeView = m_pool.top();
        m_pool.pop();
    } else {
        holder->smokeView = NewView();
    }
    holder->smokeView->gameObject()->SetActive(true);
    // A pooled view last served another cell, so it is set up again for this one.
    holder->smokeView->Init(m_bubbleSystem->m_bubbleGame, point);
    m_smokes.push_back(std::move(holder));
    return m_smokes.back().get();
}

void BubbleSystem::BubbleSmokeController::ShowSmoke(BubbleSmokeHolder& holder, bool instant) {
    if (holder.smokeView != nullptr) holder.smokeView->Show(instant);
}

void BubbleSystem::BubbleSmokeController::HideSmoke(BubbleSmokeHolder& holder, bool instant) {
    if (holder.smokeView != nullptr) holder.smokeView->Hide(instant);
}

void BubbleSystem::BubbleSmokeController::RemoveSmoke(BubbleSmokeHolder& holder) {
    auto it = std::find_if(m_smokes.begin(), m_smokes.end(),
                           [&](const std::unique_ptr<BubbleSmokeHolder>& owned) { return owned.get() == &holder; });
    // A holder that is not in the list is ignored.
    if (it == m_smokes.end()) return;
    std::unique_ptr<BubbleSmokeHolder> removed = std::move(*it);
    m_smokes.erase(it);
    // The routine takes ownership, which keeps the holder alive while the cloud closes.
    m_bubbleSystem->StartRoutine(HideThenRecycleTask(std::move(removed)));
}

Engine::Routine BubbleSystem::BubbleSmokeController::HideThenRecycleTask(std::unique_ptr<BubbleSmokeHolder> holder) {
    SmokeCloud* view = holder->smokeView;
    if (view == nullptr) co_return;
    // Counted only past the null check, so each increase meets the decrease at the end.
    // GetIsRunning reports true in between.
    ++m_hidingCount;
    // A cloud that is not open needs no new hide. The wait below lasts until its animation ends or
    // its object becomes inactive.
    if (view->m_state == SmokeCloud::State::Open) view->Hide(false);
    while (view->gameObject()->activeSelf() && view->m_isAnimating) co_await Engine::NextFrame();
    // The view is reset before it enters the pool, so CreateSmoke takes out one with no state left
    // from this cloud.
    view->ResetState();
    m_pool.push(view);
    view->gameObject()->SetActive(false);
    holder->smokeView = nullptr;
    --m_hidingCount;
}

int32_t BubbleSystem::BubbleSmokeController::AnimatedTopRow() const {
    return m_bubbleSystem->m_boardManager->GetVisibleTopRow(true, kAnimatedRowsAboveTop);
}

void BubbleSystem::BubbleSmokeController::OnLevelLoadComplete() {
    const int32_t limit = AnimatedTopRow();
    for (const auto& holder : m_smokes) {
        // Clouds made while the board was being built saw only the rows built before them.
        if (holder->smokeView != nullptr) holder->smokeView->Init(m_bubbleSystem->m_bubbleGame, holder->gridPoint);
        const OnBoardBubble* bubble = m_bubbleSystem->m_board->GetBubble(holder->gridPoint);
        // With a limit of 12, a cloud in row 12 animates and one in row 13 changes at once.
        const bool instant = holder->gridPoint.y > limit;
        if (bubble != nullptr && bubble->def.smokeCloseState)
            HideSmoke(*holder, instant);
        else
            ShowSmoke(*holder, instant);
    }
}

bool BubbleSystem::BubbleSmokeController::ChangeBubbleState(int stage, int) {
    if (m_smokes.empty()) return false;
    m_smokeToUpdateList.clear();
    for (const auto& holder : m_smokes) m_smokeToUpdateList.push_back(holder.get());
    // The marks are cleared only at stage 0, so they last through the later stage of the same
    // round.
    if (stage == 0)
        for (BubbleSmokeHolder* holder : m_smokeToUpdateList) holder->updated = false;
    m_bubbleSystem->StartRoutine(SwitchStateCo(stage));
    return true;
}

Engine::Routine BubbleSystem::BubbleSmokeController::SwitchStateCo(int stage) {
    const int32_t limit = AnimatedTopRow();
    for (BubbleSmokeHolder* holder : m_smokeToUpdateList) {
        SmokeCloud* view = holder->smokeView;
        // A cloud closed at stage 0 is marked updated, which stops the next stage from reopening
        // it. With A open and B closed, stage 0 closes A and the next stage opens only B; the
        // following round swaps them.
        if (view == nullptr || view->m_isAnimating || holder->updated) continue;
        const bool instant = holder->gridPoint.y > limit;
        if (stage == 0) {
            if (view->m_state == SmokeCloud::State::Open) {
                holder->updated = true;
                view->Hide(instant);
            }
        } else if (view->m_state == SmokeCloud::State::Close) {
            view->Show(instant);
        }
    }
    // Makes this function a coroutine; the body itself never suspends.
    co_return;
}

}  // namespace Morvu::BubbleGameNS
