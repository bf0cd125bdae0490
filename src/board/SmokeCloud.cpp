/*
 * Runs a smoke cloud's show and hide as routines, one at a time: a request in the direction
 * already running is ignored, while the opposite one cuts the running routine short and starts its
 * own.
 */
#include "board/SmokeCloud.h"

#include "engine/kernel/GameObject.h"

namespace Morvu::BubbleGameNS {

// Leaves m_isAnimating set, so each caller settles it: Show and Hide set it for their new routine,
// ResetState clears it.
void SmokeCloud::StopAnimation() {
    if (!m_isAnimating) return;
    StopAllRoutines();
    OnStopAnimation();
}

void SmokeCloud::Show(bool instant) {
    if (m_isAnimating && m_state == State::Open) return;
    gameObject()->SetActive(true);
    m_state = State::Open;
    StopAnimation();
    m_isAnimating = true;
    StartRoutine(ShowCo(instant));
}

Engine::Routine SmokeCloud::ShowCo(bool instant) {
    OnShowBegin();
    co_await Engine::NextFrame();
    OnShowMove(instant);
    if (!instant) co_await Engine::WaitForSeconds(kAnimationDuration);
    m_isAnimating = false;
}

void SmokeCloud::Hide(bool instant) {
    if ((m_isAnimating && m_state == State::Close) || !gameObject()->activeSelf()) return;
    m_state = State::Close;
    StopAnimation();
    m_isAnimating = true;
    StartRoutine(HideCo(instant));
}

Engine::Routine SmokeCloud::HideCo(bool instant) {
    OnHideMove(instant);
    if (!instant) co_await Engine::WaitForSeconds(kAnimationDuration);
    m_isAnimating = false;
    // The object goes inactive last, after which Hide returns early until a Show activates it
    // again.
    gameObject()->SetActive(false);
}

void SmokeCloud::ResetState() {
    StopAnimation();
    m_isAnimating = false;
    m_state = State::None;
    gameObject()->SetActive(false);
}

}  // namespace Morvu::BubbleGameNS
