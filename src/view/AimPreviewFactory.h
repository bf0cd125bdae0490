#pragma once
// Builds the aim preview of the game scene: its controller, a drawer, the ghost bubble and the range markers.
namespace Engine {
class Transform;
}

namespace Morvu::BubbleGameNS {

class BubbleEffectRangeIndicatorController;
class BubbleGame;
class DotShooterIndicatorDrawer;
class LineShooterIndicatorDrawer;
class LineShooterIndicatorDrawerNew;
class PhysicsIndicatorController;

/// The preview's parts as the game scene sets them up, each under `parent` and inactive until used.
class AimPreviewFactory {
public:
    static constexpr const char* kLayer = "Default+1";
    /// Sorting orders within the layer: the ghost under the trail, the markers over both.
    static constexpr int kGhostOrder = 0;
    static constexpr int kTrailOrder = 10;
    static constexpr int kMarkerOrder = 20;
    /// World size of one dot, and the distance from the muzzle that stays free of dots.
    static constexpr float kDotSize = 0.16f;
    static constexpr float kFirstDotOffset = 0.6f;
    /// Width of the line drawers' lines.
    static constexpr float kLineWidth = 0.12f;
    /// Opacity of the ghost bubble.
    static constexpr float kGhostAlpha = 0.45f;

    /// The game scene's preview: the dotted trail with its ghost, and the range markers.
    static PhysicsIndicatorController* Create(Engine::Transform* parent, BubbleGame* game);

    static DotShooterIndicatorDrawer* CreateDotDrawer(Engine::Transform* parent);
    static LineShooterIndicatorDrawer* CreateLineDrawer(Engine::Transform* parent);
    static LineShooterIndicatorDrawerNew* CreateFadingLineDrawer(Engine::Transform* parent);
    static BubbleEffectRangeIndicatorController* CreateRangeIndicator(Engine::Transform* parent, BubbleGame* game);
};

}  // namespace Morvu::BubbleGameNS
