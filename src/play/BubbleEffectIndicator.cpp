/*
 * Marks what the current shot would affect, with one RefreshData for each kind of shot. Each
 * refresh begins with BeginRefresh, which takes back the old markers and checks that there is a
 * target, then works out bubbles or cells and passes them to Mark or MarkCell. Markers are
 * borrowed from the controller and held in m_indicatorList until the next refresh or Stop. Between
 * refreshes Draw turns them all by one shared angle.
 */
#include "play/BubbleEffectIndicator.h"

#include <span>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BoardPhysicsScene.h"
#include "board/BubbleCollider.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleFinder.h"
#include "board/BubbleGameContext.h"
#include "board/BubbleSystem.h"
#include "board/BubbleView.h"
#include "board/HexGrid.h"
#include "board/ObjectLayer.h"
#include "board/OnBoardBubble.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/physics/Collider2D.h"
#include "play/BubbleEffectRangeIndicatorController.h"
#include "play/BubbleGame.h"
#include "play/BubbleMovement.h"
#include "play/IndicatorContext.h"

namespace Morvu::BubbleGameNS {

using Engine::Vector2Int;
using Tag = BubbleTagDef::Tag;

namespace {
bool Has(const OnBoardBubble& bubble, Tag tags) { return BubbleDefExtension::HasAnyTag(bubble.def, tags); }

/// A neighbour the shot would set off: colourless, open, neither absorbing nor passed through, and fragile or
/// carrying an effect.
bool IsReactingNeighbour(const OnBoardBubble& bubble, Tag excluded) {
    return bubble.def.color == 0 && !bubble.def.blockerCloseState && !Has(bubble, excluded) &&
           (bubble.def.fragile > 0 || Has(bubble, BubbleTagDef::kEffectTag));
}

BubbleFinder* Finder(const BubbleGame* game) {
    return game != nullptr && game->m_bubbleSystem != nullptr ? game->m_bubbleSystem->m_bubbleFinder : nullptr;
}
}  // namespace

// Common behaviour.

void BubbleEffectIndicator::Begin() {
    // Each new aim starts with upright, white markers.
    m_rotation = 0.0f;
    m_controller->m_indicatorColor = Engine::Color::White();
}

void BubbleEffectIndicator::Stop() { m_controller->RecycleAll(m_indicatorList); }

void BubbleEffectIndicator::Draw() {
    // Frame time is multiplied in, so the spin does not depend on the frame rate.
    m_rotation += Engine::Time::deltaTime() * kSpinSpeed;
    for (Engine::Transform* indicator : m_indicatorList) indicator->setLocalRotationZ(m_rotation);
}

// Old markers are returned before the checks, so a shot without a target leaves none behind. A
// true result is what lets RefreshData use the context and the board without testing them again.
bool BubbleEffectIndicator::BeginRefresh() {
    m_controller->RecycleAll(m_indicatorList);
    const IndicatorContext* context = m_controller->indicatorContext();
    return context != nullptr && context->hasTargetCell && m_controller->bubbleGame() != nullptr &&
           m_controller->bubbleGame()->m_board() != nullptr;
}

void BubbleEffectIndicator::Mark(Engine::Vector3 worldPosition) {
    Engine::Transform* indicator = m_controller->GetIndicator();
    const float scale = BubbleView::kScale;
    indicator->setLocalScale({scale, scale, scale});
    // A borrowed marker may still carry values from earlier use, so scale, angle and position are
    // all set. Taking the current angle makes it turn in step with the rest.
    indicator->setLocalRotationZ(m_rotation);
    indicator->setPosition(worldPosition);
    m_indicatorList.push_back(indicator);
}

void BubbleEffectIndicator::Mark(const OnBoardBubble& bubble) { Mark(bubble.viewWorldPosition()); }

// Needs a game with a board, so it may be called only after BeginRefresh has returned true.
void BubbleEffectIndicator::MarkCell(Vector2Int cell) {
    Mark(m_controller->bubbleGame()->m_board()->OffsetPointToWorldPosition(cell));
}

// Colour shot.

void ColorBubbleEffectRangeIndicator::RefreshData() {
    if (!BeginRefresh()) return;
    const BubbleGame* game = m_controller->bubbleGame();
    const BubbleFinder* finder = Finder(game);
    if (finder == nullptr) return;
    const IndicatorContext& context = *m_controller->indicatorContext();
    const Vector2Int target = context.targetCellPoint;
    const uint8_t color = context.bubbleToShoot->color;

    // Matching stops at this row, so bubbles above it are not promised to the player. Without a
    // board manager the board's own top row is the limit.
    const int32_t top = game->m_boardManager != nullptr ? game->m_boardManager->GetVisibleTopRow(true, 1)
                                                        : game->m_board()->m_topRowY;
    m_group.clear();
    finder->FindMatchColor(target, color, m_group, [top](const OnBoardBubble& bubble) {
        return !Has(bubble, Tag::Clouded) && bubble.pos().y <= top;
    });
    // The shot bursts a group only with two board bubbles of its colour.
    if (m_group.size() < 2) m_group.clear();

    // Neighbours are gathered whatever became of the group: a single matching bubble is dropped
    // above, yet a fragile neighbour is still marked.
    m_reactions.clear();
    finder->GetNeighbourBubbles(target, BubblePattern::Type::One, 0, m_reactions, OnBoardBubble::NextVersion(),
                                [color](const OnBoardBubble& bubble) {
                                    const uint8_t fragileColor = bubble.def.fragileColor;
                                    // A fragile colour of 0 reacts to any shot. Otherwise the
                                    // colours must agree: a shot of colour 3 marks a neighbour
                                    // with fragile colour 3 but not one with 2.
                                    return IsReactingNeighbour(bubble, Tag::Absorb | Tag::Clouded | Tag::Penetrable) &&
                                           (fragileColor == 0 || fragileColor == color);
                                });
    for (const OnBoardBubble* bubble : m_group) Mark(*bubble);
    for (const OnBoardBubble* bubble : m_reactions) Mark(*bubble);
}

// Rainbow shot.

void RainbowBubbleEffectIndicator::RefreshData() {
    if (!BeginRefresh()) return;
    const BubbleFinder* finder = Finder(m_controller->bubbleGame());
    if (finder == nullptr) return;
    const Vector2Int target = m_controller->indicatorContext()->targetCellPoint;
    m_bubbles.clear();
    m_bubbleSet.clear();
    // The searches can return the same bubble more than once. The set rejects repeats so no bubble
    // gets two markers, and the vector keeps the order in which they were found.
    const auto keep = [this](OnBoardBubble* bubble) {
        if (m_bubbleSet.insert(bubble).second) m_bubbles.push_back(bubble);
    };
    // The rainbow acts as each real colour in turn, and the random entry is not one. Unlike the
    // colour shot there is no minimum group, so even a single match is marked.
    for (const uint8_t color : BubbleDef::kValidColorIndex) {
        if (color == BubbleDef::kRandomColorIndex) continue;
        m_found.clear();
        finder->FindMatchColor(target, color, m_found);
        for (OnBoardBubble* bubble : m_found) keep(bubble);
    }
    m_found.clear();
    // The conditions are looser than for the colour shot: clouded neighbours count, and the
    // fragile colour plays no part.
    finder->GetNeighbourBubbles(target, BubblePattern::Type::One, 0, m_found, OnBoardBubble::NextVersion(),
                                [](const OnBoardBubble& bubble) {
                                    return IsReactingNeighbour(bubble, Tag::Absorb | Tag::Penetrable);
                                });
    for (OnBoardBubble* bubble : m_found) keep(bubble);
    for (const OnBoardBubble* bubble : m_bubbles) Mark(*bubble);
}

// Big bomb.

void BigBombBubbleEffectIndicator::RefreshData() {
    if (!BeginRefresh()) return;
    const Board& board = *m_controller->bubbleGame()->m_board();
    const Vector2Int target = m_controller->indicatorContext()->targetCellPoint;
    // In offset coordinates the neighbours' offsets differ between rows that are shifted and rows
    // that are not, so the target's row selects the set.
    for (const Vector2Int offset : HexGrid::GetRange2_OffsetPoints(target.y)) {
        const Vector2Int cell = target + offset;
        // Cells are marked whether or not they hold a bubble, which shows the full blast area;
        // only those off the board are left out.
        if (board.IsValidOffsetPoint(cell, true)) MarkCell(cell);
    }
}

// Lightning.

void LightningBubbleEffectIndicator::RefreshData() {
    if (!BeginRefresh()) return;
    const Board& board = *m_controller->bubbleGame()->m_board();
    const IndicatorContext& context = *m_controller->indicatorContext();
    // The row of the bubble that was hit takes precedence. If the shot hits row 7 and would settle
    // in row 6, row 7 is marked.
    const int32_t row = context.hasHitCell ? context.hitCellPoint.y : context.targetCellPoint.y;
    if (row > board.m_topRowY) return;
    // The strike takes the whole row, however wide the board.
    const int half = Board::sMaxBubbleInRowHalf;
    // With a half width of 5 this tries x from -5 to 5, eleven cells, and IsInRowSpan drops those
    // the row does not have.
    for (int x = -half; x <= half; ++x)
        if (Board::IsInRowSpan({x, row})) MarkCell({x, row});
}

// Fireball.

FireBallBubbleEffectIndicator::FireBallBubbleEffectIndicator(BubbleEffectRangeIndicatorController* controller)
    : BubbleEffectIndicator(controller) {
    // Each layer number becomes one bit, so the cast meets ordinary and penetrable bubbles and
    // ignores other layers. Layers 8 and 9, for example, would give 256 + 512 = 768.
    m_bubbleLayerMask = (1 << ObjectLayer::s_onboardBubbleLayer) | (1 << ObjectLayer::s_onboardPenetrableBubbleLayer);
    // Each hit adds at most one point, so the list does not have to grow while aiming.
    m_points.reserve(kRayBufferSize);
}

void FireBallBubbleEffectIndicator::RefreshData() {
    if (!BeginRefresh()) return;
    BubbleGame* game = m_controller->bubbleGame();
    const BoardPhysicsScene* physics = BoardPhysicsScene::Instance();
    const Board& board = *game->m_board();
    if (physics == nullptr || game->m_bubbleMovement == nullptr || board.m_boardTransform == nullptr) return;
    const IndicatorContext& context = *m_controller->indicatorContext();

    // The cast runs in the board's local space, so the world start point is converted first.
    const Engine::Vector3 start = board.m_boardTransform->InverseTransformPoint(Engine::Vector3(context.startPosition));
    const Engine::Vector2 dir = context.dir.Normalized();
    const Engine::Vector3 target = game->m_bubbleMovement->GetFireBallTargetPosition(start, dir);
    // The cast ends where the fireball's flight ends. From (0, -5) to (3, -1), for instance, it is
    // 5 long.
    const float distance = (target - start).xy().Magnitude();
    // The radius comes from the game context, and the hit count cannot exceed the buffer's size.
    const int count = physics->physicsScene.CircleCast(start.xy(), game->GetGameContext()->fireBallRadius, dir, distance,
                                                       std::span<Engine::RaycastHit2D>(m_rayBuffer), m_bubbleLayerMask);
    for (int i = 0; i < count; ++i) {
        const Engine::Collider2D* collider = m_rayBuffer[static_cast<size_t>(i)].collider;
        const BubbleCollider* bubbleCollider =
            collider != nullptr ? collider->gameObject()->GetComponent<BubbleCollider>() : nullptr;
        const OnBoardBubble* bubble = bubbleCollider != nullptr ? bubbleCollider->bubble : nullptr;
        // Only bubbles that occupy a single cell are marked; hits on larger patterns or on
        // colliders without a bubble are passed over.
        if (bubble != nullptr && bubble->def.patternType == BubblePattern::Type::One) m_points.push_back(bubble->pos());
    }
    for (const Vector2Int cell : m_points) MarkCell(cell);
    // Emptied after use so the next refresh starts with no points; the reserved memory stays.
    m_points.clear();
}

}  // namespace Morvu::BubbleGameNS
