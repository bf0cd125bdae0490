#pragma once
// Arbitrates the banner between the screen objects that want it: the latest open request decides where
// it shows; a banner that is not available is asked for again every 5 s.
#include <vector>

#include "core/Singleton.h"

namespace Morvu {

class AdBannerController : public Singleton<AdBannerController> {
public:
    enum class State : int { Hide = 0, WaitForAvailable = 1, Show = 2 };

    struct Context {
        const void* who = nullptr;
        bool top = false;
    };

    /// Unscaled seconds between availability checks while waiting for a banner.
    static constexpr float kRetrySeconds = 5.0f;
    /// Frames without re-evaluation after a new or moved request, after a hide request and after start.
    static constexpr int kHoldAfterShowRequest = 2;
    static constexpr int kHoldAfterHideRequest = 6;
    static constexpr int kHoldAtStart = 5;

    void RequestShow(const void* who, bool top);
    void RequestHide(const void* who);

    State m_state = State::Hide;
    bool m_currentIsTop = false;
    std::vector<Context> m_contexts;
    int m_forceDontCheckInFrame = 0;
    float m_nextTryShowBannerTime = 0.0f;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    std::vector<Context>::iterator Find(const void* who);
};

}  // namespace Morvu
