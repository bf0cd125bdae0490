/*
 * Sorts the stage's bubbles by tag and passes each group to the controller that switches it.
 * Controllers implementing IChangeState are called first and do their own selection; the tag
 * groups follow for stages 0 and 1. Groups travel in pooled lists, and whoever ends up with a list
 * must return it, which is why empty or unclaimed ones are released here.
 */
#include "board/BubbleControllerManager.h"

#include "board/BlackHoleController.h"
#include "board/Board.h"
#include "board/BubbleBlockerController.h"
#include "board/BubbleController.h"
#include "board/BubbleDefExtension.h"
#include "board/ColorBubbleController.h"
#include "board/IChangeState.h"
#include "board/OnBoardColorBubble.h"
#include "board/WheelController.h"
#include "core/ListPool.h"

namespace Morvu::BubbleGameNS {

namespace {

using Tag = BubbleTagDef::Tag;

/// Hands a non-empty pooled list to its receiver, which returns it to its pool; an empty one goes back at once.
template <typename T, typename Receive>
void HandOver(std::vector<T>* list, bool hasReceiver, Receive&& receive) {
    // The receiver is called only when its controller exists, so the lambdas below need no null
    // check of their own.
    if (list->empty() || !hasReceiver)
        ListPool<T>::Release(list);
    else
        receive(list);
}

}  // namespace

void BubbleSystem::BubbleControllerManager::Init(BubbleSystem* bubbleSystem) {
    m_bubbleSystem = bubbleSystem;
    // Looked up once, so a controller added later is not noticed. A lookup may give null, which
    // HandOver handles.
    m_colorBubbleController = bubbleSystem->GetBubbleController<ColorBubbleController>();
    m_blockerController = bubbleSystem->GetBubbleController<BubbleBlockerController>();
    m_blackHoleController = bubbleSystem->GetBubbleController<BlackHoleController>();
    m_wheelController = bubbleSystem->GetBubbleController<WheelController>();
}

void BubbleSystem::BubbleControllerManager::ChangeState(int stage, int topRow) {
    // This part runs for every stage number; values other than 0 and 1 end after it.
    for (const auto& controller : m_bubbleSystem->m_bubbleControllerList)
        if (auto* switcher = dynamic_cast<IChangeState*>(controller.get())) switcher->ChangeBubbleState(stage, topRow);
    if (stage == 0)
        ChangeState_0(topRow);
    else if (stage == 1)
        ChangeState_1(topRow);
}

void BubbleSystem::BubbleControllerManager::ChangeState_0(int topRow) {
    auto* chameleons = ListPool<OnBoardColorBubble*>::Get();
    auto* blockers = ListPool<OnBoardBubble*>::Get();
    auto* blackHoles = ListPool<OnBoardBubble*>::Get();
    // The tests are independent, so a bubble with several of these tags enters several lists. All
    // lists are filled before the first controller runs, so its changes cannot affect the sorting.
    for (OnBoardBubble* bubble : m_bubbleSystem->m_board->m_stageBubbles) {
        // Larger y is higher up: with topRow 5, row 5 is included and row 6 is not.
        if (bubble->pos().y > topRow) continue;
        const BubbleDef& def = bubble->def;
        if (BubbleDefExtension::HasAnyTag(def, Tag::Blocker)) blockers->push_back(bubble);
        if (BubbleDefExtension::HasAnyTag(def, Tag::Chameleon))
            if (auto* colored = dynamic_cast<OnBoardColorBubble*>(bubble)) chameleons->push_back(colored);
        if (BubbleDefExtension::HasAnyTag(def, Tag::AutoSwitchAbsorbState)) blackHoles->push_back(bubble);
    }
    HandOver(chameleons, m_colorBubbleController != nullptr,
             [this](auto* list) { m_colorBubbleController->ChangeColorState(list); });
    HandOver(blockers, m_blockerController != nullptr, [this](auto* list) { m_blockerController->ChangeBubbleState(list); });
    HandOver(blackHoles, m_blackHoleController != nullptr,
             [this](auto* list) { m_blackHoleController->ChangeBubbleState(list); });
}

void BubbleSystem::BubbleControllerManager::ChangeState_1(int topRow) {
    auto* wheels = ListPool<OnBoardBubble*>::Get();
    // Wheels are collected under the same row limit and handed over after the loop.
    for (OnBoardBubble* bubble : m_bubbleSystem->m_board->m_stageBubbles)
        if (bubble->pos().y <= topRow && BubbleDefExtension::HasAnyTag(bubble->def, Tag::MoveAround))
            wheels->push_back(bubble);
    HandOver(wheels, m_wheelController != nullptr, [this](auto* list) { m_wheelController->ChangeBubbleState(list); });
}

}  // namespace Morvu::BubbleGameNS
