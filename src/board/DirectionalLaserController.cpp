#include "board/DirectionalLaserController.h"

namespace Morvu::BubbleGameNS {

PseudoRandomData<uint8_t>& BubbleSystem::DirectionalLaserController::s_prn() {
    static PseudoRandomData<uint8_t> prn = [] {
        PseudoRandomData<uint8_t> picker;
        for (const uint8_t direction : {0, 3, 4, 5}) picker.AddNumber(direction, 1.0f);
        return picker;
    }();
    return prn;
}

uint8_t BubbleSystem::DirectionalLaserController::NextRotation() { return s_prn().PickWithIgnore({}); }

}  // namespace Morvu::BubbleGameNS
