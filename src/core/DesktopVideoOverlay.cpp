/*
 * Simulates a rewarded video as a countdown over the screen and reports through an outcome object
 * shared with the requester. Create builds the layer and its close button, Update counts down, and
 * both the natural end and an early close go through Finish. The playing flag guards each of these
 * paths, so an outcome is settled once.
 */
#include "core/DesktopVideoOverlay.h"

#include <cmath>
#include <string>

#include "core/ScreenOverlay.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace Morvu {
namespace {
constexpr Engine::Vector2 kClosePosition{380.0f, 760.0f};
constexpr Engine::Vector2 kCloseSize{220.0f, 110.0f};
constexpr Engine::Color kCloseColor{0.45f, 0.45f, 0.50f, 1.0f};
constexpr Engine::Color kCloseTextColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr int kCloseFontSize = 48;
}  // namespace

DesktopVideoOverlay* DesktopVideoOverlay::Create(float seconds, std::shared_ptr<Outcome> outcome) {
    ScreenOverlay overlay = ScreenOverlay::Create("DesktopRewardVideo", nullptr, kSortingOrder, "", ScreenOverlay::kOpaqueBackdropColor);
    auto* video = overlay.root->AddComponent<DesktopVideoOverlay>();
    video->m_outcome = std::move(outcome);
    video->m_remaining = seconds;
    video->m_text = overlay.text;
    Engine::Button* close =
        Engine::UIBuilder::CreateButton("Close", &overlay.root->transform(),
                                        Engine::RectPlacement::Centered(kClosePosition, kCloseSize), kCloseColor,
                                        "Close", kCloseFontSize, kCloseTextColor);
    // The button's handler checks this reference, so a click arriving after the overlay is gone
    // does nothing.
    Engine::Ref<DesktopVideoOverlay> self(video);
    close->onClick.Add([self] {
        if (self) self->Close();
    });
    video->ShowRemaining();
    return video;
}

void DesktopVideoOverlay::ShowRemaining() {
    // Rounds up, so 4.2 seconds left shows 5 and 0 appears only once the time has run out. The
    // clamp keeps an overshooting last frame from showing a negative number.
    const int seconds = static_cast<int>(std::ceil(std::max(m_remaining, 0.0f)));
    // The text is rebuilt only when the whole second changes. m_shownSeconds starts at -1, a value
    // the clamp rules out, so the first call always writes.
    if (seconds == m_shownSeconds) return;
    m_shownSeconds = seconds;
    if (Engine::Text* text = m_text.get())
        text->setText("Rewarded video\n\n" + std::to_string(seconds) + "\n\nreward in " + std::to_string(seconds) + " s");
}

void DesktopVideoOverlay::Update() {
    if (!m_outcome || !m_outcome->playing) return;
    m_remaining -= Engine::Time::unscaledDeltaTime();
    ShowRemaining();
    if (m_remaining <= 0.0f) Finish(true);
}

void DesktopVideoOverlay::Close() {
    if (m_outcome && m_outcome->playing) Finish(false);
}

void DesktopVideoOverlay::Finish(bool rewarded) {
    // The reward is written before playing drops, so a reader that waits for the end finds the
    // result in place. OnDestroy then sees a finished video and leaves the outcome alone.
    m_outcome->rewarded = rewarded;
    m_outcome->playing = false;
    Engine::Destroy(gameObject());
}

// Taken away with its scene before its end, the video earned nothing.
void DesktopVideoOverlay::OnDestroy() {
    if (m_outcome && m_outcome->playing) m_outcome->playing = false;
}

}  // namespace Morvu
