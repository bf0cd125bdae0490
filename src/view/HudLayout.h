#pragma once
// The heads-up display and its top bar as the game scene lays them out.
namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BubbleHud;

/// Builds the display's canvases in code, in reference units of the 1080 x 1920 design: the top bar with a
/// loose and a tight layout (goal widget, score number, score bar with three star marks and its glow), the
/// display with its pause button, bottom area, banner area, bottom bar with its side parts, the video button
/// and the side-wall frame. The canvases overlay the screen and name `camera` as the camera that shows the
/// world under them.
class HudLayout {
public:
    /// Loose and tight top bars' heights, in reference units.
    static constexpr float kLooseTopBarHeight = 220.0f;
    static constexpr float kTightTopBarHeight = 150.0f;
    /// Star marks on each score bar.
    static constexpr int kStarMarks = 3;

    /// A display under `parent`, with the turret's swap and cancel-booster buttons on its canvas.
    static BubbleHud* Build(Engine::Transform* parent, Engine::Camera* camera);
};

}  // namespace Morvu::BubbleGameNS
