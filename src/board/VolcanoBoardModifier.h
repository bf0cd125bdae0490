#pragma once
// The volcanoes firing at the end of a round.
#include "board/BoardModifier.h"

namespace Morvu::BubbleGameNS {

/// Aims every volcano in the visible rows that no web covers at the first bubbles below it and hands the
/// shots to the volcano controller. It has no source bubble and counts no positive event.
class BubbleSystem::VolcanoBoardModifier : public BubbleSystem::BoardModifier {
public:
    void Start() override;

private:
    Engine::Routine StartCo(std::shared_ptr<BoardModifier> self);
};

}  // namespace Morvu::BubbleGameNS
