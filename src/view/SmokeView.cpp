/*
 * Spreads a smoke bubble's cloud over the cells around it and gathers it again. Init works out the
 * covered cells and gives each a piece, waiting at the smoke bubble; the show and hide steps then
 * move those pieces and fade the one Material they share. Init has to run first, since the show
 * steps use the material without checking it.
 */
#include "view/SmokeView.h"

#include "board/Board.h"
#include "board/HexGrid.h"
#include "board/HexGridExtension.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "board/IBubbleLevel.h"
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

using Engine::Color;
using Engine::Vector2Int;
using Engine::Vector3;

void SmokeView::Material::setColor(Color color) {
    m_color = color;
    for (Engine::SpriteRenderer* renderer : m_renderers) renderer->setColor(color);
}

// The new piece takes the current colour at once, so it matches the others even during a fade. The
// pointer is kept for later colour changes, so the renderer must outlive its use here.
void SmokeView::Material::AddRenderer(Engine::SpriteRenderer* renderer) {
    m_renderers.push_back(renderer);
    renderer->setColor(m_color);
}

// Pieces, points and material stay empty here. Init therefore makes a material of the copy's own,
// and cannot mistake the template's layout for a finished one.
SmokeView::SmokeView(const SmokeView& other)
    : SmokeCloud(other),
      m_rendererTemplate(other.m_rendererTemplate),
      m_transform(other.m_transform),
      m_materialTemplate(other.m_materialTemplate) {}

SmokeView::~SmokeView() = default;

void SmokeView::Awake() { m_transform = &transform(); }

void SmokeView::OnCloned(const Engine::CloneMap& map) {
    m_rendererTemplate = map.Remap(m_rendererTemplate);
    m_transform = map.Remap(m_transform);
}

// Running tweens work on the pieces and on the material this view owns, so they must end before
// those go.
void SmokeView::OnDestroy() { KillTweens(); }

// Appends without clearing. The offsets depend on the row, as neighbouring rows of a hex grid are
// shifted. Rings of 6 and 12 cells give at most 18 points; without a board the top row sets no
// limit.
void SmokeView::GetValidPoints(Vector2Int point, std::vector<Vector2Int>& points) const {
    const Board* board = m_bubbleGame != nullptr ? m_bubbleGame->GetBoard() : nullptr;
    for (const Vector2Int offset : HexGrid::GetRange2_OffsetPoints(point.y)) {
        if (offset == Vector2Int{0, 0}) continue;
        const Vector2Int p = point + offset;
        if (board != nullptr && p.y > board->m_topRowY) continue;
        if (!Board::IsInRowSpan(p)) continue;
        points.push_back(p);
    }
}

void SmokeView::Init(IBubbleLevel* bubbleGame, Vector2Int point) {
    // Set before GetValidPoints, which reads the board through it.
    m_bubbleGame = bubbleGame;
    if (m_material == nullptr) {
        m_material = std::make_unique<Material>();
        m_material->setColor(m_materialTemplate);
    }
    std::vector<Vector2Int> points;
    points.reserve(HexGrid::kRange2PointCount);
    GetValidPoints(point, points);
    // The covered cells depend on the board's top row as well, which grows while a level is built.
    if (m_gridPoint == point && !m_points.empty() && points == m_points) return;
    m_gridPoint = point;
    m_points = std::move(points);
    const Board* board = bubbleGame != nullptr ? bubbleGame->GetBoard() : nullptr;
    m_startBoardPosition = board != nullptr ? board->OffsetPointToBoardPosition(point).xy() : Engine::Vector2{};
    // Pieces are reused and their number never shrinks: 10 cells, then 14, adds 4; a later 8
    // switches 6 off. The first m_points.size() pieces are the ones in use, which the show and
    // hide loops rely on.
    for (size_t i = 0; i < m_points.size(); ++i) {
        if (i == m_contexts.size()) {
            Context piece;
            if (m_rendererTemplate != nullptr)
                piece.renderer = Engine::GameObject::Instantiate(*m_rendererTemplate, &transform());
            else
                piece.renderer = Engine::GameObject::Create("SmokePiece", &transform())->AddComponent<Engine::SpriteRenderer>();
            piece.transform = &piece.renderer->transform();
            m_material->AddRenderer(piece.renderer);
            m_contexts.push_back(piece);
        }
        // Taken after the push, because a growing vector can move its elements.
        Context& piece = m_contexts[i];
        piece.renderer->gameObject()->SetActive(true);
        // A board position used as a local one, so this view's space has to match the board's.
        piece.targetPos = board != nullptr ? board->OffsetPointToBoardPosition(m_points[i]) : Vector3{};
        piece.transform->setLocalPosition(ClosedPosition());
        piece.transform->setLocalScale({BubbleView::kScale, BubbleView::kScale, BubbleView::kScale});
    }
    for (size_t i = m_points.size(); i < m_contexts.size(); ++i) m_contexts[i].renderer->gameObject()->SetActive(false);
}

void SmokeView::KillTweens() {
    // Goes through the pieces switched off too, as one may still have a tween from a larger
    // layout.
    for (const Context& piece : m_contexts) Engine::Tweens::Kill(piece.transform);
    if (m_material != nullptr) Engine::Tweens::Kill(m_material.get());
}

// Starts from fully clear, below the 0.1 a closed cloud fades to.
void SmokeView::OnShowBegin() { m_material->setColor({1, 1, 1, 0}); }

void SmokeView::OnShowMove(bool instant) {
    const Color opaque = Color::White();
    if (!instant) {
        for (size_t i = 0; i < m_points.size(); ++i)
            Engine::Tweens::LocalMove(*m_contexts[i].transform, m_contexts[i].targetPos, kMoveDuration);
        // One tween on the shared material fades all the pieces in step.
        Engine::Tweens::ColorTo(*m_material, opaque, kMoveDuration);
    } else {
        for (size_t i = 0; i < m_points.size(); ++i) m_contexts[i].transform->setLocalPosition(m_contexts[i].targetPos);
        m_material->setColor(opaque);
    }
}

void SmokeView::OnHideMove(bool instant) {
    if (!instant) {
        // Each piece returns from wherever it stands, so a cloud can close before it has fully
        // opened.
        for (size_t i = 0; i < m_points.size(); ++i)
            Engine::Tweens::LocalMove(*m_contexts[i].transform, ClosedPosition(), kMoveDuration);
        Engine::Tweens::ColorTo(*m_material, {1, 1, 1, kClosedAlpha}, kMoveDuration);
    } else {
        for (size_t i = 0; i < m_points.size(); ++i) m_contexts[i].transform->setLocalPosition(ClosedPosition());
    }
}

}  // namespace Morvu::BubbleGameNS
