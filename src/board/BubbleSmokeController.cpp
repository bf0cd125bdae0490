#include "board/BubbleSmokeController.h"

#include <algorithm>

namespace Morvu::BubbleGameNS {

BubbleSmokeHolder* BubbleSystem::BubbleSmokeController::CreateSmoke(Engine::Vector2Int point) {
    auto holder = std::make_unique<BubbleSmokeHolder>();
    holder->gridPoint = point;
    m_smokes.push_back(std::move(holder));
    return m_smokes.back().get();
}

void BubbleSystem::BubbleSmokeController::HideSmoke(BubbleSmokeHolder&, bool) {}

void BubbleSystem::BubbleSmokeController::RemoveSmoke(BubbleSmokeHolder& holder) {
    std::erase_if(m_smokes, [&](const std::unique_ptr<BubbleSmokeHolder>& owned) { return owned.get() == &holder; });
}

}  // namespace Morvu::BubbleGameNS
