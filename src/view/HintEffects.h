#pragma once
// The attention effects of a level: the booster-full hints, the five-shots hint and the rescue-mode alarm.
#include "engine/kernel/Component.h"

namespace Engine {
class Animation;
class Animator;
class AudioSource;
class SpriteRenderer;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class Stage;

/// Shown when an energy booster of the booster bar is full: plays its sound and its animator's entry state
/// once, then hides. One for the combo booster, one for the drop-collect booster.
class BoosterFullHintEffect : public Engine::Component {
public:
    /// Shows the hint unless it already shows.
    void Show();
    /// Hides the hint if it shows.
    void ResetState();

    Engine::Animator* m_animator = nullptr;

protected:
    void Start() override;

private:
    Engine::Routine ShowCo();
};

/// Shown once per level when exactly five shots are left: plays its entry state, holds it 1.2 s, plays
/// "Exit", then hides.
class FiveBubblesLeftHint : public Engine::Component {
public:
    static constexpr float kHoldSeconds = 1.2f;

    /// Shows the hint unless it already shows.
    void ShowHint();
    void ResetState();

private:
    Engine::Routine ShowCo();
};

/// The blinking danger overlay of the rescue mode, over the whole stage width from its bottom edge to just
/// above the board, with an alarm sound at most every kSoundInterval seconds while it blinks.
class AlarmEffectController : public Engine::Component {
public:
    enum class State : int { Idle = 0, Blink = 1, Stopping = 2 };
    static constexpr float kSoundInterval = 10.0f;
    static constexpr float kFadeSeconds = 0.25f;
    /// How far above the board's top edge the overlay reaches.
    static constexpr float kTopMargin = 0.1f;

    void Layout(const Stage& stage);
    void StartBlink();
    /// Fades the overlay out; only while blinking.
    void StopBlink();
    /// Stops and hides at once.
    void ResetState();
    bool IsBlink() const { return m_state == State::Blink; }
    State state() const { return m_state; }

    Engine::SpriteRenderer* m_renderer = nullptr;
    Engine::Animation* m_blinkAnimation = nullptr;
    Engine::AudioSource* m_audioSource = nullptr;
    State m_state = State::Idle;

private:
    Engine::Routine SoundCo();
    Engine::Routine StopCo();

    Engine::RoutineHandle m_stopRoutine;
};

}  // namespace Morvu::BubbleGameNS
