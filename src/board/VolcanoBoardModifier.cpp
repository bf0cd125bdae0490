/*
 * Collects the hit targets of one volcano at a time and gives each set to the volcano controller
 * as a drop. Completion is reported one frame later, while the drops may still be falling; the
 * controller's own running state covers their flight.
 */
#include "board/VolcanoBoardModifier.h"

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BubbleDefExtension.h"
#include "board/OnBoardBubble.h"
#include "board/VolcanoController.h"
#include "core/ListPool.h"

namespace Morvu::BubbleGameNS {

void BubbleSystem::VolcanoBoardModifier::Start() { m_bubbleSystem->StartRoutine(StartCo(shared_from_this())); }

Engine::Routine BubbleSystem::VolcanoBoardModifier::StartCo(std::shared_ptr<BoardModifier> self) {
    BubbleSystem& system = *m_bubbleSystem;
    const int32_t topRow = system.m_boardManager->GetVisibleTopRow(true, 0);
    std::vector<OnBoardBubble*>* targets = ListPool<OnBoardBubble*>::Get();
    Board::BubbleList& volcanoes = system.m_board->GetKind(BubbleKind::Type::Volcano);
    for (OnBoardBubble::Node* node = volcanoes.First(); node != nullptr;) {
        OnBoardBubble& volcano = *node->Value();
        // Steps on before the tests, so the `continue` below cannot stall the loop.
        node = node->Next();
        if (volcano.isMarkedTobeRemoved || volcano.pos().y > topRow ||
            BubbleDefExtension::HasAnyTag(volcano.def, BubbleTagDef::Tag::SpiderWeb))
            continue;
        system.FindVolcanoHitTarget(volcano, *targets);
        if (system.m_volcanoController != nullptr) system.m_volcanoController->AddDrop(volcano.boardPosition, *targets);
        // The controller has stored its own copy by now, so one pooled list serves every volcano.
        targets->clear();
    }
    ListPool<OnBoardBubble*>::Release(targets);
    co_await Engine::NextFrame();
    system.OnBoardModifierCompleted(*self);
}

}  // namespace Morvu::BubbleGameNS
