#pragma once
// The aim preview as a trail of dots flowing from the turret along the shot's path.
#include <deque>
#include <vector>

#include "core/Line.h"
#include "engine/core/Math.h"
#include "play/ShooterIndicatorDrawer.h"

namespace Morvu::BubbleGameNS {

class ShooterDot;

/// Dots `dotGap` apart move along the path at `dotMoveSpeed` units per second and vanish at its end; new
/// ones fill the gaps behind and ahead. The dots are tinted with the shot's colour (white for a colourless
/// shot) and pooled.
class DotShooterIndicatorDrawer : public ShooterIndicatorDrawer {
public:
    static constexpr float kDefaultDotMoveSpeed = 0.8f;
    static constexpr float kDefaultDotGap = 0.2f;

    void OnDraw() override;
    void StartDraw() override;
    void StopDraw() override;
    bool IsDrawing() const override { return m_isDrawing; }
    void SetDistanceSpeed(float speed) { m_distanceSpeed = speed; }

    const std::deque<ShooterDot*>& dots() const { return m_dotList; }
    const Line& line() const { return m_line; }
    Engine::Color dotColor() const { return m_pointDotColor; }

    float dotMoveSpeed = kDefaultDotMoveSpeed;
    /// No dot stands closer to the start than this.
    float firstDotOffset = 0.0f;
    float dotGap = kDefaultDotGap;
    /// Parent of every dot; its local space is the line's.
    Engine::Transform* dotRootTr = nullptr;
    ShooterDot* m_shooterDotTemplate = nullptr;

protected:
    void Update() override;

private:
    ShooterDot* TakeDot(float distance);
    void ReturnDot(ShooterDot* dot);
    void PlaceDot(ShooterDot& dot) const;
    void ReturnAllDots();

    /// The tint every dot shows.
    Engine::Color m_pointDotColor = Engine::Color::White();
    std::deque<ShooterDot*> m_dotList;
    float m_distanceSpeed = 1.0f;
    std::vector<ShooterDot*> m_dotPool;
    Line m_line;
    bool m_isDrawing = false;
    std::vector<Engine::Vector2> m_points;
};

}  // namespace Morvu::BubbleGameNS
