#pragma once
// Base of the special-bubble controllers.
#include "board/BubbleSystem.h"

namespace Morvu::BubbleGameNS {

/// A special-bubble behaviour that outlasts a single solve step: per-level state, state switches between
/// shots, creatures and effects moved frame by frame.
class BubbleSystem::BubbleController {
public:
    virtual ~BubbleController() = default;

    /// Stores the owner, then OnInit.
    void Init(BubbleSystem* bubbleSystem);
    /// Marks the level's board as built, then OnLevelLoadComplete.
    void LevelLoadComplete();
    /// True while one of the controller's animations runs, else GetIsRunning.
    bool IsRunning() const { return m_runningCount > 0 || GetIsRunning(); }

    virtual bool GetIsRunning() const { return false; }
    virtual void OnInit() {}
    virtual void OnLevelLoadComplete() {}

    bool m_levelIsLoadCompleted = false;
    int m_runningCount = 0;
    BubbleSystem* m_bubbleSystem = nullptr;
};

}  // namespace Morvu::BubbleGameNS
