#include "play/PlaySession.h"

#include "board/BubbleScoreController.h"
#include "board/BubbleSystem.h"
#include "board/DirectionalLaserController.h"
#include "core/SceneName.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "play/LevelStatistic.h"

namespace Morvu::BubbleGameNS {

PlaySession::PlaySession(BubbleGame& game, int seed, LevelBot::Options botOptions, const PlayInputLog* replay)
    : m_game(game), m_bot(botOptions), m_replay(replay), m_startFrame(Engine::Time::frameCount()) {
    Engine::Random::InitState(static_cast<uint32_t>(seed));
    // The lasers' turns come from a picker of their own, which would otherwise seed itself from the clock and
    // its address and carry its miss counts over from earlier plays: it starts with the play too.
    PseudoRandomData<uint8_t>& laserTurns = BubbleSystem::DirectionalLaserController::s_prn();
    laserTurns.ResetReward();
    laserTurns.SetRandom(static_cast<uint32_t>(seed));
    const LevelName level = game.m_gameContext->levelName;
    m_log.levelGroup = level.group();
    m_log.levelIndex = level.index();
    m_log.seed = seed;
}

bool PlaySession::Step() {
    if (m_ended) return true;
    const int frame = Engine::Time::frameCount() - m_startFrame;
    if (m_replay != nullptr) {
        const std::vector<PlayInputEvent>& events = m_replay->events;
        while (m_nextReplayed < events.size() && events[m_nextReplayed].frame <= frame)
            PerformPlayInput(m_game, events[m_nextReplayed++]);
    } else if (std::optional<PlayInputEvent> given = m_bot.Tick(m_game, frame)) {
        m_log.events.push_back(*given);
    }
    const BubbleGameContext& context = *m_game.m_gameContext;
    // The shots left count before the end-of-level emission spends them.
    if (context.gameIsCompleted && !m_shotsLeftAtEnd)
        m_shotsLeftAtEnd = m_game.m_turret != nullptr ? m_game.m_turret->GetBubbleCount() : 0;
    if (context.levelResultStatus != LevelResultStatus::None || frame >= kMaxFrames) End(frame);
    return m_ended;
}

void PlaySession::End(int frame) {
    const BubbleGameContext& context = *m_game.m_gameContext;
    const bool won = context.levelResultStatus == LevelResultStatus::Win;
    const bool lost = context.levelResultStatus == LevelResultStatus::Lose;
    const BubbleSystem* system = m_game.m_bubbleSystem;
    const int score = system != nullptr && system->m_scoreController != nullptr ? system->m_scoreController->m_score : 0;
    m_outcome.result = won ? "won" : lost ? "lost" : "unfinished";
    // A win's score counts what the emission of the shots left will add.
    m_outcome.score = won && context.levelName.IsValid() ? context.newScore : score;
    m_outcome.stars = won ? context.stars : 0;
    m_outcome.shotsUsed = m_game.m_levelStatistic != nullptr ? m_game.m_levelStatistic->m_shootColorBubbleCount : 0;
    m_outcome.shotsLeft = m_shotsLeftAtEnd.value_or(m_game.m_turret != nullptr ? m_game.m_turret->GetBubbleCount() : 0);
    m_outcome.frames = frame;
    if (const Board* board = m_game.m_board()) m_outcome.board = DescribeBoard(*board);
    m_log.outcome = m_outcome;
    m_ended = true;
}

}  // namespace Morvu::BubbleGameNS
