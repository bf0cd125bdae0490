#pragma once
// The game scene's template of the lighter reward collection show: a top bar with the coin counter and
// the booster and lives counters, an item layer drawn over the canvases, coin flyers and an icon flight,
// all in the game's art.
namespace Engine {
class Transform;
}

namespace Morvu {

class GameItemCollectEffect2;

struct CollectEffectTemplate {
    /// An inactive template under `parent`; its copies are set up and started by their openers.
    static GameItemCollectEffect2* Build2(Engine::Transform* parent);
};

}  // namespace Morvu
