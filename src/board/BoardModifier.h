#pragma once
// Base of the timed board effects.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "board/BubbleDef.h"
#include "board/BubbleSystem.h"
#include "board/EffectCauseReason.h"
#include "engine/core/PointerSet.h"
#include "engine/kernel/Routine.h"

namespace Morvu::BubbleGameNS {

class OnBoardBubble;

/// The bubbles that have reacted to one of a board modifier's pops. A bubble takes the mark of the first live
/// modifier it reacts to into its record, where a pop's look at its neighbours finds it with the rest of what it
/// reads; a bubble another live modifier has marked already is kept in a set.
class ReactedBubbles {
public:
    ReactedBubbles();
    ~ReactedBubbles();
    ReactedBubbles(const ReactedBubbles&) = delete;
    ReactedBubbles& operator=(const ReactedBubbles&) = delete;

    /// Adds `bubble`; true when it had not reacted yet.
    bool insert(OnBoardBubble* bubble);
    /// 1 when `bubble` has reacted, else 0.
    size_t count(const OnBoardBubble* bubble) const;

private:
    /// Whether a mark belongs to a set that still exists.
    static bool IsLive(uint32_t mark);

    uint32_t m_mark;
    Engine::PointerSet<OnBoardBubble> m_others;
    /// The marks of the sets that exist, in increasing order. Marks are never reused.
    static inline std::vector<uint32_t> s_liveMarks;
    static inline uint32_t s_nextMark = 1;
};

/// The timed part of a shot's effect: a processor decides which bubbles the effect reaches, and the modifier
/// pops them over time by putting each into the solve queue, where the processor chain decides what the
/// strike does. Runs as a routine of the bubble system beside the round; the round cannot end while one runs.
/// A modifier is shared: the running list and every queue entry it made keep it alive.
class BubbleSystem::BoardModifier : public std::enable_shared_from_this<BoardModifier> {
public:
    virtual ~BoardModifier() = default;

    /// Takes the owner and a copy of the source's definition, and postpones the next hang check.
    void Init(BubbleSystem* bubbleSystem);
    /// Starts the modifier's routine on the bubble system.
    virtual void Start() = 0;
    /// The cause handed to the burst animation of a bubble this modifier strikes.
    virtual EffectCauseReason CauseReason() const { return EffectCauseReason::None; }
    /// Whether completing the modifier counts a positive event for the combo.
    virtual bool IsPositive() const { return false; }
    /// Whether the modifier is a colour match or a rainbow, whose queue entries carry a peel check.
    virtual bool IsColorMatch() const { return false; }
    /// The peel check of a queued entry (`SolveBubbleInfo::peelIndex`): true when a colour layer came off the
    /// bubble and it stays. Only the modifiers that queue entries with a peel index answer it.
    virtual bool PeelQueuedLayer(OnBoardBubble&, int32_t) { return false; }

    BubbleSystem* m_bubbleSystem = nullptr;
    OnBoardBubble* sourceBubble = nullptr;
    /// The source's definition when the modifier was made.
    std::optional<BubbleDef> sourceBubbleDef;
    /// Neighbours that have already reacted to one of this modifier's pops.
    ReactedBubbles affectedBubbleOnDestroy;

protected:
    /// One bubble of a ring-by-ring walk: its distance from the source and its place in the modifier's list.
    struct RingEntry {
        int distance = 0;
        OnBoardBubble* bubble = nullptr;
        int index = 0;
    };

    /// Walks the entries (sorted by distance, the source first) by the common ring rules: each bubble stops
    /// being worked on, the source pops, bubbles already removed are passed over, the first bubble of each new
    /// ring waits (`RingWaitCo`) and the rest are queued (`QueueRingBubble`).
    Engine::Routine WalkRingsCo(std::vector<RingEntry> entries);
    /// The wait before a new ring: one frame unless the modifier sets its own.
    virtual Engine::Routine RingWaitCo();
    /// Pops the source with this modifier.
    virtual void PopSource(OnBoardBubble& source);
    /// Queues a reached bubble with this modifier.
    virtual void QueueRingBubble(const RingEntry& entry);
    /// Sorts ring entries by distance, keeping the list order among equal distances.
    static void SortByDistance(std::vector<RingEntry>& entries);
};

}  // namespace Morvu::BubbleGameNS
