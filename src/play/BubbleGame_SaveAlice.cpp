// The rescue mode's part of the level controller's endings.
#include <memory>

#include "play/BubbleGame.h"
#include "play/ILevelScene.h"
#include "play/SaveAliceManager.h"

namespace Morvu::BubbleGameNS {

// The context is shared with the fail panel and read once that panel ends; with no rescue manager
// no panel opens, and the fresh context's own IsRetry answer picks the ending.
Engine::Routine BubbleGame::SaveAliceLoseCo() {
    auto context = std::make_shared<SaveAliceManager::FailPanelContext>();
    if (m_saveAliceManager != nullptr) co_await m_saveAliceManager->ShowFailPanel(context);
    m_gameContext->gameIsPaused = false;
    scene().FadeMusicTo(kNormalMusicVolume);
    if (context->IsRetry())
        RetryLevel({}, {});
    else
        GotoLevelMap(false, false);
}

}  // namespace Morvu::BubbleGameNS
