/*
 * Loads, shows and unloads the game scene with its physics scene, and passes the level's start
 * moments on as static events. Whether a scene is present is read from the static slots that its
 * components set and clear, so no separate state is kept here.
 */
#include "shell/BubbleSceneManager.h"

#include "board/Board.h"
#include "board/BubbleGameStartParam.h"
#include "engine/kernel/Scene.h"
#include "play/BubbleGame.h"
#include "board/BubbleGameContext.h"

namespace Morvu {

Engine::Routine BubbleSceneManager::LoadSceneCo(GameStartParamPtr context) {
    // The board is built for the width the level asks for (11 cells unless a start parameter says more).
    int width = BubbleGameNS::BubbleGameStartParam::NumberCellInRowOf(context.get());
    // The width has to be set before the load begins. This is a plain function that returns the
    // inner routine, so the width changes at the call itself, not when the routine is first
    // resumed.
    if (width != BubbleGameNS::Board::sNumberCellInRow) BubbleGameNS::Board::SetCellNumberInRow(width);
    return LoadAdditiveSceneCo(kSceneName, &s_bubbleGame);
}

LevelName BubbleSceneManager::GetPlayingLevel() const {
    // The cast gives null for an empty slot too, so one check covers both.
    auto* game = dynamic_cast<BubbleGameNS::BubbleGame*>(s_bubbleGame);
    if (!game || !game->m_gameContext) return LevelName::InvalidLevelName;
    return game->m_gameContext->levelName;
}

void BubbleSceneManager::ShowScene(GameStartParamPtr context) {
    // The cast needs its own statement ahead of the move below, which empties context. A parameter
    // of another type gives null here.
    GameStartParamPtr handedOn = std::dynamic_pointer_cast<BubbleGameNS::BubbleGameStartParam>(context);
    ShowSceneObject(s_bubbleGame, std::move(context), std::move(handedOn));
}

void BubbleSceneManager::OnSceneStart() {
    if (s_onSceneStartEvent.HasListeners()) s_onSceneStartEvent.Invoke();
}

void BubbleSceneManager::OnSceneStop() {
    if (s_onSceneStopEvent.HasListeners()) s_onSceneStopEvent.Invoke();
}

void BubbleSceneManager::OnGamePreStart() {
    if (s_onGamePreStart.HasListeners()) s_onGamePreStart.Invoke();
}

void BubbleSceneManager::OnGameStarted() {
    if (s_onGameStarted.HasListeners()) s_onGameStarted.Invoke();
}

void BubbleSceneManager::Update() { s_updateEvent.Invoke(); }

void BubbleSceneManager::DestroyScene() {
    if (boardPhysicsScene) Engine::SceneManager::UnloadSceneAsync(kBoardPhysicsSceneName);
    if (s_bubbleGame) Engine::SceneManager::UnloadSceneAsync(kSceneName);
}

}  // namespace Morvu
