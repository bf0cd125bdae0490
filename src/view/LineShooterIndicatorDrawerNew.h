#pragma once
// The aim preview as a line in the shot's colour that fades along the path, with an effect at each bounce.
#include <vector>

#include "engine/core/Math.h"
#include "engine/math/Gradient.h"
#include "play/ShooterIndicatorDrawer.h"

namespace Engine {
class LineRenderer;
class ParticleSystem;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

/// One line per segment, from opaque at the turret to 1 % at the path's end, in the colour's indicator
/// colour; a colourless shot pulses through the booster gradient. A corner effect stands at each reflection
/// point when a template is set. Lines and effects are pooled.
class LineShooterIndicatorDrawerNew : public ShooterIndicatorDrawer {
public:
    /// Opacity lost from the start of the path to its end.
    static constexpr float kFade = 0.99f;

    /// A corner effect: its particles and its transform.
    struct ParticleState {
        Engine::ParticleSystem* particleSystem = nullptr;
        Engine::Transform* transform = nullptr;
    };

    void OnDraw() override;
    void StartDraw() override;
    void StopDraw() override;
    bool IsDrawing() const override { return m_isDrawing; }

    int activeLineCount() const { return m_activateLineRendererCount; }
    float lineLength() const { return m_lineLength; }
    const std::vector<Engine::LineRenderer*>& lineRenderers() const { return m_lineRenderers; }
    const std::vector<ParticleState>& cornerEffects() const { return m_conerEffectTrList; }
    /// The colour of the lines: the indicator colour of a colour shot, the booster gradient's pulse otherwise.
    Engine::Color LineColor() const;

    /// The first line and the template of the others.
    Engine::LineRenderer* m_lineRenderer = nullptr;
    /// The effect at a reflection point; may be null.
    Engine::ParticleSystem* m_cornerEffectTemplate = nullptr;
    Engine::Gradient m_boosterModeGradient;

protected:
    void Start() override;

private:
    Engine::LineRenderer* TakeLine(int index);
    ParticleState& TakeCornerEffect(int index);
    void Colorize();

    bool m_isDrawing = false;
    std::vector<ParticleState> m_conerEffectTrList;
    std::vector<Engine::LineRenderer*> m_lineRenderers;
    int m_activateLineRendererCount = 0;
    float m_lineLength = 0.0f;
};

}  // namespace Morvu::BubbleGameNS
