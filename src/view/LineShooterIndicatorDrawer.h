#pragma once
// The aim preview as one straight line per segment of the shot's path.
#include <vector>

#include "play/ShooterIndicatorDrawer.h"

namespace Engine {
class LineRenderer;
}

namespace Morvu::BubbleGameNS {

/// An end line for the last segment and an intermediate line for each segment before it, each drawn from
/// the segment's far end back to its near end; lines are grown by cloning the first intermediate line and
/// hidden, not removed, when the path gets shorter.
class LineShooterIndicatorDrawer : public ShooterIndicatorDrawer {
public:
    void OnDraw() override;
    void StartDraw() override;
    void StopDraw() override;
    bool IsDrawing() const override { return m_isDrawing; }

    Engine::LineRenderer* m_endLineRenderer = nullptr;
    /// At least one line: the first is the template of the others.
    std::vector<Engine::LineRenderer*> m_intermediaLineRenderers;

private:
    bool m_isDrawing = false;
};

}  // namespace Morvu::BubbleGameNS
