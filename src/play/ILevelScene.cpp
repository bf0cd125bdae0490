#include "play/ILevelScene.h"

#include "board/GameModeContext.h"
#include "engine/kernel/Display.h"

namespace Morvu::BubbleGameNS {

ILevelScene& ILevelScene::Null() {
    static ILevelScene none;
    return none;
}

void ILevelScene::InitialLayout(GameModeContext& gameModeContext, BubbleGameModeType targetGameModeType) {
    // Without a display the screen's aspect is all there is to lay out with; no bar needs room.
    const int width = Engine::Display::width();
    const int height = Engine::Display::height();
    if (width > 0 && height > 0) gameModeContext.screenAspect = static_cast<float>(width) / static_cast<float>(height);
    gameModeContext.prevGameModeType = gameModeContext.currentGameModeType;
    gameModeContext.currentGameModeType = targetGameModeType;
}

}  // namespace Morvu::BubbleGameNS
