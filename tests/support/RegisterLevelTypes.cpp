// Every test program reads level archives as the game does: the level types are registered at start, before
// any test runs.
#include "board/BubbleLevelDefAsset.h"

namespace {
const bool kLevelTypesRegistered = (Morvu::BubbleGameNS::BubbleLevelDefAsset::Register(), true);
}  // namespace
