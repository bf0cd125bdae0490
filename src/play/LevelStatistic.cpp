/*
 * Gathers the figures of one level attempt and reports them to the level services at its start, at
 * a revive and at its end. LevelStart resets the counters and stores the level's name and start
 * time; UseBooster adds to the booster lists during play. The stored name ties the calls together:
 * without a valid one a revive is not reported, and the end is reported only for the same level.
 */
#include "play/LevelStatistic.h"

#include <algorithm>

#include "board/BubbleGameContext.h"
#include "engine/core/Time.h"
#include "play/ILevelServices.h"
#include "play/ReviveResultInfo.h"

namespace Morvu::BubbleGameNS {

namespace {
template <typename T>
bool Contains(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

const LevelStatus& StatusOf(const BubbleGameContext& context) {
    // A static default lets the function return a reference that stays valid when the level has no
    // item or status.
    static const LevelStatus kNoStatus;
    return context.levelItem != nullptr && context.levelItem->status != nullptr ? *context.levelItem->status : kNoStatus;
}
}  // namespace

ILevelServices& BubbleGame::LevelStatistic::services() const {
    return m_services != nullptr ? *m_services : ILevelServices::Default();
}

// Either trace is enough: the pre-booster gained by video or the video watched at the game's
// start.
bool BubbleGame::LevelStatistic::IsAddBallsFromRewardVideo(const BubbleGameContext& context) {
    return Contains(context.preBoostersByVideo, BubbleGamePreBoosterType::FiveColorBubble) ||
           Contains(context.watchedRewardVideos, WatchVideoSource::InGame_GameStart);
}

bool BubbleGame::LevelStatistic::IsAddBoosterFromRewardVideo(const BubbleGameContext& context) {
    return Contains(context.watchedRewardVideos, WatchVideoSource::RandomBooster);
}

void BubbleGame::LevelStatistic::UseBooster(const BubbleDef& bubbleDef, bool isPlayerBooster) {
    // The type is stored for each use, but LevelEnd reports only how long each list is.
    const BubbleGameInGameBooster::Type type = BubbleGameInGameBooster::GetTypeFromBubbleDef(bubbleDef);
    (isPlayerBooster ? m_inGamePlayerBoosters : m_inGameEnergyBoosters).push_back(type);
}

void BubbleGame::LevelStatistic::LevelStart(const BubbleGameContext& context, BubbleGameTargetType targetType) {
    m_levelName = context.levelName;
    m_startTime = Engine::Time::unscaledTime();
    m_inGamePlayerBoosters.clear();
    m_inGameEnergyBoosters.clear();
    m_shootColorBubbleCount = 0;
    m_reviveCount = 0;
    m_watchVideoCount = 0;
    m_extraBubbleCount = 0;
    m_playerBubbleCauseColorMatchCount = 0;
    // The check comes after the reset, so a start with an invalid name still clears the old
    // figures and silences the later revive and end.
    if (!m_levelName.IsValid()) return;
    services().LevelStart(m_levelName, StatusOf(context), static_cast<int>(targetType), context.preBoosters,
                          IsAddBallsFromRewardVideo(context), IsAddBoosterFromRewardVideo(context));
}

void BubbleGame::LevelStatistic::LevelEnd(const BubbleGameContext& context, bool win, int leftBubbleCount,
                                          int retryCount, int score, int rate, int switchSlotCount,
                                          const LevelStatus& levelStatus, BubbleGameTargetType) {
    // Keeps an end without a matching start from being reported with another level's figures.
    if (!context.levelName.IsValid() || !context.levelName.Equals(m_levelName)) return;
    const float playTime = Engine::Time::unscaledTime() - m_startTime;
    // A clock reading earlier than the start gives no usable duration, so nothing is sent.
    if (playTime < 0.0f) return;
    ILevelServices& out = services();
    ILevelServices::LevelCompleteReport report;
    report.levelName = m_levelName;
    // The cast drops the fraction: 59.9 seconds are reported as 59.
    report.seconds = static_cast<int>(playTime);
    report.win = win;
    report.leftBubbleCount = leftBubbleCount;
    report.usePlayerBoosterCount = static_cast<int>(m_inGamePlayerBoosters.size());
    report.useEnergyBoosterCount = static_cast<int>(m_inGameEnergyBoosters.size());
    report.reviveCount = m_reviveCount;
    report.retryCount = retryCount;
    // Lives and coins are read when the level ends, so they are the current amounts, not those at
    // the start.
    report.lives = out.GetLivesCount();
    report.score = score;
    report.shootCount = m_shootColorBubbleCount;
    report.coin = out.GetCoinCount();
    report.rate = rate;
    report.watchVideoCount = m_watchVideoCount;
    report.extraBubbleCount = m_extraBubbleCount;
    report.switchSlotCount = switchSlotCount;
    report.levelStatus = levelStatus;
    out.LevelComplete(report);
}

// Sends m_reviveCount as it stands without raising it. The last argument is true only for a revive
// paid with coins.
void BubbleGame::LevelStatistic::LevelRevive(const BubbleGameContext& context, const ReviveResultInfo& reviveResultInfo) {
    if (!m_levelName.IsValid()) return;
    services().LevelRevive(m_levelName, StatusOf(context), context.preBoosters, IsAddBallsFromRewardVideo(context),
                           IsAddBoosterFromRewardVideo(context), m_reviveCount,
                           reviveResultInfo.sourceType == ReviveSourceType::Coin);
}

}  // namespace Morvu::BubbleGameNS
