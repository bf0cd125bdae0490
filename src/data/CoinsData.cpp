/*
 * Checks that the price tables fit together before anything is priced from them, and reports the
 * first problem found as text. CoinSystem relies on an empty result to stay switched on.
 */
#include "data/CoinsData.h"

#include "data/GameItemName.h"

namespace Morvu {

std::string CoinsData::Validate() const {
    // One more band than limits, for the levels above the last limit: limits 10 and 20 need 3
    // entries per table, with level 10 in band 0, 11 in band 1 and 21 in band 2.
    const size_t bands = levelBandLimits.size() + 1;
    for (size_t i = 1; i < levelBandLimits.size(); ++i)
        if (levelBandLimits[i] <= levelBandLimits[i - 1]) return "the level band limits do not rise";
    auto byBand = [&](const std::vector<int>& table, const std::string& name) {
        return table.size() == bands ? std::string()
                                     : name + " has " + std::to_string(table.size()) + " entries for " +
                                           std::to_string(bands) + " level bands";
    };
    if (auto error = byBand(levelCoins, "levelCoins"); !error.empty()) return error;
    if (auto error = byBand(revivePrices, "revivePrices"); !error.empty()) return error;
    // Walks the enum rather than the configured list, so that a booster left out of the
    // configuration is noticed.
    for (int name = static_cast<int>(GameItemName::Name::Bomb); name <= GameItemName::LastIndex; ++name) {
        const std::string item(GameItemName::ToString(static_cast<GameItemName::Name>(name)));
        const BoosterPrice* booster = FindBooster(item);
        if (!booster) return "boosterPrices has no entry for " + item;
        if (auto error = byBand(booster->prices, "boosterPrices of " + item); !error.empty()) return error;
        if (booster->useSurchargeDivisor < 0) return "boosterPrices of " + item + " has a negative divisor";
    }
    if (bundles.empty()) return "bundles is empty";
    if (priceStep <= 0) return "priceStep is not above 0";
    if (harvestIntervalMinutes <= 0) return "harvestIntervalMinutes is not above 0";
    return {};
}

}  // namespace Morvu
