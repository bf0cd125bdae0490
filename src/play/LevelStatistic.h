#pragma once
// The numbers of one play of a level that the analytics receive.
#include <vector>

#include "board/BubbleGameInGameBooster.h"
#include "board/BubbleGameTargetType.h"
#include "core/LevelName.h"
#include "core/LevelStatus.h"
#include "play/BubbleGame.h"

namespace Morvu::BubbleGameNS {

class ReviveResultInfo;
class ILevelServices;

/// Counts what happens in one play (start time, boosters, shots, revives, videos, extra bubbles) and
/// reports the play's start, end and revives. Times are on unscaled time, so a paused level keeps counting.
class BubbleGame::LevelStatistic {
public:
    /// Reports go to `services`, or to the real services when null.
    explicit LevelStatistic(ILevelServices* services = nullptr) : m_services(services) {}

    /// A booster shot: its kind joins the stock list (`isPlayerBooster`) or the energy list.
    void UseBooster(const BubbleDef& bubbleDef, bool isPlayerBooster);
    /// The board is loaded: the play of the context's level starts counting from now.
    void LevelStart(const BubbleGameContext& context, BubbleGameTargetType targetType);
    /// The play ended; reported only for the level counted by `LevelStart`. `targetType` is not sent.
    void LevelEnd(const BubbleGameContext& context, bool win, int leftBubbleCount, int retryCount, int score, int rate,
                  int switchSlotCount, const LevelStatus& levelStatus, BubbleGameTargetType targetType);
    void LevelRevive(const BubbleGameContext& context, const ReviveResultInfo& reviveResultInfo);

    /// The start's extra colour bubbles came from a video (the panel's or the pre-booster's).
    static bool IsAddBallsFromRewardVideo(const BubbleGameContext& context);
    static bool IsAddBoosterFromRewardVideo(const BubbleGameContext& context);

    LevelName m_levelName = LevelName::InvalidLevelName;
    float m_startTime = 0.0f;
    std::vector<BubbleGameInGameBooster::Type> m_inGamePlayerBoosters;
    std::vector<BubbleGameInGameBooster::Type> m_inGameEnergyBoosters;
    int m_shootColorBubbleCount = 0;
    int m_reviveCount = 0;
    int m_watchVideoCount = 0;
    int m_extraBubbleCount = 0;
    int m_playerBubbleCauseColorMatchCount = 0;
    ILevelServices* m_services = nullptr;

private:
    ILevelServices& services() const;
};

}  // namespace Morvu::BubbleGameNS
