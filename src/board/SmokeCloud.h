#pragma once
// The cloud a smoke bubble spreads, as the smoke rules see it.
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Morvu::BubbleGameNS {

class IBubbleLevel;

/// The cloud of one smoke bubble: open or closed, and whether a show or hide is running. The show and the
/// hide take the same time with or without pictures, since the round waits for clouds being hidden; a drawn
/// cloud spreads and gathers its pieces in the hooks.
class SmokeCloud : public Engine::Component {
public:
    enum class State { None = 0, Close = 1, Open = 2 };

    /// Seconds the pieces take to spread or gather, and the whole show or hide.
    static constexpr float kMoveDuration = 0.25f;
    static constexpr float kAnimationDuration = 0.3f;

    SmokeCloud() = default;
    SmokeCloud(const SmokeCloud& other) : Engine::Component(other) {}

    /// Lays the cloud out for the smoke bubble at `point`.
    virtual void Init(IBubbleLevel* bubbleGame, Engine::Vector2Int point) {
        m_bubbleGame = bubbleGame;
        m_gridPoint = point;
    }
    void Show(bool instant);
    void Hide(bool instant);
    void ResetState();

    IBubbleLevel* m_bubbleGame = nullptr;
    Engine::Vector2Int m_gridPoint;
    /// A show or hide is running.
    bool m_isAnimating = false;
    State m_state = State::None;

protected:
    // What a drawn cloud does at each step; the bare cloud does nothing.
    /// A show begins (one frame before the pieces move).
    virtual void OnShowBegin() {}
    /// The pieces spread (`instant`: are put) to their cells.
    virtual void OnShowMove(bool instant) {}
    /// The pieces gather (`instant`: are put) at the smoke bubble.
    virtual void OnHideMove(bool instant) {}
    /// A running show or hide is cut short.
    virtual void OnStopAnimation() {}

private:
    Engine::Routine ShowCo(bool instant);
    Engine::Routine HideCo(bool instant);
    void StopAnimation();
};

}  // namespace Morvu::BubbleGameNS
