#pragma once
// The clouds that smoke bubbles spread over the board.
#include <memory>
#include <vector>

#include "board/BubbleController.h"
#include "engine/core/Math.h"
#include "view/BubbleSmokeHolder.h"

namespace Morvu::BubbleGameNS {

/// Keeps one smoke holder per smoke bubble on the board, in creation order.
class BubbleSystem::BubbleSmokeController : public BubbleSystem::BubbleController {
public:
    /// A new holder for the cell, appended to the smokes.
    BubbleSmokeHolder* CreateSmoke(Engine::Vector2Int point);
    /// Closes the holder's cloud; a holder still without its cloud view has nothing to close.
    void HideSmoke(BubbleSmokeHolder& holder, bool instant);
    /// Drops the holder from the smokes.
    void RemoveSmoke(BubbleSmokeHolder& holder);

    std::vector<std::unique_ptr<BubbleSmokeHolder>> m_smokes;
};

}  // namespace Morvu::BubbleGameNS
