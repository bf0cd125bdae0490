#pragma once
// The directional lasers of the board.
#include <cstdint>

#include "board/BubbleController.h"
#include "core/PseudoRandomData.h"

namespace Morvu::BubbleGameNS {

/// Turns the directional lasers between shots; draws the directions new lasers take.
class BubbleSystem::DirectionalLaserController : public BubbleSystem::BubbleController {
public:
    /// A direction index for a laser: east, west, north-west or north-east.
    static uint8_t NextRotation();
    /// 360 - (rotation × 60 mod 360), in whole degrees.
    static int RotationToDegree(int rotation) { return 360 - ((rotation * 60) % 360); }

private:
    static PseudoRandomData<uint8_t>& s_prn();
};

}  // namespace Morvu::BubbleGameNS
