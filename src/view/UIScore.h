#pragma once
// The level score as a counting number.
#include "engine/core/Event.h"
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class UINumberAnimation;

/// Shows the board's score with the number animation on its object: a reset to 0 at once, every other
/// score counted up to. Listens to the score only while enabled.
class UIScore : public Engine::Component {
public:
    void OnScoreChange(int value);

    UINumberAnimation* m_animation = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::ListenerId m_scoreListener = 0;
};

}  // namespace Morvu::BubbleGameNS
