// The hooks that pop, trigger and drop single bubbles.
#include "board/IBubbleLevel.h"
#include "board/BoardManager.h"
#include "board/BoardModifier.h"
#include "board/BubbleBugContext.h"
#include "board/BubbleBugController.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleFinder.h"
#include "board/BubbleScoreController.h"
#include "board/BubbleSpiritController.h"
#include "board/BubbleSystem.h"

#include "board/BubbleGameContext.h"
#include "board/BubbleWing.h"
#include "board/BubbleWingController.h"
#include "board/GemCollectController.h"
#include "board/IBubbleBurstAnimation.h"
#include "board/OnBoardBubble.h"
#include "board/StarCollectController.h"
#include "core/ListPool.h"
#include "board/BubbleBugView.h"
#include "board/BubbleView.h"
#include "board/IBoardPresentation.h"
#include "board/ITimboView.h"

namespace Morvu::BubbleGameNS {

using Tag = BubbleTagDef::Tag;

namespace {
bool Has(const OnBoardBubble& bubble, Tag tags) { return BubbleDefExtension::HasAnyTag(bubble.def, tags); }
}  // namespace

// Small helpers.

Engine::Vector3 BubbleSystem::ViewWorldPosition(const OnBoardBubble& bubble) const {
    // The view may be away from its cell, so its own position wins. Without a view the centre of
    // the cell stands in, so callers that need the drawn place must ask before DestroyBubbleView
    // runs.
    if (bubble.bubbleView != nullptr) return bubble.bubbleView->transform().position();
    return m_board->OffsetPointToWorldPosition(bubble.pos());
}

Engine::Vector3 BubbleSystem::ScorePosition(const OnBoardBubble& bubble) const {
    // Only a presentation shows the points; the null one would throw the position away.
    return m_presentation != nullptr ? ViewWorldPosition(bubble) : Engine::Vector3{};
}

// Call this after a change to the bubble's def, such as a tag taken off or a fragile layer lost,
// so the drawn bubble follows the data. A bubble with no view is left alone.
void BubbleSystem::RebuildView(OnBoardBubble& bubble) {
    if (bubble.bubbleView != nullptr) bubble.bubbleView->Construct();
}

void BubbleSystem::PlayBurstAnimation(OnBoardBubble& bubble, EffectCauseReason cause) {
    if (IBubbleBurstAnimation* burst = bubble.burstAnimation()) burst->PlayBurstAnimation(cause);
}

// Changes only the def and plays the burst. The caller has to call RebuildView afterwards, as
// Processor_Start does, or the cloud would still be drawn.
void BubbleSystem::RemoveCloud(OnBoardBubble& bubble) {
    if (!Has(bubble, Tag::Clouded)) return;
    BubbleDefExtension::RemoveTag(bubble.def, Tag::Clouded);
    presentation().PlayCloudBurstWorld(ViewWorldPosition(bubble));
}

// A gem bubble counts as collectable only while the level's goal is collecting. In other levels
// the same bubble is removed like a plain one.
bool BubbleSystem::IsCollectGemBubble(const OnBoardBubble& bubble) const {
    return m_bubbleGame != nullptr && m_bubbleGame->IsCollectTarget() && Has(bubble, Tag::AttachedGem);
}

void BubbleSystem::CollectOnBoardBubble(const OnBoardBubble& bubble) {
    if (m_bubbleGame != nullptr) m_bubbleGame->CollectOnBoardBubble(bubble.def);
}

// The tag goes before the spirit or the item is handed out, so a second call for the same bubble
// gives nothing more. A bubble with both kinds of attachment gives only the fire elf in one call.
void BubbleSystem::ReleaseAttachment(OnBoardBubble& bubble) {
    if (Has(bubble, Tag::AttachedFireElf)) {
        BubbleDefExtension::RemoveTag(bubble.def, Tag::AttachedFireElf);
        if (m_spiritController != nullptr)
            m_spiritController->CreateSpirit(ViewWorldPosition(bubble), BubbleSpirit::SpiritType::FireElf);
    } else if (Has(bubble, BubbleTagDef::kCollectableItemAttachmentTag)) {
        BubbleDefExtension::RemoveTag(bubble.def, BubbleTagDef::kCollectableItemAttachmentTag);
        if (m_bubbleGame != nullptr) m_bubbleGame->CollectAttachedBubble(bubble);
    }
}

// The pop.

void BubbleSystem::PopSideEffects(OnBoardBubble& bubble, BoardModifier* modifier, bool cloneMustBeIdle) {
    // Set first, so that searches started by the steps below, such as AppendTarget, already skip
    // this bubble.
    bubble.isMarkedTobeRemoved = true;
    m_scoreController->AddScore(ScorePosition(bubble), m_combo, false);
    CollectOnBoardBubble(bubble);
    if (Has(bubble, Tag::Timbo)) RemoveTimbo(bubble);
    ReleaseAttachment(bubble);
    if (modifier == nullptr) return;
    std::vector<OnBoardBubble*>* neighbours = ListPool<OnBoardBubble*>::Get();
    m_bubbleFinder->GetNeighbourBubbles(bubble, *neighbours, OnBoardBubble::NextVersion());
    const std::optional<BubbleDef>& source = modifier->sourceBubbleDef;
    // Clones take a colour only from a coloured bubble, and only when the modifier's source had a
    // colour or matches all colours. A bubble of colour 3 popped by a match of colour 3 offers it;
    // the same bubble popped by a colourless source without MatchAllColor does not.
    const bool offersColor = bubble.def.color != 0 && source.has_value() &&
                             (source->color != 0 || BubbleDefExtension::HasAnyTag(*source, Tag::MatchAllColor));
    for (OnBoardBubble* neighbour : *neighbours) {
        // The set belongs to the modifier, so a neighbour that touches several of its popped
        // bubbles is handled once for the whole modifier, not once per pop.
        if (!modifier->affectedBubbleOnDestroy.insert(neighbour)) continue;
        // A spider web shields the cloud beneath it: a webbed neighbour keeps both.
        if (!Has(*neighbour, Tag::SpiderWeb) && Has(*neighbour, Tag::Clouded)) {
            BubbleDefExtension::RemoveTag(neighbour->def, Tag::Clouded);
            RebuildView(*neighbour);
            presentation().PlayCloudBurstWorld(ViewWorldPosition(*neighbour));
        }
        // The clone is only queued here. The popped bubble travels along as arg, and
        // Processor_CloneBubble later reads the colour from it. With cloneMustBeIdle set, a clone
        // whose inModify count is not zero is passed over.
        if (offersColor && (!cloneMustBeIdle || neighbour->inModify == 0) && Has(*neighbour, Tag::ColorClone))
            AddBubbleToSolve(neighbour, Reason::NeighbourRemoved).arg = &bubble;
    }
    ListPool<OnBoardBubble*>::Release(neighbours);
}

void BubbleSystem::OnBubbleWillBeDestroy(OnBoardBubble& bubble, BoardModifier* modifier) {
    PopSideEffects(bubble, modifier, true);
    // A collected gem bubble is handed to the gem controller instead of being taken off the board
    // here, so the two branches must stay exclusive.
    if (IsCollectGemBubble(bubble)) {
        CollectGem(bubble);
    } else {
        m_boardManager->RemoveBubbleFromBoard(bubble, false);
        m_boardManager->DestroyBubbleView(bubble);
    }
}

// Does the side effects for a modifier that removes its bubbles itself. True means the gem
// controller has taken the bubble; false means it is still on the board with its view.
bool BubbleSystem::OnBubbleWillBeDestroyByEffect(const std::shared_ptr<BoardModifier>& modifier,
                                                  OnBoardBubble& bubble) {
    PopSideEffects(bubble, modifier.get(), false);
    if (!IsCollectGemBubble(bubble)) return false;
    CollectGem(bubble);
    return true;
}

// For bubbles that go off by themselves, outside a modifier's pop: neighbours get no cloud or
// clone handling and the bubble is not marked here. On false the caller must still remove the
// bubble and its view; on true it must leave both alone.
bool BubbleSystem::OnTriggerBubbleWillBeDestroy(OnBoardBubble& bubble, const SolveBubbleInfo*) {
    CollectOnBoardBubble(bubble);
    if (Has(bubble, Tag::Timbo)) RemoveTimbo(bubble);
    ReleaseAttachment(bubble);
    m_scoreController->AddScore(ScorePosition(bubble), m_combo, false);
    if (!IsCollectGemBubble(bubble)) return false;
    CollectGem(bubble);
    return true;
}

// Gives no score, collection or attachment. The animation has to start before the view is
// destroyed.
void BubbleSystem::DestroyBubbleByPlayerBubble(OnBoardBubble& bubble, EffectCauseReason cause) {
    PlayBurstAnimation(bubble, cause);
    m_boardManager->RemoveBubbleFromBoard(bubble, false);
    m_boardManager->DestroyBubbleView(bubble);
}

// Returns true when the bubble has been passed to the gem or wing controller, and false when
// neither takes it. A Timbo is removed in either case.
bool BubbleSystem::OnBubbleWillBeDrop(OnBoardBubble& bubble) {
    if (Has(bubble, Tag::Timbo)) RemoveTimbo(bubble);
    // Once the goal is met or the game is over, gems and wings get no special treatment.
    if ((m_bubbleGame != nullptr && m_bubbleGame->IsTargetCompleted()) || (m_gameCtx != nullptr && m_gameCtx->gameIsCompleted))
        return false;
    if (bubble.wing == nullptr) {
        if (!IsCollectGemBubble(bubble)) return false;
        CollectOnBoardBubble(bubble);
        CollectGem(bubble);
        return true;
    }
    BubbleWing& wing = *bubble.wing;
    // Flying without a target means the bubble is wandering already, so it must not be added a
    // second time. One that still has a target gives it up first and then joins the wanderers.
    if (wing.m_isFlying && !wing.m_hasTarget) return true;
    if (wing.m_isFlying) wing.m_hasTarget = false;
    m_wingController->AddWanderBubble(bubble);
    return true;
}

void BubbleSystem::RemoveTimbo(OnBoardBubble& bubble) {
    BubbleDefExtension::RemoveTag(bubble.def, Tag::Timbo);
    if (bubble.timbo != nullptr) {
        // Read before the removal, so the burst plays where the Timbo sat.
        const Engine::Vector3 position = ViewWorldPosition(bubble);
        m_boardManager->TryRemoveTimbo(bubble);
        presentation().PlayTimboBurstWorld(position);
    }
    // Off the root row the bubble loses its place in the nailed list together with the Timbo. Root
    // row bubbles stay nailed because the roof holds them.
    if (bubble.IsNailed() && !m_boardManager->IsAtRootRow(bubble)) m_board->m_nailedBubbles.Remove(*bubble.nailedNode);
}

void BubbleSystem::CollectGem(OnBoardBubble& bubble) { m_gemCollectController->CollectGem(bubble); }

// Bugs and spirits.

void BubbleSystem::RemoveBug(OnBoardBubble& bubble) {
    if (bubble.bubbleBug == nullptr) return;
    // The controller needs the bug, so it is told before the bubble's pointer is cleared.
    if (m_bubbleBugController != nullptr) m_bubbleBugController->RemoveBug(*bubble.bubbleBug);
    bubble.bubbleBug = nullptr;
}

BubbleBugContext* BubbleSystem::CreateBubbleBugAtPoint(int bugType, Engine::Vector2Int point) {
    OnBoardBubble* bubble = m_board->GetBubble(point);
    // One bubble carries at most one bug, and the bug hangs on the view's transform, so an empty
    // cell, an occupied bubble or one without a view gives null.
    if (bubble == nullptr || bubble->bubbleBug != nullptr || bubble->bubbleView == nullptr) return nullptr;
    BubbleBugContext* bug = m_bubbleBugController->CreateBug(bugType, &bubble->bubbleView->transform());
    if (bug == nullptr) return nullptr;
    // Bubble and bug point at each other from here on; the hang and reach handlers find their
    // bubble through attachedBubble.
    bubble->bubbleBug = bug;
    bug->bugView->transform().setLocalPosition({0, 0, 0});
    bug->attachedBubble = bubble;
    return bug;
}

void BubbleSystem::OnBugHang(BubbleBugContext& bug) {
    if (bug.attachedBubble != nullptr) RemoveBug(*bug.attachedBubble);
}

void BubbleSystem::OnBugBeetleReachNewBubble(BubbleBugContext& bug) {
    OnBoardBubble* bubble = bug.attachedBubble;
    // Beetles cloud only coloured bubbles, and a second cloud would change nothing.
    if (bubble == nullptr || bubble->def.color == 0 || Has(*bubble, Tag::Clouded)) return;
    BubbleDefExtension::AddTag(bubble->def, Tag::Clouded);
    RebuildView(*bubble);
}

void BubbleSystem::OnBugSpiderReachNewBubble(BubbleBugContext& bug) {
    OnBoardBubble* bubble = bug.attachedBubble;
    if (bubble == nullptr || Has(*bubble, Tag::SpiderWeb | Tag::Penetrable) || bubble->def.blockerCloseState) return;
    // A colourless bubble is webbed only if it still has fragile layers or carries an effect tag.
    if (bubble->def.color == 0 && bubble->def.fragile == 0 && !Has(*bubble, BubbleTagDef::kEffectTag)) return;
    BubbleDefExtension::AddTag(bubble->def, Tag::SpiderWeb);
    RebuildView(*bubble);
}

// The target is checked again on arrival, since it may have been popped or closed during the
// flight. False tells the caller that nothing was queued.
bool BubbleSystem::OnSpiritReachTarget(Engine::Vector2Int point, BubbleSpiritType spiritType) {
    OnBoardBubble* bubble = m_board->GetBubble(point);
    if (bubble == nullptr || bubble->isMarkedTobeRemoved || bubble->def.blockerCloseState) return false;
    // Processor_ColorBubbleMatch needs the spirit type to let a fire elf pop groups smaller than
    // three.
    AddBubbleToSolve(bubble, Reason::Spirit).spiritType = spiritType;
    return true;
}

// Score.

void BubbleSystem::OnScoreChange(int32_t score) {
    if (s_onScoreChangeEvent.HasListeners()) s_onScoreChangeEvent.Invoke(score);
    m_starCollectController->OnScoreChange(score);
}

}  // namespace Morvu::BubbleGameNS
