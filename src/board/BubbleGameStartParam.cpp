/*
 * Works out the board width for a start parameter.
 */
#include "board/BubbleGameStartParam.h"

namespace Morvu::BubbleGameNS {

int BubbleGameStartParam::NumberCellInRowOf(const GameStartParam* param) {
    // Casting a null pointer gives null, so the single test below covers both that and another
    // class.
    const auto* start = dynamic_cast<const BubbleGameStartParam*>(param);
    if (!start || start->numberCellInRow <= 0) return kDefaultNumberCellInRow;
    return start->numberCellInRow;
}

}  // namespace Morvu::BubbleGameNS
