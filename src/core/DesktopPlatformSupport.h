#pragma once
// The host services of the desktop build: the fixed answers of a build without the host, plus an ad
// network of our own whose rewarded video plays as a countdown layer in the window. Nothing touches the
// network. The ad-removed state is kept in the preference store, as a host keeps it between runs.
#include <memory>

#include "core/DesktopVideoOverlay.h"
#include "core/EditorPlatformSupport.h"

namespace Morvu {

class DesktopPlatformSupport : public EditorPlatformSupport {
public:
    static constexpr const char* kAdRemovedKey = "desktopAdRemoved";
    static constexpr float kDefaultVideoSeconds = 5.0f;

    DesktopPlatformSupport();

    bool HasRewardVideo(const std::string& pageName) override;
    /// Each request starts from no reward; a refused or unavailable video earns none.
    void PlayRewardVideo(const std::string& pageName, const std::string& source) override;
    bool IsPlayingVideo() override;
    bool IsVideoReward() override;
    void RemoveAd() override;
    bool IsAdRemoved() override;
    /// The desktop build shows no banner, so the game leaves it no room.
    float GetBannerHeight() override { return 0.0f; }
    /// The desktop build is its own host: the window closes, as when the player closes it.
    void RequestExitGame() override;

    /// The playing video's layer, or null.
    DesktopVideoOverlay* playingVideo() const { return m_video.get(); }

    // Settings.
    /// How long a rewarded video plays, in unscaled seconds.
    float m_videoSeconds = kDefaultVideoSeconds;
    /// No video is available.
    bool m_videoNotReady = false;
    /// A video is offered, but the request to play it is refused.
    bool m_refuseVideo = false;

private:
    std::shared_ptr<DesktopVideoOverlay::Outcome> m_outcome;
    Engine::Ref<DesktopVideoOverlay> m_video;
};

}  // namespace Morvu
