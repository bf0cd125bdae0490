/*
 * Serves rewarded videos from a local overlay and keeps the ad-removed state in the preferences.
 * Each request makes a new outcome object shared with its overlay, and IsPlayingVideo and
 * IsVideoReward read that object, so the result can still be read after the overlay is destroyed.
 */
#include "core/DesktopPlatformSupport.h"

#include "engine/core/Log.h"
#include "engine/kernel/Application.h"
#include "engine/platform/Preferences.h"

namespace Morvu {

DesktopPlatformSupport::DesktopPlatformSupport() {
    m_adIsRemoved = Engine::Preferences::GetInt(kAdRemovedKey, 0) == 1;
}

bool DesktopPlatformSupport::HasRewardVideo(const std::string&) { return !m_videoNotReady; }

void DesktopPlatformSupport::PlayRewardVideo(const std::string& pageName, const std::string& source) {
    // Closed while m_outcome is still its own, so the interrupted video ends unrewarded and cannot
    // touch the new request.
    if (DesktopVideoOverlay* playing = m_video.get()) playing->Close();
    m_outcome = std::make_shared<DesktopVideoOverlay::Outcome>();
    if (m_videoNotReady || m_refuseVideo) {
        // An outcome starts out as playing; left so, a refused request would look like a video
        // that never ends.
        m_outcome->playing = false;
        Engine::Log::Info("Desktop ads: rewarded video refused (" + pageName + ", " + source + ")");
        return;
    }
    Engine::Log::Info("Desktop ads: rewarded video (" + pageName + ", " + source + ")");
    m_video = DesktopVideoOverlay::Create(m_videoSeconds, m_outcome);
}

bool DesktopPlatformSupport::IsPlayingVideo() { return m_outcome && m_outcome->playing; }

bool DesktopPlatformSupport::IsVideoReward() { return m_outcome && m_outcome->rewarded; }

void DesktopPlatformSupport::RemoveAd() {
    // The base sets the flag for this run; the stored 1 is what the constructor reads in the next.
    EditorPlatformSupport::RemoveAd();
    Engine::Preferences::SetInt(kAdRemovedKey, 1);
    Engine::Preferences::Save();
}

bool DesktopPlatformSupport::IsAdRemoved() { return m_adIsRemoved; }

void DesktopPlatformSupport::RequestExitGame() { Engine::Application::Quit(); }

}  // namespace Morvu
