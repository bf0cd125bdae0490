#pragma once
// The project's physics layers.
#include <array>
#include <string_view>

namespace Morvu::BubbleGameNS {

/// The named physics layers of the project, numbered from kFirstLayer in this order. The engine's built-in
/// layers keep their numbers below.
class PhysicsLayerSettings {
public:
    static constexpr int kFirstLayer = 8;
    static constexpr std::array<std::string_view, 19> kLayerNames = {
        "Block",        "Ball",          "OnBoardBubble", "OnBoardPenetrableBubble", "BallPool",
        "Wall",         "TopWall",       "Bucket",        "Floor",                   "RewardObject",
        "RewardBlock",  "MiniWorldBall", "MiniWorldCollider", "TutorialBall",         "TutorialCollider",
        "Drop",         "Block_Effector", "InputCollider", "CollisionTest"};

    /// Names the project's layers; a name some layer already carries keeps that layer.
    static void Apply();
};

}  // namespace Morvu::BubbleGameNS
