#pragma once
// The directional lasers of the board.
#include <cstdint>

#include "board/BubbleController.h"
#include "board/IChangeState.h"
#include "core/PseudoRandomData.h"

namespace Morvu::BubbleGameNS {

/// Turns every directional laser to a new direction at each stage-0 switch; draws the directions new lasers
/// take.
class BubbleSystem::DirectionalLaserController : public BubbleSystem::BubbleController,
                                                 public BubbleSystem::IChangeState {
public:
    /// How long the laser view takes to turn to its new direction (seconds).
    static constexpr float kTurnDuration = 0.25f;

    /// A direction index for a laser: east, west, north-west or north-east.
    static uint8_t NextRotation();
    /// 360 - (rotation × 60 mod 360), in whole degrees: rotations 0, 3, 4, 5 give 360, 180, 120, 60.
    static int RotationToDegree(int rotation) { return 360 - ((rotation * 60) % 360); }
    /// The picker of laser directions, shared by every laser; it seeds itself on first use.
    static PseudoRandomData<uint8_t>& s_prn();

    /// Starts the idle animation of every laser view.
    void OnLevelLoadComplete() override;
    /// Stage 0: every laser on the board, whatever its row, turns to a direction other than its current one.
    bool ChangeBubbleState(int stage, int topRow) override;
};

}  // namespace Morvu::BubbleGameNS
