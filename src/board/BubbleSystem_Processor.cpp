// The processor chain of the bubble system.
#include <array>

#include "board/BoardManager.h"
#include "board/BubbleCuttleFishController.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleFinder.h"
#include "board/BubbleSpirit.h"
#include "board/BubbleSystem.h"
#include "board/BubbleWingController.h"
#include "board/ColorMatchBoardModifier.h"
#include "board/DirectionalLaserController.h"
#include "board/OnBoardBubble.h"
#include "board/RainbowBoardModifier.h"
#include "board/TimboController.h"
#include "board/TintBombBoardModifier.h"
#include "core/ListPool.h"
#include "engine/core/Random.h"
#include "board/BubbleSpring.h"
#include "board/BubbleView.h"
#include "board/CuttleFishViewState.h"
#include "board/IBoardPresentation.h"
#include "board/IBubbleIdleAnimation.h"

namespace Morvu::BubbleGameNS {

using Engine::Vector2Int;
using Tag = BubbleTagDef::Tag;

namespace {
bool Has(const OnBoardBubble& bubble, Tag tags) { return BubbleDefExtension::HasAnyTag(bubble.def, tags); }
}  // namespace

// The order matters. Start strips wings, webs, ink and clouds before anything else looks at the
// bubble, and Fragile takes layers off before colours are compared. A processor returns true when
// it has dealt with the entry and false to leave it to the next. ColorBubbleMatch returns true for
// every coloured bubble, so the processors behind it act on colourless ones.
void BubbleSystem::RegisterProcessor() {
    m_bubbleProcessor = {
        &BubbleSystem::Processor_Start,         &BubbleSystem::Processor_Fragile,
        &BubbleSystem::Processor_ColorBubbleMatch, &BubbleSystem::Processor_DirectionalLaser,
        &BubbleSystem::Processor_Lightning,     &BubbleSystem::Processor_Bomb,
        &BubbleSystem::Processor_TintBomb,      &BubbleSystem::Processor_Modified,
        &BubbleSystem::Processor_Absorb,        &BubbleSystem::Processor_FireSpirit,
        &BubbleSystem::Processor_RocketSpirit,  &BubbleSystem::Processor_MatchAllColor,
        &BubbleSystem::Processor_BigBomb,       &BubbleSystem::Processor_CloneBubble,
        &BubbleSystem::Processor_Last,
    };
}

// Both player reasons give the same cause. A modifier entry asks its modifier, and one without a
// modifier falls back to None.
EffectCauseReason BubbleSystem::GetCauseReason(const SolveBubbleInfo& entry) {
    switch (entry.reason) {
        case Reason::PlayerBubbleCollided:
        case Reason::PlayerBubble:
            return EffectCauseReason::PlayerBubbleCollide;
        case Reason::BoardModifier:
            return entry.boardModifier != nullptr ? entry.boardModifier->CauseReason() : EffectCauseReason::None;
        default:
            return EffectCauseReason::None;
    }
}

bool BubbleSystem::Processor_Start(OnBoardBubble& bubble, SolveBubbleInfo& entry) {
    const bool attack = IsAttackReason(entry.reason);
    // Wing, bug and Timbo go even when the bubble turns out to be closed, because this runs before
    // the blockerCloseState check.
    if (attack) {
        if (bubble.wing != nullptr && m_wingController != nullptr) m_wingController->RemoveWing(bubble);
        if (bubble.bubbleBug != nullptr) RemoveBug(bubble);
        if (bubble.timbo != nullptr) RemoveTimbo(bubble);
    }
    // A closed bubble ends the chain here. At most it remembers the hit, and only if it is nailed,
    // colourless and without a gem.
    if (bubble.def.blockerCloseState) {
        if (attack && bubble.IsNailed() && bubble.def.color == 0 && !Has(bubble, Tag::AttachedGem)) bubble.wasHit = true;
        return true;
    }
    // Still on its way to a target, the winged bubble is turned into a wanderer and survives this
    // entry. An attack reason has already tried to take the wing off above.
    if (bubble.wing != nullptr && bubble.wing->m_isFlying && bubble.wing->m_hasTarget) {
        bubble.wing->m_hasTarget = false;
        m_wingController->AddWanderBubble(bubble);
        return true;
    }
    // The shot itself does nothing to clones and penetrable bubbles. They react to other reasons,
    // such as NeighbourRemoved for a clone.
    if (entry.reason == Reason::PlayerBubbleCollided && Has(bubble, Tag::ColorClone | Tag::Penetrable)) return true;

    if (Has(bubble, Tag::SpiderWeb)) {
        // The shot cannot tear the web off a coloured bubble by touching it; a colourless one
        // loses its web this way.
        if (entry.reason == Reason::PlayerBubbleCollided && bubble.def.color != 0) return true;
        BubbleDefExtension::RemoveTag(bubble.def, Tag::SpiderWeb);
        RebuildView(bubble);
        presentation().PlaySpiderWebBurstWorld(ViewWorldPosition(bubble));
        // The web absorbs the hit, so the bubble underneath needs another one. A spirit goes
        // through and also acts on the bubble in the same pass.
        if (entry.reason != Reason::Spirit) return true;
    }
    if (bubble.cuttleFishState != nullptr) {
        // Without an attack the cuttlefish acts instead of suffering: while its view exists and it
        // is not in the controller yet, it inks a random target. If only the ink holder is left,
        // the ink is cleaned off.
        if (!attack) {
            if (bubble.cuttleFishState->cuttleFishView != nullptr) {
                if (!bubble.cuttleFishState->isInController) m_cuttleFishController->InjectInkToRandomTarget(bubble);
            } else if (bubble.cuttleFishState->inkViewHolder != nullptr) {
                presentation().PlayInkSplashWorld(ViewWorldPosition(bubble));
                m_boardManager->RemoveCuttleFish(bubble, true, true, true);
            }
            return true;
        }
        m_boardManager->RemoveCuttleFish(bubble, true, true, true);
        presentation().PlayInkSplashWorld(ViewWorldPosition(bubble));
        // As with the web, losing the cuttlefish uses up the hit unless a spirit brought it.
        if (entry.reason != Reason::Spirit) return true;
    }
    // Unlike web and ink, a cloud does not use up the hit, so the bubble goes on down the chain.
    if (Has(bubble, Tag::Clouded)) {
        RemoveCloud(bubble);
        RebuildView(bubble);
    }
    if (!Has(bubble, Tag::Volcano | Tag::Smoke | Tag::Penetrable)) return false;

    PlayBurstAnimation(bubble, EffectCauseReason::PlayerBubbleCollide);
    // True means the gem controller owns the bubble now, so it must not be removed a second time.
    if (!OnTriggerBubbleWillBeDestroy(bubble, &entry)) {
        m_boardManager->RemoveBubbleFromBoard(bubble, false);
        m_boardManager->DestroyBubbleView(bubble);
    }
    return true;
}

bool BubbleSystem::Processor_Fragile(OnBoardBubble& bubble, SolveBubbleInfo& entry) {
    BubbleDef& def = bubble.def;
    if (def.fragile == 0) return false;
    // A coloured layer resists other colours. With fragileColor 3 and an arg of colour 5 the layer
    // stays and the entry passes on; an arg of colour 3 or 0, or no arg, breaks it.
    if (entry.arg != nullptr && def.fragileColor != 0 && entry.arg->def.color != 0 &&
        entry.arg->def.color != def.fragileColor)
        return false;
    // One layer per entry. With fragile at 2 the first entry leaves 1 and only redraws the bubble,
    // the second leaves 0 and goes on to the removal below.
    --def.fragile;
    if (bubble.wing != nullptr && m_wingController != nullptr) m_wingController->RemoveWing(bubble);
    PlayBurstAnimation(bubble, EffectCauseReason::PlayerBubbleCollide);
    if (entry.reason == Reason::PlayerBubbleCollided && m_context.playerBubble != nullptr) {
        OnBoardBubble* shot = m_context.playerBubble->onBoardBubble;
        // A coloured shot is used up by cracking the layer. A colourless one is kept, and a shot
        // already marked is skipped so it is not removed twice.
        if (shot != nullptr && !shot->isMarkedTobeRemoved && shot->def.color != 0) {
            PlayBurstAnimation(*shot, EffectCauseReason::PlayerBubbleCollide);
            m_boardManager->RemoveBubbleFromBoard(*shot, false);
            m_boardManager->DestroyBubbleView(*shot);
        }
    }
    if (def.fragile > 0) {
        RebuildView(bubble);
        return true;
    }
    // Counted only when the last layer breaks and the shot did it; cracking an outer layer returns
    // earlier.
    if (entry.reason == Reason::PlayerBubbleCollided) ++m_context.positiveBoardModifierCount;
    if (OnTriggerBubbleWillBeDestroy(bubble, &entry)) return true;
    if (Has(bubble, Tag::RandomBooster)) {
        presentation().PlayClone(bubble.boardPosition);
        ChangeToRandomBoosterBubble(bubble);
    }
    m_boardManager->RemoveBubbleFromBoard(bubble, false);
    m_boardManager->DestroyBubbleView(bubble);
    return true;
}

bool BubbleSystem::Processor_ColorBubbleMatch(OnBoardBubble& bubble, SolveBubbleInfo& entry) {
    if (bubble.def.color == 0) return false;
    if (bubble.def.blockerCloseState) return true;
    // The bubble that was hit does nothing itself. The match is looked for from the shot, whose
    // entry has the reason PlayerBubble.
    if (entry.reason == Reason::PlayerBubbleCollided) return true;

    const bool canCauseMatch = entry.reason == Reason::PlayerBubble ||
                               (entry.reason == Reason::Spirit && entry.spiritType == BubbleSpirit::SpiritType::FireElf);
    if (canCauseMatch) {
        const bool noSpirit = entry.spiritType == BubbleSpirit::SpiritType::None;
        auto modifier = std::make_shared<ColorMatchBoardModifier>();
        // The source is the zero point for the distances in its group.
        bubble.distanceFromSource = 0;
        m_bubbleFinder->FindMatchColor(bubble, modifier->matchedBubble, OnBoardBubble::NextVersion());
        // A shot that makes a list of two stops here and stays on the board; a list of three pops.
        // A fire elf skips this limit and pops even a single bubble.
        if (modifier->matchedBubble.size() < 3 && noSpirit) return true;
        if (IsPlayerBubble(bubble) && noSpirit) m_context.isPlayerBubbleCauseColorMatch = true;
        bubble.isMarkedTobeRemoved = true;
        modifier->sourceBubble = &bubble;
        StartBoardModifier(modifier, modifier->matchedBubble, true);
        return true;
    }
    // The bubble may still have a layer queued for this colour match. Peeling it uses up the
    // entry, so the bubble itself is not popped.
    if (entry.boardModifier != nullptr && entry.boardModifier->IsColorMatch() &&
        entry.peelIndex != SolveBubbleInfo::kNoPeel && entry.boardModifier->PeelQueuedLayer(bubble, entry.peelIndex))
        return true;
    // Must come before OnBubbleWillBeDestroy, which may destroy the view that plays it.
    PlayBurstAnimation(bubble, GetCauseReason(entry));
    OnBubbleWillBeDestroy(bubble, entry.boardModifier);
    return true;
}

// Walks the neighbours of each neighbour, which covers the two rings around the bomb: at most 6 +
// 12 = 18 other cells. The bomb heads the list itself.
bool BubbleSystem::Processor_TintBomb(OnBoardBubble& bubble, SolveBubbleInfo&) {
    if (!Has(bubble, Tag::TintBomb)) return false;
    auto modifier = std::make_shared<TintBombBoardModifier>();
    std::vector<OnBoardBubble*>& list = modifier->matchedBubble;
    list.push_back(&bubble);
    const int32_t version = OnBoardBubble::NextVersion();
    const Vector2Int centre = bubble.pos();
    // The neighbour offsets depend on whether the row is odd or even, so the table is picked again
    // for each ring cell.
    for (const Vector2Int ringOffset : HexGrid::s_oneCell_offsetNeighbors[centre.y & 1]) {
        const Vector2Int ringCell = centre + ringOffset;
        if (!m_board->IsValidOffsetPoint(ringCell, true)) continue;
        for (const Vector2Int offset : HexGrid::s_oneCell_offsetNeighbors[ringCell.y & 1]) {
            const Vector2Int cell = ringCell + offset;
            if (!m_board->IsValidOffsetPoint(cell, true)) continue;
            OnBoardBubble* target = m_board->GetBubble(cell);
            if (target == nullptr || target == &bubble || target->isMarkedTobeRemoved ||
                target->searchVersion == version || target->inModify != 0)
                continue;
            // Stamped before the colour test, so a rejected bubble reached again from another ring
            // cell is dropped at once, and an accepted one is listed only once.
            target->searchVersion = version;
            if (target->def.blockerCloseState || target->def.color == 0 || Has(*target, Tag::Switch)) continue;
            list.push_back(target);
        }
    }
    bubble.isMarkedTobeRemoved = true;
    modifier->sourceBubble = &bubble;
    StartBoardModifier(modifier, list, false);
    return true;
}

bool BubbleSystem::Processor_MatchAllColor(OnBoardBubble& bubble, SolveBubbleInfo&) {
    if (!Has(bubble, Tag::MatchAllColor)) return false;
    auto modifier = std::make_shared<RainbowBoardModifier>();
    modifier->sourceBubble = &bubble;
    std::vector<OnBoardBubble*>* found = ListPool<OnBoardBubble*>::Get();
    for (const uint8_t color : BubbleDef::kValidColorIndex) {
        if (color == BubbleDef::kRandomColorIndex) continue;
        // One pooled list serves all colours, so it has to be emptied before each search.
        found->clear();
        m_bubbleFinder->FindMatchColor(bubble.pos(), color, *found);
        // The first colour to reach a cell keeps it; later colours cannot add it again. The
        // distance is copied into the entry because it is stored on the bubble, where another
        // search can overwrite it.
        for (OnBoardBubble* reached : *found)
            if (modifier->positionSet.insert(reached->pos()).second)
                modifier->bubbles.push_back({reached->distanceFromSource, reached, color});
    }
    ListPool<OnBoardBubble*>::Release(found);
    bubble.isMarkedTobeRemoved = true;
    // The source goes in last, with distance 0 and colour 0, after the colour searches have filled
    // the list.
    modifier->bubbles.push_back({0, &bubble, 0});
    std::vector<OnBoardBubble*>* entered = ListPool<OnBoardBubble*>::Get();
    for (const RainbowBoardModifier::Data& data : modifier->bubbles) entered->push_back(data.bubble);
    StartBoardModifier(modifier, *entered, true);
    // The list goes back to the pool right after the call, so the modifier must work from its own
    // data and not keep a reference to it.
    ListPool<OnBoardBubble*>::Release(entered);
    return true;
}

bool BubbleSystem::Processor_CloneBubble(OnBoardBubble& bubble, SolveBubbleInfo& entry) {
    if (!Has(bubble, Tag::ColorClone)) return false;
    // With arg, a popped neighbour offers its colour and the clone takes it. Without arg there is
    // nothing to copy and the clone is simply removed.
    if (entry.arg != nullptr) {
        CloneBubbleColor(bubble, *entry.arg);
    } else {
        m_boardManager->RemoveBubbleFromBoard(bubble, false);
        m_boardManager->DestroyBubbleView(bubble);
    }
    return true;
}

// Closes the chain: an entry that no processor claimed still ends as handled.
bool BubbleSystem::Processor_Last(OnBoardBubble&, SolveBubbleInfo&) { return true; }

// Replaces the clone with a new coloured bubble in the same cell instead of editing it, so kind
// and view are built afresh.
void BubbleSystem::CloneBubbleColor(OnBoardBubble& clone, const OnBoardBubble& target) {
    presentation().PlayClone(clone.boardPosition);
    // Tags and spring have to be taken before the clone is removed. The spring changes owner and
    // later passes to the new bubble.
    const Tag tags = clone.def.tags;
    std::unique_ptr<BubbleSpring> spring = std::move(clone.bubbleSpring);
    m_boardManager->RemoveBubbleFromBoard(clone, false);
    m_boardManager->DestroyBubbleView(clone);

    BubbleDef def;
    def.kindType = BubbleKind::Type::Color;
    def.color = target.def.color;
    // Only Timbo and Wing survive. A clone tagged ColorClone, Timbo and Clouded becomes a coloured
    // bubble with Timbo alone.
    def.tags = tags & (Tag::Timbo | Tag::Wing);
    def.pos = clone.pos();
    OnBoardBubble* colored = m_boardManager->CreateOnBoardBubble(def);
    if (colored == nullptr) return;
    colored->bubbleSpring = std::move(spring);
    m_boardManager->CreateOnBoardBubbleView(colored);
    if (colored->timbo != nullptr && m_timboController != nullptr) m_timboController->RefreshTimboView(*colored);
    // The new bubble does not inherit the old one's place on the roof, so a root row bubble has to
    // be attached again.
    if (m_boardManager->IsAtRootRow(*colored)) m_boardManager->AddToRoof(*colored);
}

// Returns the new booster, or null if it could not be created; by then the old bubble is already
// detached.
OnBoardBubble* BubbleSystem::ChangeToRandomBoosterBubble(OnBoardBubble& bubble) {
    static constexpr std::array<BubbleKind::Type, 5> kBoosterTypes = {
        BubbleKind::Type::Bomb, BubbleKind::Type::Lightning, BubbleKind::Type::DirectionalLaser,
        BubbleKind::Type::LittleSpirit, BubbleKind::Type::Spirit};
    const Vector2Int pos = bubble.pos();
    if (bubble.isOnBoard()) m_boardManager->DetachBubbleOnBoard(bubble, false);
    BubbleDef def;
    // The index must stay between 0 and 4, so the upper bound passed here, the array size, has to
    // be exclusive.
    def.kindType = kBoosterTypes[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(kBoosterTypes.size())))];
    def.pos = pos;
    // Only the laser has a direction, which FindLaserTargets later reads from def.rotation.
    if (def.kindType == BubbleKind::Type::DirectionalLaser) def.rotation = DirectionalLaserController::NextRotation();
    OnBoardBubble* booster = m_boardManager->CreateOnBoardBubble(def);
    if (booster == nullptr) return nullptr;
    if (m_boardManager->IsAtRootRow(*booster)) m_boardManager->AddToRoof(*booster);
    BubbleView* view = m_boardManager->CreateOnBoardBubbleView(booster);
    if (auto* idle = dynamic_cast<IBubbleIdleAnimation*>(view)) idle->PlayIdleAnimation();
    return booster;
}

}  // namespace Morvu::BubbleGameNS
