#include "play/SaveAliceManager.h"

#include "play/BubbleGame.h"

namespace Morvu::BubbleGameNS {

void SaveAliceManager::Start() {
    if (m_bubbleGame == nullptr) m_bubbleGame = BubbleGame::Instance();
    if (m_bubbleGame != nullptr)
        m_tickListener = m_bubbleGame->m_onPlayingTickEvent.Add([this](float deltaTime) {
            if (m_isCountingDown && m_timeLeft > 0.0f) m_timeLeft -= deltaTime;
        });
}

void SaveAliceManager::OnDestroy() {
    if (m_bubbleGame != nullptr && m_tickListener != 0) m_bubbleGame->m_onPlayingTickEvent.Remove(m_tickListener);
    m_tickListener = 0;
}

void SaveAliceManager::StartCountDown(float seconds) {
    m_timeLeft = seconds;
    m_isCountingDown = true;
}

void SaveAliceManager::ResetState() {
    m_timeLeft = 0.0f;
    m_isCountingDown = false;
}

}  // namespace Morvu::BubbleGameNS
