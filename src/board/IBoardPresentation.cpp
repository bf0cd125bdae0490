

/*
 * Hands every caller the same do-nothing presentation, built on first use.
 */
#include "board/IBoardPresentation.h"
namespace Morvu::BubbleGameNS {

IBoardPresentation& IBoardPresentation::Null() {
    static IBoardPresentation none;
    return none;
}

}  // namespace Morvu::BubbleGameNS
