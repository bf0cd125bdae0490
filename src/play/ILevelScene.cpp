#include "play/ILevelScene.h"

#include "board/BubbleDef.h"
#include "board/BubbleView.h"
#include "board/GameModeContext.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "play/SpecialLevelOffer.h"

namespace Morvu::BubbleGameNS {

namespace {
/// A view without pictures that keeps the type of the definition it was made for.
class BareBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return m_kind; }
    BubbleKind::Type m_kind = BubbleKind::Type::None;
};
}  // namespace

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

Engine::Routine ILevelScene::ShowStartupTutorialCo(LevelName) { co_return; }

}  // namespace Morvu::BubbleGameNS

namespace Morvu::BubbleGameNS {

void ILevelScene::ConstructWithOwnDef(BubbleView& view, const BubbleDef& def) {
    // A view built without a definition makes one of its own (a pooled view keeps it); the shot's
    // definition then lives as long as the view, through the flight and onto the board.
    if (view.m_def == nullptr) view.Construct();
    *view.m_def = def;
    view.Construct();
}

BubbleView* ILevelScene::CreateBubbleView(const BubbleDef& def, Engine::Transform* parent) {
    auto* view = Engine::GameObject::Create("Bubble", parent)->AddComponent<BareBubbleView>();
    view->m_kind = def.kindType;
    view->m_transform = &view->transform();
    ConstructWithOwnDef(*view, def);
    return view;
}

bool ILevelScene::IsColorBubbleView(const BubbleView* bubbleView) const {
    return bubbleView != nullptr && bubbleView->m_bubbleKind() == BubbleKind::Type::Color;
}

Engine::Routine ILevelScene::ShowEnergyBoosterFullTutorialCo() { co_return; }

Engine::Routine ILevelScene::ShowEnergyBoosterShootTutorialCo() { co_return; }

void ILevelScene::RecycleBubbleView(BubbleView* view) {
    if (view != nullptr) Engine::Destroy(view->gameObject());
}

bool ILevelScene::IsSpecialLevelOfferMarked(int levelIndex) const { return SpecialLevelOffer::IsLevelMarked(levelIndex); }

void ILevelScene::MarkSpecialLevelOffer(int levelIndex) { SpecialLevelOffer::MarkLevel(levelIndex); }

}  // namespace Morvu::BubbleGameNS
