#pragma once
// The rescue mode's part of the game scene.
#include "engine/core/Event.h"
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class BubbleGame;

/// Exists only while the scene is laid out for the rescue mode. Counts the level's time down while the level
/// is played (the controller's playing tick) and tells when it has run out.
class SaveAliceManager : public Engine::Component {
public:
    /// Resource path of the manager's template.
    static constexpr const char* kResourcePath = "BubbleGame/SaveAlice";

    /// Starts the countdown of a level.
    void StartCountDown(float seconds);
    /// The countdown has run out.
    bool IsTimeout() const { return m_isCountingDown && m_timeLeft <= 0.0f; }
    /// A new play: no countdown.
    void ResetState();

    BubbleGame* m_bubbleGame = nullptr;
    float m_timeLeft = 0.0f;
    bool m_isCountingDown = false;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::ListenerId m_tickListener = 0;
};

}  // namespace Morvu::BubbleGameNS
