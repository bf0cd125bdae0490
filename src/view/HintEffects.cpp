/*
 * Shows and hides the level's hints by switching objects on and off, with routines timing the
 * steps in between. The two hints use their object's active state as the running flag, so a second
 * request while one shows is ignored. The alarm overlay keeps a state of its own, because it can
 * be started again while it is still fading out.
 */
#include "view/HintEffects.h"

#include "board/Stage.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace Morvu::BubbleGameNS {
namespace {
void PlaySource(const Engine::Component& owner) {
    if (auto* source = owner.GetComponent<Engine::AudioSource>()) source->Play();
}
}  // namespace

void BoosterFullHintEffect::Start() {
    if (m_animator == nullptr) m_animator = GetComponent<Engine::Animator>();
}

void BoosterFullHintEffect::Show() {
    if (gameObject()->activeSelf()) return;
    gameObject()->SetActive(true);
    // Looked up here too, so that Show does not depend on Start having run.
    if (m_animator == nullptr) m_animator = GetComponent<Engine::Animator>();
    StartRoutine(ShowCo());
}

Engine::Routine BoosterFullHintEffect::ShowCo() {
    PlaySource(*this);
    // The two frames let the animator enter its state before its time is read. A normalizedTime
    // above 1 means the state has played through once; without an animator the hint hides right
    // after these frames.
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    co_await Engine::WaitUntil(
        [this] { return m_animator == nullptr || m_animator->GetCurrentAnimatorStateInfo(0).normalizedTime > 1.0f; });
    gameObject()->SetActive(false);
}

void BoosterFullHintEffect::ResetState() {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void FiveBubblesLeftHint::ShowHint() {
    if (gameObject()->activeSelf()) return;
    gameObject()->SetActive(true);
    StartRoutine(ShowCo());
}

Engine::Routine FiveBubblesLeftHint::ShowCo() {
    co_await Engine::NextFrame();
    Engine::Animator* animator = GetComponent<Engine::Animator>();
    PlaySource(*this);
    if (animator != nullptr) {
        co_await Engine::WaitUntil([animator] { return animator->IsOver(0); });
        co_await Engine::WaitForSeconds(kHoldSeconds);
        animator->Play("Exit");
        // Gives "Exit" a frame to take over, as IsOver could otherwise still report the finished
        // entry state.
        co_await Engine::NextFrame();
        co_await Engine::WaitUntil([animator] { return animator->IsOver(0); });
    }
    gameObject()->SetActive(false);
}

void FiveBubblesLeftHint::ResetState() { gameObject()->SetActive(false); }

// With a bottom of -10 and a board top of 6, the overlay reaches 6.1, so it is 16.1 high and
// centred at -1.95.
void AlarmEffectController::Layout(const Stage& stage) {
    if (m_renderer == nullptr) return;
    const Engine::Bounds& world = stage.m_worldBounds;
    const float width = 2.0f * world.extents.x;
    const float bottom = world.min().y;
    const float top = stage.m_boardWorldBounds.max().y + kTopMargin;
    m_renderer->transform().setPosition({world.center.x, (bottom + top) / 2.0f, world.center.z});
    m_renderer->setSize({width, top - bottom});
}

void AlarmEffectController::StartBlink() {
    if (m_state == State::Blink) return;
    // Cancels the fade-out routine, whose last steps would set the state to Idle and hide the
    // overlay again.
    if (m_state == State::Stopping) {
        StopRoutine(m_stopRoutine);
        m_state = State::Idle;
    }
    if (m_renderer != nullptr) m_renderer->gameObject()->SetActive(true);
    if (m_blinkAnimation != nullptr) {
        m_blinkAnimation->setEnabled(true);
        m_blinkAnimation->Play();
    }
    m_state = State::Blink;
    StartRoutine(SoundCo());
}

Engine::Routine AlarmEffectController::SoundCo() {
    float lastSoundTime = 0.0f;
    while (true) {
        co_await Engine::NextFrame();
        if (m_state != State::Blink) co_return;
        // After a sound at 25 s the next one comes just after 35 s.
        if (Engine::Time::time() - lastSoundTime > kSoundInterval) {
            if (m_audioSource != nullptr) m_audioSource->Play();
            lastSoundTime = Engine::Time::time();
        }
    }
}

void AlarmEffectController::StopBlink() {
    if (m_state != State::Blink) return;
    // Ends SoundCo before StopCo starts; the handle kept below lets StartBlink cancel the fade-out
    // alone.
    StopAllRoutines();
    m_state = State::Stopping;
    m_stopRoutine = StartRoutine(StopCo());
}

Engine::Routine AlarmEffectController::StopCo() {
    // The blink is stopped first, so that it does not work against the fade.
    if (m_blinkAnimation != nullptr) {
        m_blinkAnimation->Stop();
        m_blinkAnimation->setEnabled(false);
    }
    co_await Engine::NextFrame();
    if (m_renderer != nullptr) {
        Engine::Tween fade = Engine::Tweens::Fade(*m_renderer, 0.0f, kFadeSeconds);
        co_await Engine::WaitWhile([&fade] { return fade.IsActive(); });
    }
    // Set after the fade, so a StartBlink during it still finds Stopping and cancels this routine.
    m_state = State::Idle;
    if (m_renderer != nullptr) m_renderer->gameObject()->SetActive(false);
}

void AlarmEffectController::ResetState() {
    if (m_state != State::Idle) StopAllRoutines();
    if (m_renderer != nullptr) m_renderer->gameObject()->SetActive(false);
    if (m_blinkAnimation != nullptr) m_blinkAnimation->setEnabled(false);
    m_state = State::Idle;
}

}  // namespace Morvu::BubbleGameNS
