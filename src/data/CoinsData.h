#pragma once
// Coin prices of the game configuration.

namespace Morvu {

struct CoinsData {
    int spinWheel = 0;

    template <typename Self, typename Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("spinWheel", self.spinWheel);
    }
};

}  // namespace Morvu
