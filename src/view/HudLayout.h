#pragma once
// The heads-up display and its top bar as the game scene lays them out.
namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BubbleHud;
class SaveAliceManager;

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

    /// The rescue mode's information bar's height, in reference units.
    static constexpr float kRescueInfoBarHeight = 200.0f;

    /// A display under `parent`, with the turret's swap and cancel-booster buttons on its canvas.
    static BubbleHud* Build(Engine::Transform* parent, Engine::Camera* camera);
    /// The rescue mode's information bar for `manager`, filling `parent`: the pause button, the time left over
    /// its bar, the stop button and the goal widget.
    static void BuildRescueInfoBar(Engine::Transform* parent, SaveAliceManager& manager);
};

}  // namespace Morvu::BubbleGameNS
