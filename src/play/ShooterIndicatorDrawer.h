#pragma once
// The drawing side of the aim preview, as the preview's controller drives it.
#include "engine/kernel/Component.h"

namespace Engine {
class Transform;
}

namespace Morvu::BubbleGameNS {

class IBubbleLevel;
class IndicatorContext;

/// Draws the aim preview from the shared context: started when the preview shows, redrawn after every aim
/// update, stopped when it hides. Each drawer ends a redraw by placing or hiding the ghost bubble.
class ShooterIndicatorDrawer : public Engine::Component {
public:
    virtual void SetContext(IndicatorContext* context) { m_indicatorContext = context; }
    /// Redraws from the context.
    virtual void OnDraw() = 0;
    virtual void StartDraw() = 0;
    virtual void StopDraw() = 0;
    virtual bool IsDrawing() const = 0;

    /// The ghost bubble shown in the target cell; may be null.
    Engine::Transform* m_gridHintBubbleTransform = nullptr;
    /// The level whose board the ghost stands on; the current level when unset.
    IBubbleLevel* m_bubbleGame = nullptr;

protected:
    void Start() override;
    /// Shows the ghost in the target cell, sized to a bubble, when the context has a target cell, allows the
    /// ghost and the cell is free on the board; hides it otherwise.
    void UpdateGridHint();
    void HideGridHint();

    IndicatorContext* m_indicatorContext = nullptr;
};

}  // namespace Morvu::BubbleGameNS
