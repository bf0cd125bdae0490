#pragma once
// The goal of the level being played.
#include <cstdint>
#include <optional>

#include "board/BubbleDef.h"
#include "board/BubbleGameTargetType.h"
#include "engine/core/Event.h"
#include "play/BubbleGame.h"
#include "play/BubbleGameTargetData.h"

namespace Morvu::BubbleGameNS {

/// The level's one goal: collect every bubble of a kind (gems, power bubbles), clear a kind, or clear every
/// colour bubble. Counts the progress and decides the completion, which stays until the next reset.
class BubbleGame::BubbleGameTarget {
public:
    explicit BubbleGameTarget(BubbleGame* bubbleGame) : m_bubbleGame(bubbleGame) {}

    /// Collect `targetGemCount` bubbles of the definition's kind.
    void SetCollectTarget(int32_t targetGemCount, const BubbleDef& targetBubbleDef);
    /// Clear every colour bubble; the count is fixed once the board is loaded.
    void SetClearAllColorBubbleTarget();
    /// Clear `count` bubbles of the definition's kind.
    void SetClearBubble(const BubbleDef& bubbleDef, int32_t count);
    /// Fixes the count to the loaded board.
    void UpdateTargetCount();
    /// The progress: colour bubbles left for a clearing goal, collected bubbles (at most the count) otherwise.
    int32_t GetTargetCurrentCount() const;
    /// Marks the goal completed once its count is reached.
    void CheckTargetCompleted();
    /// Raises the changed event with whether the game has started.
    void TriggerTargetChanged();
    void ResetState();

    bool m_isTargetCompleted = false;
    BubbleGameTargetType m_targetType = BubbleGameTargetType::None;
    int32_t m_targetCount = 0;
    BubbleGame* m_bubbleGame = nullptr;
    std::optional<BubbleDef> m_targetBubbleDef;
    Engine::Event<bool> m_onTargetChangedEvent;
    /// The goal's icon entry, or none.
    const BubbleGameTargetData::TargetDef* m_targetDef = nullptr;

private:
    /// Looks the goal's icon entry up.
    void OnSetupTarget();
    /// Board bubbles of a kind.
    int32_t CountOnBoard(BubbleKind::Type type) const;
};

}  // namespace Morvu::BubbleGameNS
