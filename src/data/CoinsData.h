#pragma once
// Coin prices of the game configuration: what levels pay, what boosters, bundles and revives cost, and
// the harvest clock. Every table is indexed by level band: band 0 holds the level numbers up to
// `levelBandLimits[0]`, band i those above `levelBandLimits[i-1]` up to `levelBandLimits[i]`, and the
// last band everything above the last limit.
#include <string>
#include <string_view>
#include <vector>

namespace Morvu {

struct CoinsData {
    /// One booster's base prices by level band and its surcharge per use after the first.
    struct BoosterPrice {
        /// The booster's item name as text ("Bomb").
        std::string item;
        std::vector<int> prices;
        /// Each use after the first adds base / divisor; 0 adds nothing.
        int useSurchargeDivisor = 0;

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("item", self.item);
            v("prices", self.prices);
            v("useSurchargeDivisor", self.useSurchargeDivisor);
        }
    };

    /// A bundle of `count` boosters sold at `rate` times their single prices.
    struct Bundle {
        int count = 0;
        float rate = 0.0f;

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("count", self.count);
            v("rate", self.rate);
        }
    };

    int spinWheel = 0;
    std::vector<int> levelBandLimits;
    std::vector<int> levelCoins;
    /// Percent of the level's coins (in whole hundreds) added per star of a won level.
    int winCoinPercentPerStar = 0;
    /// Levels numbered below this one may be played without coins.
    int freePlayLevelLimit = 0;
    /// With the coin-to-play-later test on, levels numbered below this one pay no coins.
    int coinToPlayLaterUnlockLevel = 0;
    std::vector<BoosterPrice> boosterPrices;
    std::vector<Bundle> bundles;
    /// Booster prices are rounded to whole multiples of this many coins.
    int priceStep = 0;
    std::vector<int> revivePrices;
    /// Each revive after the first adds base × rate, up to the revive numbered `reviveSurchargeCap`.
    float reviveSurchargeRate = 0.0f;
    int reviveSurchargeCap = 0;
    /// With the coin system off: the level number whose booster prices apply, and the price per revive.
    int systemOffLevelNumber = 0;
    int systemOffRevivePrice = 0;
    /// The harvest becomes ready this long after the last one; a stored time further ahead is pulled in.
    int harvestIntervalMinutes = 0;
    int harvestMaxAheadMinutes = 0;
    /// A harvest pays this many times the coins of the level.
    int harvestCoinFactor = 0;

    /// The band of a level number.
    int BandOf(int levelNumber) const {
        int band = 0;
        while (band < static_cast<int>(levelBandLimits.size()) && levelNumber > levelBandLimits[band]) ++band;
        return band;
    }
    /// The entry of a table for a level number; 0 when the table has no such band.
    static int InBand(const std::vector<int>& table, int band) {
        return band >= 0 && band < static_cast<int>(table.size()) ? table[band] : 0;
    }
    /// The prices of a booster, or null when the table does not list it.
    const BoosterPrice* FindBooster(std::string_view item) const {
        for (const BoosterPrice& booster : boosterPrices)
            if (booster.item == item) return &booster;
        return nullptr;
    }
    /// Why the tables cannot price anything, or empty when they are complete.
    std::string Validate() const;

    template <typename Self, typename Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("spinWheel", self.spinWheel);
        v("levelBandLimits", self.levelBandLimits);
        v("levelCoins", self.levelCoins);
        v("winCoinPercentPerStar", self.winCoinPercentPerStar);
        v("freePlayLevelLimit", self.freePlayLevelLimit);
        v("coinToPlayLaterUnlockLevel", self.coinToPlayLaterUnlockLevel);
        v("boosterPrices", self.boosterPrices);
        v("bundles", self.bundles);
        v("priceStep", self.priceStep);
        v("revivePrices", self.revivePrices);
        v("reviveSurchargeRate", self.reviveSurchargeRate);
        v("reviveSurchargeCap", self.reviveSurchargeCap);
        v("systemOffLevelNumber", self.systemOffLevelNumber);
        v("systemOffRevivePrice", self.systemOffRevivePrice);
        v("harvestIntervalMinutes", self.harvestIntervalMinutes);
        v("harvestMaxAheadMinutes", self.harvestMaxAheadMinutes);
        v("harvestCoinFactor", self.harvestCoinFactor);
    }
};

}  // namespace Morvu
