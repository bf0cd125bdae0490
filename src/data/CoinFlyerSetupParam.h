#pragma once
// How a coin swarm is set up: a preset, or a number of flyers of its own.

namespace Morvu {

enum class CoinFlyerPreset : int { None = 0, Safebox = 1 };

struct CoinFlyerSetupParam {
    CoinFlyerPreset preset = CoinFlyerPreset::None;
    int flyerCount = 0;
};

}  // namespace Morvu
