#pragma once
// The cloud a smoke bubble spreads over the cells around it.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "board/SmokeCloud.h"

namespace Engine {
class SpriteRenderer;
}

namespace Morvu::BubbleGameNS {

class IBubbleLevel;

/// The cloud of one smoke bubble: one piece per cell within two cells of it (inside the board's rows and
/// below its top). Open, every piece covers its cell; closed, the pieces gather at the smoke bubble, faded
/// and hidden. The cloud only hides bubbles from sight.
class SmokeView : public SmokeCloud {
public:

    /// The colour every piece of one cloud shares, so that one fade fades the whole cloud.
    class Material {
    public:
        Engine::Color color() const { return m_color; }
        void setColor(Engine::Color color);
        void AddRenderer(Engine::SpriteRenderer* renderer);

    private:
        Engine::Color m_color = Engine::Color::White();
        std::vector<Engine::SpriteRenderer*> m_renderers;
    };

    /// One cloud piece.
    struct Context {
        Engine::SpriteRenderer* renderer = nullptr;
        Engine::Transform* transform = nullptr;
        /// Board-local centre of the covered cell.
        Engine::Vector3 targetPos;
    };

    /// Opacity of a closed cloud.
    static constexpr float kClosedAlpha = 0.1f;

    SmokeView() = default;
    /// A copy for a new instance of a template: the templates and settings, no pieces and no cell.
    SmokeView(const SmokeView& other);
    ~SmokeView() override;

    /// Lays the cloud out for the smoke bubble at `point`; a view that already covers the same cells keeps its
    /// pieces.
    void Init(IBubbleLevel* bubbleGame, Engine::Vector2Int point) override;
    /// The cells within two of the smoke bubble that lie inside the board's rows and not above its top.
    void GetValidPoints(Engine::Vector2Int point, std::vector<Engine::Vector2Int>& points) const;

    /// The pieces in use.
    int ActivePieceCount() const { return static_cast<int>(m_points.size()); }

    Engine::SpriteRenderer* m_rendererTemplate = nullptr;
    Engine::Vector2 m_startBoardPosition;
    std::vector<Context> m_contexts;
    Engine::Transform* m_transform = nullptr;
    Engine::Color m_materialTemplate = Engine::Color::White();
    std::unique_ptr<Material> m_material;
    std::vector<Engine::Vector2Int> m_points;

protected:
    void Awake() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void OnDestroy() override;
    void OnShowBegin() override;
    void OnShowMove(bool instant) override;
    void OnHideMove(bool instant) override;
    void OnStopAnimation() override { KillTweens(); }

private:
    void KillTweens();
    Engine::Vector3 ClosedPosition() const { return {m_startBoardPosition.x, m_startBoardPosition.y, 0.0f}; }
};

}  // namespace Morvu::BubbleGameNS
