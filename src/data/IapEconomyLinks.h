#pragma once
// What the purchase front-end needs of the economy: whether a purchase may remove ads, and the switch to
// unlimited lives for good.
namespace Morvu::IapEconomyLinks {

/// The reward amount that turns unlimited lives on for good.
inline constexpr int kUnlimitedLivesForever = 999999999;

bool IsAnyIapRemoveAd();
void SetUnlimitedLivesForever();

}  // namespace Morvu::IapEconomyLinks
