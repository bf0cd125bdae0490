/*
 * Decides frame by frame whether a banner shows and at which edge. RequestShow and RequestHide
 * only edit the list of requests, newest last, and add hold frames. Once the hold has run out,
 * LateUpdate compares the newest request with the current state, and it alone tells the host to
 * show or hide.
 */
#include "data/AdBannerController.h"

#include <algorithm>

#include "core/PlatformSupport.h"
#include "data/AdRemoveHelper.h"
#include "data/AppResource.h"
#include "data/NetworkHelper.h"
#include "engine/core/Time.h"

namespace Morvu {

std::vector<AdBannerController::Context>::iterator AdBannerController::Find(const void* who) {
    return std::find_if(m_contexts.begin(), m_contexts.end(), [who](const Context& c) { return c.who == who; });
}

void AdBannerController::RequestShow(const void* who, bool top) {
    auto it = Find(who);
    if (it != m_contexts.end()) {
        if (m_contexts.size() == 1) {
            if (it->top != top) {
                it->top = top;
                m_forceDontCheckInFrame += kHoldAfterShowRequest;
            }
            return;
        }
        // With several requesters a repeated request is removed and pushed again, which makes it
        // the newest and lets it decide the edge.
        m_contexts.erase(it);
    }
    m_contexts.push_back({who, top});
    m_forceDontCheckInFrame += kHoldAfterShowRequest;
}

void AdBannerController::RequestHide(const void* who) {
    auto it = Find(who);
    if (it == m_contexts.end()) return;
    m_contexts.erase(it);
    // Holds add up: a hide followed at once by another owner's show leaves 6 + 2 = 8 frames, so
    // the briefly empty list is not acted on.
    m_forceDontCheckInFrame += kHoldAfterHideRequest;
}

void AdBannerController::Start() { m_forceDontCheckInFrame = kHoldAtStart; }

void AdBannerController::LateUpdate() {
    if (m_forceDontCheckInFrame > 0) {
        --m_forceDontCheckInFrame;
        return;
    }
    PlatformSupport& host = PlatformSupport::Instance();
    if (m_contexts.empty() || AdRemoveHelper::s_isAdRemoved || AppResource::IsShowingIapLoadingView()) {
        if (m_state == State::Show) host.HideBanner();
        m_state = State::Hide;
        return;
    }
    const Context& request = m_contexts.back();
    const float now = Engine::Time::unscaledTime();
    if (m_state == State::WaitForAvailable && now < m_nextTryShowBannerTime) return;
    if (m_state == State::Show) {
        if (m_currentIsTop == request.top) return;
        // A move takes two passes: this one hides, and the next shows at the new edge, since the
        // Hide state skips the retry wait.
        m_state = State::Hide;
        host.HideBanner();
        return;
    }
    if (NetworkHelper::HasInternet() && host.HasBanner()) {
        m_state = State::Show;
        m_currentIsTop = request.top;
        host.ShowBanner(request.top);
    } else {
        m_state = State::WaitForAvailable;
        m_nextTryShowBannerTime = now + kRetrySeconds;
    }
}

}  // namespace Morvu
