#include "board/ShootBubbleQueue.h"

#include <algorithm>

#include "board/BoardManager.h"
#include "board/IBubbleLevel.h"

namespace Morvu::BubbleGameNS {

void ShootBubbleQueue::Awake() {
    if (IBubbleLevel* level = IBubbleLevel::Current()) m_boardManager = level->GetBoardManager();
}

void ShootBubbleQueue::ResetState() {
    m_playerBubbleList.clear();
    m_virtualPlayerBubbleCount = 0;
    m_playerRandomColor.Clear();
    m_otherRandomColor.Clear();
}

void ShootBubbleQueue::SetRandomColor(std::span<const uint8_t> colors) {
    m_playerRandomColor.Clear();
    m_otherRandomColor.Clear();
    m_otherRandomColor.m_reward = kOtherColorReward;
    m_playerRandomColor.m_reward = kPlayerColorReward;
    for (const uint8_t color : colors) {
        m_playerRandomColor.AddNumber(color, 1.0f);
        m_otherRandomColor.AddNumber(color, 1.0f);
    }
}

void ShootBubbleQueue::SetRandom(int32_t seed) {
    m_playerRandomColor.SetRandom(static_cast<uint32_t>(seed));
    m_otherRandomColor.SetRandom(static_cast<uint32_t>(seed));
}

const std::vector<uint8_t>* ShootBubbleQueue::AllowList(bool filter, bool onlyVisualColor) const {
    if (!filter || m_boardManager == nullptr) return nullptr;
    if (onlyVisualColor && !m_boardManager->m_visualColors.empty()) return &m_boardManager->m_visualColors;
    return &m_boardManager->m_onBoardColors;
}

uint8_t ShootBubbleQueue::NextPlayerColor(bool filter, bool onlyVisualColor, std::span<const uint8_t> ignore) {
    return m_playerRandomColor.Pick(AllowList(filter, onlyVisualColor), ignore);
}

uint8_t ShootBubbleQueue::NextOtherColor(bool filter, bool onlyVisualColor, std::span<const uint8_t> ignore) {
    return m_otherRandomColor.Pick(AllowList(filter, onlyVisualColor), ignore);
}

void ShootBubbleQueue::GetColors(std::vector<uint8_t>& colors) const {
    for (const uint8_t color : m_playerRandomColor.GetNumbers()) colors.push_back(color);
}

int32_t ShootBubbleQueue::GetPlayerBubbleCount() const {
    return static_cast<int32_t>(m_playerBubbleList.size()) + m_virtualPlayerBubbleCount;
}

void ShootBubbleQueue::AddPlayerColorBubble(int32_t count) { m_virtualPlayerBubbleCount += count; }

int32_t ShootBubbleQueue::DecreasePlayerBubble(int32_t count) {
    const int32_t fromAdded = std::min(count, m_virtualPlayerBubbleCount);
    m_virtualPlayerBubbleCount -= fromAdded;
    int32_t left = count - fromAdded;
    const int32_t fromPredefined = std::min(left, static_cast<int32_t>(m_playerBubbleList.size()));
    m_playerBubbleList.erase(m_playerBubbleList.begin(), m_playerBubbleList.begin() + fromPredefined);
    return left - fromPredefined;
}

}  // namespace Morvu::BubbleGameNS
