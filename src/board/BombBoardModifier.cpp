/*
 * Runs a blast as one routine: the push and burst effect come at once, then after a frame
 * matchedBubble is ranked by hex distance from the source and given to the base ring walk, and
 * completion is reported a frame after that. The source and matchedBubble must be set before
 * Start.
 */
#include "board/BombBoardModifier.h"

#include "board/BubbleDefExtension.h"
#include "board/HexGridExtension.h"
#include "board/OnBoardBubble.h"
#include "board/IBoardPresentation.h"

namespace Morvu::BubbleGameNS {

// The routine keeps this shared pointer as its parameter, so the modifier outlives its waits.
void BubbleSystem::BombBoardModifier::Start() { m_bubbleSystem->StartRoutine(StartCo(shared_from_this())); }

Engine::Routine BubbleSystem::BombBoardModifier::StartCo(std::shared_ptr<BoardModifier> self) {
    BubbleSystem& system = *m_bubbleSystem;
    const bool fromBooster =
        sourceBubbleDef.has_value() && BubbleDefExtension::HasAnyTag(*sourceBubbleDef, BubbleTagDef::Tag::Booster);
    const Engine::Vector3 position = system.ViewWorldPosition(*sourceBubble);
    system.presentation().AddCircleForce(position,
                                                        fromBooster ? kBoosterPushStrength : kBoardPushStrength);
    system.presentation().PlayBombBurstWorld(position, fromBooster);
    co_await Engine::NextFrame();

    const Engine::Vector2Int centre = HexGridExtension::OffsetPointToCubePoint(sourceBubble->pos());
    std::vector<RingEntry> entries;
    entries.reserve(matchedBubble.size());
    for (size_t i = 0; i < matchedBubble.size(); ++i) {
        const Engine::Vector2Int cube = HexGridExtension::OffsetPointToCubePoint(matchedBubble[i]->pos());
        entries.push_back({HexGridExtension::CubePointDistance(cube, centre), matchedBubble[i], static_cast<int>(i)});
    }
    // The walk waits at each change of distance, so unsorted distances 1, 2, 1 would cost three
    // waits instead of two.
    SortByDistance(entries);
    co_await WalkRingsCo(std::move(entries));
    co_await Engine::NextFrame();
    system.OnBoardModifierCompleted(*self);
}

// Replaces the base's single frame, so a blast reaching two rings spends about 0.16 seconds
// waiting between them.
Engine::Routine BubbleSystem::BombBoardModifier::RingWaitCo() { co_await Engine::WaitForSeconds(kRingDelay); }

}  // namespace Morvu::BubbleGameNS
