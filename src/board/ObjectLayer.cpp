/*
 * Resolves each layer name to its engine number during static initialisation. Every constant goes
 * through LayerNumber, which applies the physics layer settings before asking the engine, so no
 * lookup depends on another part of the program having set the layers up first.
 */
#include "board/ObjectLayer.h"

#include "board/PhysicsLayerSettings.h"
#include "engine/physics/LayerMask.h"

namespace Morvu::BubbleGameNS {

namespace {
int LayerNumber(const char* name) {
    // Has to precede the lookup: static initialisers run before main, when no startup code has yet
    // had the chance to apply the settings.
    PhysicsLayerSettings::Apply();
    return Engine::LayerMask::NameToLayer(name);
}
}  // namespace

// The name constants are constexpr and therefore ready before any of these run. Initialisers of
// statics in other source files have no fixed order relative to these and must not read them.
const int ObjectLayer::s_blockLayer = LayerNumber(s_blockLayerName);
const int ObjectLayer::s_ballLayer = LayerNumber(s_ballLayerName);
const int ObjectLayer::s_onboardBubbleLayer = LayerNumber(s_onBoardBubbleLayerName);
const int ObjectLayer::s_onboardPenetrableBubbleLayer = LayerNumber(s_onBoardPenetrableBubbleLayerName);
const int ObjectLayer::s_ballInTopBucketLayer = LayerNumber(s_ballInTopBucketLayerName);
const int ObjectLayer::s_wallLayer = LayerNumber(s_wallLayerName);
const int ObjectLayer::s_topWallLayer = LayerNumber(s_topWallLayerName);
const int ObjectLayer::s_topBucketLayer = LayerNumber(s_topBucketLayerName);
const int ObjectLayer::s_floorLayer = LayerNumber(s_floorLayerName);
const int ObjectLayer::s_rewardObjectLayer = LayerNumber(s_rewardObjectLayerName);
const int ObjectLayer::s_rewardBlockLayer = LayerNumber(s_rewardBlockLayerName);
const int ObjectLayer::s_miniWorldBallLayer = LayerNumber(s_miniWorldBallLayerName);
const int ObjectLayer::s_miniWorldColliderLayer = LayerNumber(s_miniWorldColliderLayerName);
const int ObjectLayer::s_tutorialBallLayer = LayerNumber(s_tutorialBallLayerName);
const int ObjectLayer::s_tutorialColliderLayer = LayerNumber(s_tutorialColliderLayerName);
const int ObjectLayer::s_dropLayer = LayerNumber(s_dropLayerName);
const int ObjectLayer::s_blockEffectorLayer = LayerNumber(s_blockEffectorLayerName);
const int ObjectLayer::s_inputColliderLayer = LayerNumber(s_inputColliderLayerName);
const int ObjectLayer::s_collisionTestLayer = LayerNumber(s_collisionTestLayerName);

}  // namespace Morvu::BubbleGameNS

