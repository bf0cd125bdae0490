#pragma once
// The clouds that smoke bubbles spread over the board.
#include <cstdint>
#include <memory>
#include <stack>
#include <vector>

#include "board/BubbleController.h"
#include "board/IChangeState.h"
#include "engine/core/Math.h"
#include "engine/kernel/Routine.h"
#include "board/BubbleSmokeHolder.h"

namespace Morvu::BubbleGameNS {

class SmokeCloud;

/// Keeps one smoke holder per smoke bubble on the board, in creation order, with its pooled cloud view. The
/// clouds alternate from round to round: an open cloud closes at the first stage switch, a closed one opens
/// at the second unless it closed in the same round.
class BubbleSystem::BubbleSmokeController : public BubbleSystem::BubbleController, public BubbleSystem::IChangeState {
public:
    /// Clouds more rows than this above the stage's top edge change without animation.
    static constexpr int kAnimatedRowsAboveTop = 2;

    /// A new holder for the smoke bubble at `point`, with a pooled or new cloud view, appended to the smokes.
    BubbleSmokeHolder* CreateSmoke(Engine::Vector2Int point);
    void ShowSmoke(BubbleSmokeHolder& holder, bool instant);
    void HideSmoke(BubbleSmokeHolder& holder, bool instant);
    /// Drops the holder from the smokes; its cloud closes and its view goes back to the pool.
    void RemoveSmoke(BubbleSmokeHolder& holder);

    void OnLevelLoadComplete() override;
    bool ChangeBubbleState(int stage, int topRow) override;
    bool GetIsRunning() const override { return m_hidingCount > 0; }

    std::vector<std::unique_ptr<BubbleSmokeHolder>> m_smokes;
    std::stack<SmokeCloud*> m_pool;
    std::vector<BubbleSmokeHolder*> m_smokeToUpdateList;
    int m_hidingCount = 0;

private:
    Engine::Routine SwitchStateCo(int stage);
    Engine::Routine HideThenRecycleTask(std::unique_ptr<BubbleSmokeHolder> holder);
    /// The highest row whose clouds change with animation.
    int32_t AnimatedTopRow() const;
    SmokeCloud* NewView();
};

}  // namespace Morvu::BubbleGameNS
