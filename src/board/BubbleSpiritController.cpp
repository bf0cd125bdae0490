/*
 * Runs the spirits from creation to strike. m_spirits links all live ones, while m_wanderSpirits
 * lists those waiting for a target. ReleaseWanderSpirit moves spirits out of the waiting list by
 * handing them bubbles, and OnTargetReach either destroys a spirit or sends it back to wait. Tick
 * drives each spirit once its grow-in tween is over.
 */
#include "board/BubbleSpiritController.h"

#include "board/BoardManager.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleSpirit_FireElf.h"
#include "board/BubbleSpirit_Rocket.h"
#include "board/BubbleWing.h"
#include "board/OnBoardBubble.h"
#include "core/ListExtension.h"
#include "core/ListPool.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/tween/Tweens.h"
#include "board/IBoardPresentation.h"
#include "board/IBubbleViewFactory.h"

namespace Morvu::BubbleGameNS {

using Tag = BubbleTagDef::Tag;

void BubbleSystem::BubbleSpiritController::CreateSpirit(Engine::Vector3 position, BubbleSpirit::SpiritType type) {
    BubbleSpirit* spirit = m_bubbleSystem->viewFactory().CreateSpirit(type, m_bubbleSystem->m_rootTransform);
    if (spirit == nullptr) {
        Engine::Log::Error("CreateSpirit: no spirit template");
        return;
    }
    Engine::Transform& t = spirit->transform();
    t.setPosition({position.x, position.y, kSpawnZ});
    t.setLocalRotationZ(0.0f);
    // Init makes the node that AddLast links below, so it has to come first.
    spirit->Init(this);
    t.setLocalScale({kGrowInScale, kGrowInScale, kGrowInScale});
    Engine::Tweens::Scale(t, spirit->m_renderTargetScale, kGrowInTime);
    spirit->SetWander();
    m_wanderSpirits.push_back(spirit);
    m_spirits.AddLast(*spirit->m_node);
    if (type == BubbleSpirit::SpiritType::Rocket) t.setLocalRotationZ(kRocketStartRotation);
}

bool BubbleSystem::BubbleSpiritController::IsCandidate(const OnBoardBubble& bubble) {
    const BubbleDef& def = bubble.def;
    // A closed blocker, a bubble being modified or a winged one in the air is refused, even if it
    // would qualify below.
    if (def.blockerCloseState || bubble.inModify != 0 || BubbleWing::IsInAir(bubble)) return false;
    return BubbleDefExtension::HasAnyTag(def, BubbleTagDef::kEffectTag) || BubbleDefExtension::IsColorKindBubble(def) ||
           def.fragile > 0;
}

void BubbleSystem::BubbleSpiritController::ReleaseWanderSpirit() {
    const float now = Engine::Time::time();
    if (now - m_lastReleaseTime < kReleaseInterval) return;
    // Set before the search, so a pass that finds no candidates also waits out the full interval.
    m_lastReleaseTime = now;

    std::vector<OnBoardBubble*>* candidates = ListPool<OnBoardBubble*>::Get();
    m_bubbleSystem->m_boardManager->GetVisibleBubbles(*candidates, false, 0,
                                                      [](OnBoardBubble* bubble) { return IsCandidate(*bubble); });
    if (!candidates->empty()) {
        ListExtension::Shuffle(*candidates);
        const int candidateCount = static_cast<int>(candidates->size());
        // Pairs spirits from the back of the list with shuffled candidates, so removal by swap
        // does not disturb the entries still to visit. With 3 spirits and 2 candidates, spirits 2
        // and 1 are tried and spirit 0 keeps wandering.
        for (int i = static_cast<int>(m_wanderSpirits.size()) - 1, j = 0; i >= 0 && j < candidateCount; --i, ++j) {
            OnBoardBubble* candidate = (*candidates)[static_cast<size_t>(j)];
            // Another spirit already flies to this cell. Both the candidate and the spirit are
            // passed over until a later pass.
            if (HasTargetFor(candidate->pos())) continue;
            BubbleSpirit* spirit = m_wanderSpirits[static_cast<size_t>(i)];
            ListExtension::RemoveBySwap(m_wanderSpirits, i);
            spirit->SetTarget(candidate);
        }
        m_bubbleSystem->ResetHangTime();
    }
    ListPool<OnBoardBubble*>::Release(candidates);

    // Only spirits still without a target can expire, since those given one above have left this
    // list.
    for (int i = static_cast<int>(m_wanderSpirits.size()) - 1; i >= 0; --i) {
        BubbleSpirit* spirit = m_wanderSpirits[static_cast<size_t>(i)];
        if (spirit->m_wanderTime <= kMaxWanderTime) continue;
        ListExtension::RemoveBySwap(m_wanderSpirits, i);
        DestroySpirit(*spirit);
    }
}

bool BubbleSystem::BubbleSpiritController::HasTargetFor(Engine::Vector2Int point) const {
    for (const BubbleSpirit* spirit : m_spirits)
        if (spirit->m_targetBubble != nullptr && spirit->m_targetBubble->pos() == point) return true;
    return false;
}

void BubbleSystem::BubbleSpiritController::OnTargetReach(BubbleSpirit& spirit) {
    const bool struck = m_bubbleSystem->OnSpiritReachTarget(spirit.m_targetBubble->pos(), spirit.m_spiritType);
    // Cleared before the branch, so a spirit that goes back to wandering no longer reserves the
    // cell in HasTargetFor.
    spirit.ClearTarget();
    if (struck)
        DestroySpirit(spirit);
    else
        OnTargetInvalid(spirit);
}

void BubbleSystem::BubbleSpiritController::OnTargetInvalid(BubbleSpirit& spirit) {
    // Restarts the wander time, giving the spirit its full wait again. It must not be in the
    // waiting list already, or it would be listed twice.
    spirit.SetWander();
    m_wanderSpirits.push_back(&spirit);
}

// Does not touch m_wanderSpirits, so a caller destroying a waiting spirit must take it out of that
// list itself.
void BubbleSystem::BubbleSpiritController::DestroySpirit(BubbleSpirit& spirit) {
    m_bubbleSystem->presentation().PlayBombBurstWorld(spirit.transform().position(), false);
    if (spirit.m_node != nullptr) m_spirits.Remove(*spirit.m_node);
    // The grow-in tween may still be running on this transform, so it is ended before the object
    // goes.
    Engine::Tweens::Kill(&spirit.transform());
    Engine::Destroy(spirit.gameObject());
}

void BubbleSystem::BubbleSpiritController::DestroyAllWanderBubble() {
    // Spirits already sent to a target are not in this list and fly on.
    for (BubbleSpirit* spirit : m_wanderSpirits) DestroySpirit(*spirit);
    m_wanderSpirits.clear();
}

bool BubbleSystem::BubbleSpiritController::HasMovingSpirit() const {
    // A targeted spirit that still has its wander mark does not count as moving.
    for (const BubbleSpirit* spirit : m_spirits)
        if (!spirit->m_isWander) return true;
    return false;
}

void BubbleSystem::BubbleSpiritController::Tick() {
    for (auto* node = m_spirits.First(); node != nullptr;) {
        // Read before the tick, because a spirit that strikes its target is destroyed along with
        // its node.
        auto* next = node->Next();
        BubbleSpirit* spirit = node->Value();
        if (!Engine::Tweens::IsTweening(&spirit->transform())) spirit->Tick();
        node = next;
    }
}

}  // namespace Morvu::BubbleGameNS
