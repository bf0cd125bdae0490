#pragma once
// The smoke cloud of one smoke bubble.
#include "engine/core/Math.h"

namespace Morvu::BubbleGameNS {

class SmokeCloud;

/// A smoke bubble's cell and the cloud view over it, kept by the smoke rules.
class BubbleSmokeHolder {
public:
    Engine::Vector2Int gridPoint;
    SmokeCloud* smokeView = nullptr;
    bool updated = false;
};

}  // namespace Morvu::BubbleGameNS
