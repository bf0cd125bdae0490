/*
 * Pairs the layer names, fixed at compile time, with layer numbers that are found at run time.
 * Each number is defined in the source file from the name constant of the same stem, so code can
 * compare layers by number without repeating a string. A new layer needs a name here, a number
 * here and a definition there.
 */
#pragma once
// The physics layers the board and the shot use, by name and number.

namespace Morvu::BubbleGameNS {

/// Layer names and the numbers the engine gives them, looked up once when the program starts.
class ObjectLayer {
public:
    // These strings are the lookup keys, so a changed spelling changes which layer the matching
    // number refers to.
    static constexpr const char* s_blockLayerName = "Block";
    static constexpr const char* s_ballLayerName = "Ball";
    static constexpr const char* s_onBoardBubbleLayerName = "OnBoardBubble";
    static constexpr const char* s_onBoardPenetrableBubbleLayerName = "OnBoardPenetrableBubble";
    // The text differs from the constant's name; the lookup uses the text.
    static constexpr const char* s_ballInTopBucketLayerName = "BallPool";
    static constexpr const char* s_wallLayerName = "Wall";
    static constexpr const char* s_topWallLayerName = "TopWall";
    static constexpr const char* s_topBucketLayerName = "Bucket";
    static constexpr const char* s_floorLayerName = "Floor";
    static constexpr const char* s_rewardObjectLayerName = "RewardObject";
    static constexpr const char* s_rewardBlockLayerName = "RewardBlock";
    static constexpr const char* s_miniWorldBallLayerName = "MiniWorldBall";
    static constexpr const char* s_miniWorldColliderLayerName = "MiniWorldCollider";
    static constexpr const char* s_tutorialBallLayerName = "TutorialBall";
    static constexpr const char* s_tutorialColliderLayerName = "TutorialCollider";
    static constexpr const char* s_dropLayerName = "Drop";
    static constexpr const char* s_blockEffectorLayerName = "Block_Effector";
    static constexpr const char* s_inputColliderLayerName = "InputCollider";
    static constexpr const char* s_collisionTestLayerName = "CollisionTest";

    // Plain const rather than constexpr, because the values come from a run-time call; they cannot
    // serve as case labels or template arguments.
    static const int s_blockLayer;
    static const int s_ballLayer;
    // Spelled with a small b in "onboard", unlike its name constant.
    static const int s_onboardBubbleLayer;
    static const int s_onboardPenetrableBubbleLayer;
    static const int s_ballInTopBucketLayer;
    static const int s_wallLayer;
    static const int s_topWallLayer;
    static const int s_topBucketLayer;
    static const int s_floorLayer;
    static const int s_rewardObjectLayer;
    static const int s_rewardBlockLayer;
    static const int s_miniWorldBallLayer;
    static const int s_miniWorldColliderLayer;
    static const int s_tutorialBallLayer;
    static const int s_tutorialColliderLayer;
    static const int s_dropLayer;
    static const int s_blockEffectorLayer;
    static const int s_inputColliderLayer;
    static const int s_collisionTestLayer;
};

}  // namespace Morvu::BubbleGameNS
