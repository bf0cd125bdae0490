/*
 * Picks the record class for a bubble type and answers what other board code asks of a record:
 * where it stands in the world, which presentation plays its effects and whether colour matching
 * skips it. CreateBubble leaves the links to the system and the view null, so the lookups test
 * them before use. Init sets the system, after which burst overrides such as the wooden bubble's
 * reach their effects through presentation().
 */
#include "board/OnBoardBubble.h"

#include "board/IBoardPresentation.h"

#include "board/BoardGrid_Cell.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleSystem.h"
#include "board/Board.h"
#include "board/BubbleWing.h"
#include "board/OnBoardChameleonBubble.h"
#include "board/OnBoardColorBubble.h"
#include "board/OnBoardEmptyBubble.h"
#include "board/OnBoardGemBubble.h"
#include "board/OnBoardIceBubble.h"
#include "board/OnBoardRainbowBubble.h"
#include "board/OnBoardSwitchBubble.h"
#include "board/OnBoardWoodBubble.h"
#include "board/BubbleColliderHolder.h"
#include "board/BubbleSpring.h"
#include "board/BubbleSpriteRendererHolder.h"
#include "board/BubbleView.h"
#include "board/CuttleFishViewState.h"
#include "board/TimboViewHolder.h"

namespace Morvu::BubbleGameNS {

OnBoardBubble::OnBoardBubble() = default;

IBoardPresentation& OnBoardBubble::presentation() const {
    return bubbleSystem != nullptr ? bubbleSystem->presentation() : IBoardPresentation::Null();
}

Engine::Vector3 OnBoardBubble::viewWorldPosition() const {
    // The view's live transform wins over the cell. The computed anchor position serves a record
    // without a view and needs the board as well as the system.
    if (bubbleView != nullptr) return bubbleView->transform().position();
    if (bubbleSystem != nullptr && bubbleSystem->m_board != nullptr)
        return bubbleSystem->m_board->OffsetPointToWorldPosition(pos());
    return boardPosition;
}

OnBoardBubble::~OnBoardBubble() {
    // A view that has since been linked to another record keeps that link; one still pointing here
    // would dangle once this record is gone.
    if (bubbleView != nullptr && bubbleView->m_onBoardBubble == this) bubbleView->m_onBoardBubble = nullptr;
}

std::unique_ptr<OnBoardBubble> OnBoardBubble::CreateBubble(BubbleKind::Type type) {
    switch (type) {
        case BubbleKind::Type::Color: return std::make_unique<OnBoardColorBubble>();
        case BubbleKind::Type::Empty: return std::make_unique<OnBoardEmptyBubble>();
        case BubbleKind::Type::Wood: return std::make_unique<OnBoardWoodBubble>();
        case BubbleKind::Type::Ice: return std::make_unique<OnBoardIceBubble>();
        case BubbleKind::Type::Rainbow: return std::make_unique<OnBoardRainbowBubble>();
        case BubbleKind::Type::Switch: return std::make_unique<OnBoardSwitchBubble>();
        case BubbleKind::Type::GemCollect: return std::make_unique<OnBoardGemBubble>();
        case BubbleKind::Type::Chameleon: return std::make_unique<OnBoardChameleonBubble>();
        // Types without a case get the base record, whose burstAnimation() returns null, so
        // callers must be ready for that.
        default: return std::make_unique<OnBoardBubble>();
    }
}

bool OnBoardBubble::IsColorBlocked() const {
    return def.blockerCloseState || BubbleDefExtension::HasAnyTag(def, BubbleTagDef::Tag::SwitchOff) ||
           cuttleFishState != nullptr;
}

}  // namespace Morvu::BubbleGameNS
