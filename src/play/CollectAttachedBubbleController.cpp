/*
 * Hangs collectable items on random colour bubbles and takes them off again, either counted or
 * simply destroyed. A level sets the template and the limit first; the spawn then gathers
 * candidates in a pooled list, and a coroutine attaches the items while it holds a busy lock on
 * the bubble system. An attached item is reachable both from its bubble and from the controller's
 * list, so both ways off a bubble clear both links. Collection also moves the item out of the
 * bubble's view, and a second coroutine destroys it once its animation is over.
 */
#include "play/CollectAttachedBubbleController.h"

#include <algorithm>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleSystem.h"
#include "board/BubbleView.h"
#include "board/IBoardPresentation.h"
#include "board/OnBoardBubble.h"
#include "core/ListExtension.h"
#include "core/ListPool.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Object.h"
#include "engine/kernel/Transform.h"
#include "play/AttachedBubbleView.h"
#include "play/BubbleGame.h"

namespace Morvu::BubbleGameNS {

void CollectAttachedBubbleController::Start() {
    if (m_bubbleGame == nullptr) m_bubbleGame = BubbleGame::Instance();
}

BubbleGame* CollectAttachedBubbleController::game() {
    // Looks the game up on demand, so calls that arrive before Start work too; the result can
    // still be null and callers test it.
    if (m_bubbleGame == nullptr) m_bubbleGame = BubbleGame::Instance();
    return m_bubbleGame;
}

void CollectAttachedBubbleController::SetAttachableViewTemplate(Engine::GameObject* templateObject, int maxNumberInScene) {
    m_attachableBubbleViewTemplate = templateObject != nullptr ? templateObject->GetComponent<AttachedBubbleView>() : nullptr;
    m_maxNumberInScene = maxNumberInScene;
}

std::shared_ptr<Engine::Sprite> CollectAttachedBubbleController::GetIcon() const {
    if (m_attachableBubbleViewTemplate == nullptr || m_attachableBubbleViewTemplate->m_renderer == nullptr) return nullptr;
    return m_attachableBubbleViewTemplate->m_renderer->sprite();
}

void CollectAttachedBubbleController::SpawnAttachedBubbleOnLevel() {
    BubbleGame* level = game();
    Board* board = level != nullptr ? level->m_board() : nullptr;
    if (board == nullptr) return;
    // The pooled list has to go back exactly once: here when there is no candidate, otherwise at
    // the end of SpawnCo, which takes it over.
    std::vector<OnBoardBubble*>* bubbles = ListPool<OnBoardBubble*>::Get();
    for (OnBoardBubble* bubble : board->m_bubbles)
        if (bubble->def.kindType == BubbleKind::Type::Color &&
            !BubbleDefExtension::HasAnyTag(bubble->def, BubbleTagDef::kAttachmentTag))
            bubbles->push_back(bubble);
    if (bubbles->empty()) {
        ListPool<OnBoardBubble*>::Release(bubbles);
        return;
    }
    StartRoutine(SpawnCo(bubbles));
}

Engine::Routine CollectAttachedBubbleController::SpawnCo(std::vector<OnBoardBubble*>* bubbles) {
    BubbleSystem* system = game() != nullptr ? m_bubbleGame->m_bubbleSystem : nullptr;
    // The object's address serves as the lock's key, so adding and removing must use this same
    // value.
    const void* lock = gameObject();
    if (system != nullptr) system->AddBusyLock(lock);
    co_await Engine::NextFrame();
    ListExtension::Shuffle(*bubbles);
    // The limit is raised to 0 before the cast, because a negative int would become a huge size_t.
    // With 10 candidates, a limit of 3 gives 3 and a limit of -1 gives 0.
    const size_t count = std::min(bubbles->size(), static_cast<size_t>(std::max(m_maxNumberInScene, 0)));
    BoardManager* manager = m_bubbleGame != nullptr ? m_bubbleGame->m_boardManager : nullptr;
    const int32_t topRow = manager != nullptr ? manager->GetVisibleTopRow(false, 0) : 0;
    for (size_t i = 0; i < count; ++i) {
        OnBoardBubble& bubble = *(*bubbles)[i];
        AttachToBubble(bubble);
        // Rows beyond the top visible one get their item without effect or pause. With a top row
        // of 12, a bubble in row 15 costs no time, while one in row 12 adds 0.15 seconds.
        if (bubble.pos().y > topRow) continue;
        // On screen: it appears with the clone burst, one after another.
        if (system != nullptr) system->presentation().PlayClone(bubble.boardPosition);
        co_await Engine::WaitForSeconds(kSpawnInterval);
    }
    ListPool<OnBoardBubble*>::Release(bubbles);
    if (system != nullptr) system->RemoveBusyLock(lock);
}

void CollectAttachedBubbleController::AttachToBubble(OnBoardBubble& bubble) {
    if (m_attachableBubbleViewTemplate == nullptr) return;
    BubbleDefExtension::AddTag(bubble.def, BubbleTagDef::Tag::AttachedCollectable);
    // Under the bubble's view the item moves along with it; a bubble without a view leaves it
    // under the controller.
    Engine::Transform* parent = bubble.bubbleView != nullptr ? &bubble.bubbleView->transform() : &transform();
    AttachedBubbleView* item = Engine::GameObject::Instantiate(*m_attachableBubbleViewTemplate, parent);
    item->gameObject()->SetActive(true);
    m_attachedBubbleViewList.push_back(item);
    bubble.attachedBubbleView = item;
    item->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
}

void CollectAttachedBubbleController::RemoveAttachedBubble(OnBoardBubble& bubble) {
    Engine::Component* view = bubble.attachedBubbleView;
    // Clearing the link before the test makes a second call for the same bubble harmless.
    bubble.attachedBubbleView = nullptr;
    if (view == nullptr) return;
    std::erase(m_attachedBubbleViewList, view);
    Engine::Destroy(view->gameObject());
}

void CollectAttachedBubbleController::CollectAttachedBubble(OnBoardBubble& bubble) {
    auto* item = static_cast<AttachedBubbleView*>(bubble.attachedBubbleView);
    bubble.attachedBubbleView = nullptr;
    // Counted ahead of the null test, so the number doesn't depend on a view being there to
    // animate.
    ++m_collectItemCount;
    if (item == nullptr) return;
    // A collected item leaves the list: nothing reads it, and it goes when its collection is over.
    std::erase(m_attachedBubbleViewList, item);
    if (item->m_coverSprite != nullptr) item->m_coverSprite->gameObject()->SetActive(false);
    if (item->m_renderer != nullptr) item->m_renderer->setSortingOrder(kCollectSortingOrder);
    BubbleSystem* system = game() != nullptr ? m_bubbleGame->m_bubbleSystem : nullptr;
    // Leaving the bubble's view lets the item play on after that view is gone.
    if (system != nullptr && system->m_rootTransform != nullptr) item->transform().SetParent(system->m_rootTransform, true);
    StartRoutine(CollectCo(item));
}

Engine::Routine CollectAttachedBubbleController::CollectCo(AttachedBubbleView* item) {
    // The item may be destroyed during the waits, so after the first one it is reached only
    // through this reference.
    const Engine::Ref<AttachedBubbleView> alive(item);
    if (item->m_animator != nullptr) item->m_animator->Play(AttachedBubbleView::kCollectState, 0, 0.0f);
    // Two frames give the animator time to enter the restarted state before its progress is read.
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    // A normalized time above 1 means one full play; a lost view or a missing animator ends the
    // wait as well.
    co_await Engine::WaitUntil([&alive] {
        const AttachedBubbleView* view = alive.get();
        return view == nullptr || view->m_animator == nullptr ||
               view->m_animator->GetCurrentAnimatorStateInfo(0).normalizedTime > 1.0f;
    });
    if (AttachedBubbleView* view = alive.get()) Engine::Destroy(view->gameObject());
}

void CollectAttachedBubbleController::ResetState() {
    // Until the next template is set, AttachToBubble does nothing and GetIcon returns null.
    m_attachableBubbleViewTemplate = nullptr;
    m_collectItemCount = 0;
}

}  // namespace Morvu::BubbleGameNS
