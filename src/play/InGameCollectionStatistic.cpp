/*
 * Counts collected and shot bubbles by kind in two fixed tables and keeps two lists of the kinds
 * that matter to live features. Counting ignores the lists; they only filter the two summary
 * queries at the end. Targets may therefore be added before or after bubbles are counted, as long
 * as both happen after RestartStatistic.
 */
#include "play/InGameCollectionStatistic.h"

#include <algorithm>

namespace Morvu::BubbleGameNS {

namespace {
int32_t CountOf(const std::array<int32_t, InGameCollectionStatistic::kKindCount>& counts, BubbleKind::Type type) {
    // The cast turns a negative value into a huge index, so one comparison rejects both ends; an
    // unknown kind reads as 0.
    const auto index = static_cast<size_t>(type);
    return index < counts.size() ? counts[index] : 0;
}

void CountOne(std::array<int32_t, InGameCollectionStatistic::kKindCount>& counts, BubbleKind::Type type) {
    const auto index = static_cast<size_t>(type);
    if (index < counts.size()) ++counts[index];
}

void AddOnce(std::vector<BubbleKind::Type>& list, BubbleKind::Type type) {
    if (std::find(list.begin(), list.end(), type) == list.end()) list.push_back(type);
}

bool Listed(const std::vector<BubbleKind::Type>& list, BubbleKind::Type type) {
    return std::find(list.begin(), list.end(), type) != list.end();
}
}  // namespace

void InGameCollectionStatistic::CollectOnBoardBubble(const BubbleDef& bubbleDef) {
    CountOne(m_collectedOnboardBubbles, bubbleDef.kindType);
}

void InGameCollectionStatistic::CollectShootBubble(const BubbleDef& bubbleDef) {
    CountOne(m_collectedShootBubbles, bubbleDef.kindType);
}

int32_t InGameCollectionStatistic::GetCollectedOnboardBubbleCount(BubbleKind::Type type) const {
    return CountOf(m_collectedOnboardBubbles, type);
}

int32_t InGameCollectionStatistic::GetCollectedShootBubbleCount(BubbleKind::Type type) const {
    return CountOf(m_collectedShootBubbles, type);
}

void InGameCollectionStatistic::AddOnboardBubbleCollectTarget(BubbleKind::Type type) {
    AddOnce(m_onboardBubbleShouldCollectList, type);
}

void InGameCollectionStatistic::AddShootBubbleCollectTarget(BubbleKind::Type type) {
    AddOnce(m_shootBubbleShouldCollectList, type);
}

void InGameCollectionStatistic::AddAnyOnboardColorBubbleCollectTarget() {
    // The listed kind is what lets HasAnyCollected see colour bubbles; the flag alone would not.
    AddOnboardBubbleCollectTarget(BubbleKind::Type::Color);
    m_isCollectAnyOnBoardColorBubble = true;
}

void InGameCollectionStatistic::AddAnyBoosterCollectTarget() {
    for (BubbleKind::Type type : s_boosterNames) AddShootBubbleCollectTarget(type);
    m_isCollectAnyBooster = true;
}

// The lists are emptied along with the counts, so a level's targets must be added after this call.
void InGameCollectionStatistic::RestartStatistic() {
    m_collectedOnboardBubbles.fill(0);
    m_collectedShootBubbles.fill(0);
    m_onboardBubbleShouldCollectList.clear();
    m_shootBubbleShouldCollectList.clear();
    m_isCollectAnyBooster = true;
}

bool InGameCollectionStatistic::HasAnyCollected() const {
    for (BubbleKind::Type type : m_onboardBubbleShouldCollectList)
        if (GetCollectedOnboardBubbleCount(type) > 0) return true;
    for (BubbleKind::Type type : m_shootBubbleShouldCollectList)
        if (GetCollectedShootBubbleCount(type) > 0) return true;
    return false;
}

// Walks the booster kinds, not the list, so other listed kinds stay out. With FireBall and Color
// listed and 2 fireballs, 3 rainbows and 7 colour bubbles shot, the result is 2.
int32_t InGameCollectionStatistic::GetCollectedBoosterCount() const {
    int32_t count = 0;
    for (BubbleKind::Type type : s_boosterNames)
        if (Listed(m_shootBubbleShouldCollectList, type)) count += GetCollectedShootBubbleCount(type);
    return count;
}

}  // namespace Morvu::BubbleGameNS
