#pragma once
// The cuttlefish and their ink.
#include <vector>

#include "board/BubbleController.h"
#include "engine/kernel/Routine.h"

namespace Morvu::BubbleGameNS {

class CuttleFishEffect;

/// When a bubble carrying a cuttlefish is hit, the cuttlefish leaves and squirts ink onto a random visible
/// colour bubble higher up the board, which is then colour-blocked until a hit clears it. Hits that arrive
/// together share one target search, so their ink lands on different bubbles. The round waits for every
/// search and ink flight.
class BubbleSystem::BubbleCuttleFishController : public BubbleSystem::BubbleController {
public:
    /// One hit waiting for its ink target.
    struct FindTargetContext {
        OnBoardBubble* sourceBubble = nullptr;
        OnBoardBubble* targetBubble = nullptr;
        /// The target search has dealt with this hit (with or without a target).
        bool hasAssignTarget = false;
    };

    /// Queues a hit on a bubble whose cuttlefish is still free.
    void InjectInkToRandomTarget(OnBoardBubble& source);
    /// The bubble has a cuttlefish that the controller is not moving yet.
    static bool IsValidSourceBubble(const OnBoardBubble& bubble);
    /// Finds targets for the waiting hits a frame on, reserves them, and starts their ink a frame later.
    Engine::Routine InjectFromAsync();
    /// Gives the waiting hits different random targets above the highest of their sources.
    void FindRandomInkTargetBubble(std::vector<FindTargetContext>& contexts);
    /// One random target among all visible ink candidates, or none.
    OnBoardBubble* FindRandomInkTargetBubble();
    /// Starts one ink effect from the source to the target (which may be none).
    void InjectInkTo(OnBoardBubble* source, OnBoardBubble* target);
    void OnInjectComplete(CuttleFishEffect* effect);
    bool GetIsRunning() const override { return !m_findTargetContext.empty() || !m_effects.empty(); }

    std::vector<CuttleFishEffect*> m_effects;
    std::vector<FindTargetContext> m_findTargetContext;

private:
    /// A bubble that can take ink: coloured, uncovered, not worked on and without a cuttlefish.
    static bool IsInkCandidate(const OnBoardBubble& bubble);
};

}  // namespace Morvu::BubbleGameNS
