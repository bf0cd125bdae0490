// The processors of the special bubbles that fire, give or take shots, swallow the shot or release spirits,
// with their target searches, and the volcano and black-hole entry points.
#include <algorithm>
#include <memory>
#include <vector>

#include "board/IBubbleLevel.h"
#include "board/AbsorbBoardModifier.h"
#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BombBoardModifier.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleSpiritController.h"
#include "board/BubbleSystem.h"
#include "board/DirectionalLaserBoardModifier.h"
#include "board/HexGrid.h"
#include "board/LightningBoardModifier.h"
#include "board/OnBoardBubble.h"
#include "board/VolcanoBoardModifier.h"
#include "board/BubbleSpring.h"
#include "board/BubbleView.h"
#include "board/IBoardPresentation.h"

namespace Morvu::BubbleGameNS {

using Engine::Vector2Int;
using Tag = BubbleTagDef::Tag;

namespace {

/// How many spirits a fire-elf or rocket bubble releases.
constexpr int kSpiritsPerBubble = 3;

bool Has(const OnBoardBubble& bubble, Tag tags) { return BubbleDefExtension::HasAnyTag(bubble.def, tags); }

/// Appends the bubble to a target list that starts with `source`: not the source, not removed, and not yet
/// stamped with `version`, which it then carries.
void AppendTarget(std::vector<OnBoardBubble*>& list, const OnBoardBubble& source, int32_t version,
                  OnBoardBubble* bubble) {
    // The version stamp keeps the list free of duplicates, so each search needs a fresh
    // NextVersion; an old number would hide bubbles stamped by an earlier search.
    if (bubble == nullptr || bubble == &source || bubble->isMarkedTobeRemoved || bubble->searchVersion == version)
        return;
    bubble->searchVersion = version;
    list.push_back(bubble);
}

}  // namespace

// Target searches.

void BubbleSystem::FindLaserTargets(OnBoardBubble& laser, std::vector<OnBoardBubble*>& list) const {
    list.push_back(&laser);
    const int32_t version = OnBoardBubble::NextVersion();
    // In cube coordinates a direction is the same step on every row, while in offset coordinates
    // it changes between odd and even rows.
    const Vector2Int start = HexGrid::OffsetPointToCubePoint(laser.pos());
    // The remainder keeps the index inside the direction table when the rotation exceeds its size.
    const Vector2Int direction = HexGrid::MainDirections[laser.def.rotation % HexGrid::MainDirections.size()];
    // A laser above the visible rows keeps its own row as the limit. With the visible top at 12
    // and the laser on row 14, a limit of 12 would end a downward ray at its first step on row 13.
    const int32_t topRow = std::max(laser.pos().y, m_boardManager->GetVisibleTopRow(true, 1));
    for (int k = 1;; ++k) {
        const Vector2Int cube{start.x + k * direction.x, start.y + k * direction.y};
        if (cube.y < m_board->m_bottomRowY || cube.y > topRow) break;
        const Vector2Int cell = HexGrid::CubePointToOffsetPoint(cube);
        // Also ends a ray that stays on one row, which the row limits above never stop.
        if (!m_board->IsValidOffsetPoint(cell, true)) break;
        AppendTarget(list, laser, version, m_board->GetBubble(cell));
    }
}

void BubbleSystem::FindLightningTargets(OnBoardBubble& lightning, std::vector<OnBoardBubble*>& list) const {
    list.push_back(&lightning);
    const int32_t version = OnBoardBubble::NextVersion();
    const int32_t row = lightning.pos().y;
    // The row is fetched from a ring buffer, so each cell's own row number is compared before its
    // bubble counts.
    for (const BoardGrid_Cell* cell : m_board->m_ringBuffer.GetRow(row))
        if (cell->Position().y == row) AppendTarget(list, lightning, version, cell->bubble);
}

// Radius 1 takes the direct neighbours, at most 6 bubbles besides the bomb. Any radius from 2 up
// takes two rings, at most 18. Unlike the tint bomb it also takes colourless and closed bubbles;
// their own processors decide what the hit does.
void BubbleSystem::FindBombTargets(OnBoardBubble& bomb, int radius, std::vector<OnBoardBubble*>& list) const {
    list.push_back(&bomb);
    const int32_t version = OnBoardBubble::NextVersion();
    const Vector2Int centre = bomb.pos();
    for (const Vector2Int ringOffset : HexGrid::s_oneCell_offsetNeighbors[centre.y & 1]) {
        const Vector2Int ringCell = centre + ringOffset;
        if (!m_board->IsValidOffsetPoint(ringCell, true)) continue;
        if (radius < 2) {
            AppendTarget(list, bomb, version, m_board->GetBubble(ringCell));
            continue;
        }
        // Neighbouring ring cells reach the same cells, and the centre too. AppendTarget drops
        // these repeats.
        for (const Vector2Int offset : HexGrid::s_oneCell_offsetNeighbors[ringCell.y & 1]) {
            const Vector2Int cell = ringCell + offset;
            if (m_board->IsValidOffsetPoint(cell, true)) AppendTarget(list, bomb, version, m_board->GetBubble(cell));
        }
    }
}

// Looks downwards for the first bubble in the way of the drop. The list must be empty on entry,
// since any content counts as a hit and ends the search.
void BubbleSystem::FindVolcanoHitTarget(const OnBoardBubble& volcano, std::vector<OnBoardBubble*>& list) const {
    const auto check = [&](Vector2Int cube) {
        OnBoardBubble* bubble = m_board->GetBubble(HexGrid::CubePointToOffsetPoint(cube));
        if (bubble != nullptr && !bubble->isMarkedTobeRemoved) list.push_back(bubble);
    };
    Vector2Int cube = HexGrid::OffsetPointToCubePoint(volcano.pos());
    while (cube.y > m_board->m_bottomRowY) {
        // Both lower neighbours are tested before the search stops, so a drop that falls between
        // two bubbles hits both.
        check(cube + HexGrid::SouthWest);
        check(cube + HexGrid::SouthEast);
        if (!list.empty()) return;
        // Goes two rows down at a time, to the cell below the gap between the two just tested.
        // From row 4 with the bottom row at 0, the loop runs at rows 4 and 2 and then ends.
        cube = {cube.x + 1, cube.y - 2};
        check(cube);
        if (!list.empty()) return;
    }
}

// Processors.

void BubbleSystem::FireSpecialBubble(OnBoardBubble& source, const std::shared_ptr<BoardModifier>& modifier,
                                     const std::vector<OnBoardBubble*>& targets) {
    source.isMarkedTobeRemoved = true;
    modifier->sourceBubble = &source;
    StartBoardModifier(modifier, targets, true);
}

bool BubbleSystem::Processor_DirectionalLaser(OnBoardBubble& bubble, SolveBubbleInfo&) {
    if (!Has(bubble, Tag::DirectionalLaser)) return false;
    auto modifier = std::make_shared<DirectionalLaserBoardModifier>();
    FindLaserTargets(bubble, modifier->matchedBubble);
    FireSpecialBubble(bubble, modifier, modifier->matchedBubble);
    return true;
}

bool BubbleSystem::Processor_Lightning(OnBoardBubble& bubble, SolveBubbleInfo&) {
    if (!Has(bubble, Tag::Lightning)) return false;
    std::vector<OnBoardBubble*> targets;
    FindLightningTargets(bubble, targets);
    auto modifier = std::make_shared<LightningBoardModifier>(std::move(targets), &bubble);
    // The local list was moved into the modifier and no longer holds the targets, so they are read
    // from matchedBubble.
    FireSpecialBubble(bubble, modifier, modifier->matchedBubble);
    return true;
}

bool BubbleSystem::Processor_Bomb(OnBoardBubble& bubble, SolveBubbleInfo&) {
    if (!Has(bubble, Tag::Bomb)) return false;
    auto modifier = std::make_shared<BombBoardModifier>();
    FindBombTargets(bubble, 1, modifier->matchedBubble);
    FireSpecialBubble(bubble, modifier, modifier->matchedBubble);
    return true;
}

bool BubbleSystem::Processor_BigBomb(OnBoardBubble& bubble, SolveBubbleInfo&) {
    if (!Has(bubble, Tag::BigBomb)) return false;
    auto modifier = std::make_shared<BombBoardModifier>();
    FindBombTargets(bubble, 2, modifier->matchedBubble);
    FireSpecialBubble(bubble, modifier, modifier->matchedBubble);
    return true;
}

bool BubbleSystem::Processor_Modified(OnBoardBubble& bubble, SolveBubbleInfo& entry) {
    if (!Has(bubble, Tag::Modified)) return false;
    if (entry.reason == Reason::PlayerBubbleCollided) ++m_context.positiveBoardModifierCount;
    // The shot supply changes for every trigger reason, while the count above goes up only when
    // the shot itself hit.
    if (m_bubbleGame != nullptr) m_bubbleGame->ChangeShotSupply(bubble.def.modifiedAddState);
    // The trigger hook runs first, as the argument, while the bubble still has its view; its
    // result tells whether a gem took the bubble.
    RemoveTriggeredBubble(bubble, OnTriggerBubbleWillBeDestroy(bubble, &entry));
    presentation().PlayModifiedBurst(bubble);
    return true;
}

bool BubbleSystem::Processor_Absorb(OnBoardBubble& bubble, SolveBubbleInfo& entry) {
    if (!Has(bubble, Tag::Absorb)) return false;
    // Only the shot can be swallowed. Any other hit is remembered in wasHit and leaves the black
    // hole in place.
    if (entry.reason != Reason::PlayerBubbleCollided) {
        bubble.wasHit = true;
        return true;
    }
    // A closed black hole still ends the chain but lets the shot be.
    if (bubble.def.blackHoleCloseState) return true;
    const BubbleView* view = m_context.playerBubble != nullptr ? m_context.playerBubble->bubbleView : nullptr;
    if (view == nullptr) return true;
    OnBoardBubble* shot = view->m_onBoardBubble;
    // A shot already marked is on its way out through another effect and must not be swallowed as
    // well.
    if (shot != nullptr && !shot->isMarkedTobeRemoved) AbsorbPlayerBubble(bubble, *shot);
    return true;
}

// Counterpart to OnTriggerBubbleWillBeDestroy: takes its result and removes the bubble only if no
// gem collection has claimed it.
void BubbleSystem::RemoveTriggeredBubble(OnBoardBubble& bubble, bool takenByGem) {
    if (takenByGem) return;
    presentation().PlaySoapBubbleBurstWorld(ViewWorldPosition(bubble), true);
    m_boardManager->RemoveBubbleFromBoard(bubble, false);
    m_boardManager->DestroyBubbleView(bubble);
}

void BubbleSystem::ReleaseSpirits(OnBoardBubble& bubble, SolveBubbleInfo& entry, BubbleSpirit::SpiritType type) {
    if (entry.reason == Reason::PlayerBubbleCollided) ++m_context.positiveBoardModifierCount;
    if (m_spiritController != nullptr) {
        // Read once before the removal below, so all spirits start from where the bubble was
        // drawn.
        const Engine::Vector3 position = ViewWorldPosition(bubble);
        for (int i = 0; i < kSpiritsPerBubble; ++i) m_spiritController->CreateSpirit(position, type);
    }
    // The hook can add one more spirit: a bubble that also carries AttachedFireElf releases its
    // three and then a fourth.
    RemoveTriggeredBubble(bubble, OnTriggerBubbleWillBeDestroy(bubble, &entry));
}

bool BubbleSystem::Processor_FireSpirit(OnBoardBubble& bubble, SolveBubbleInfo& entry) {
    if (!Has(bubble, Tag::FireElf)) return false;
    ReleaseSpirits(bubble, entry, BubbleSpirit::SpiritType::FireElf);
    return true;
}

bool BubbleSystem::Processor_RocketSpirit(OnBoardBubble& bubble, SolveBubbleInfo& entry) {
    if (!Has(bubble, Tag::LittleSpirit)) return false;
    ReleaseSpirits(bubble, entry, BubbleSpirit::SpiritType::Rocket);
    return true;
}

// The black hole and the volcanoes.

void BubbleSystem::AbsorbPlayerBubble(OnBoardBubble& blackHole, OnBoardBubble& shot) {
    shot.bubbleSpring.reset();
    shot.isMarkedTobeRemoved = true;
    auto modifier = std::make_shared<AbsorbBoardModifier>();
    modifier->playerBubble = &shot;
    modifier->sourceBubble = &blackHole;
    StartBoardModifier(modifier, {}, false);
}

void BubbleSystem::TriggerVolcano() {
    // With no volcano on the board, no modifier is started at all.
    if (m_board->GetKind(BubbleKind::Type::Volcano).Empty()) return;
    StartBoardModifier(std::make_shared<VolcanoBoardModifier>(), {}, false);
}

// The bubbles were picked when the drop set off, so each is checked again on landing: it may have
// been popped, closed or taken off the board since. The list must not hold null.
void BubbleSystem::OnVolcanoDropReach(const std::vector<OnBoardBubble*>& bubbles) {
    for (OnBoardBubble* bubble : bubbles)
        if (!bubble->isMarkedTobeRemoved && !bubble->def.blockerCloseState && bubble->isOnBoard())
            AddBubbleToSolve(bubble, Reason::Volcano);
}

}  // namespace Morvu::BubbleGameNS
