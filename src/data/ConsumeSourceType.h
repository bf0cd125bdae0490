#pragma once
// How a spin of the wheel was paid for.
namespace Morvu {

enum class ConsumeSourceType : int { None = 0, Free = 1, Coin = 2, Video = 3 };

}  // namespace Morvu
