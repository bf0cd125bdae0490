/*
 * Maps an entry's growing track time to a position in its animation, and folds it back into one
 * play when looping is turned off.
 */
#include "engine/anim/TrackEntry.h"

#include <cmath>

#include "engine/core/Math.h"

namespace Engine {
namespace {
constexpr float kTimeEpsilon = 1e-5f;
}

void TrackEntry::setLoop(bool loop) {
    if (m_loop && !loop) {
        const float d = duration();
        if (d > 0.0f && m_trackTime > d) {
            const float within = std::fmod(m_trackTime, d);
            // With length 2, track time 5 becomes 1 with no completion counted; track time 4
            // becomes 2 with one counted.
            const bool atLoopEnd = within < kTimeEpsilon || d - within < kTimeEpsilon;
            m_trackTime = atLoopEnd ? d : within;  // a loop that just ended stays ended
            m_completions = atLoopEnd ? 1 : 0;
        }
    }
    m_loop = loop;
}

float TrackEntry::animationTime() const {
    const float d = duration();
    if (d <= 0.0f) return 0.0f;
    if (m_loop) return Mathf::Repeat(m_trackTime, d);
    return Mathf::Clamp(m_trackTime, 0.0f, d);
}

bool TrackEntry::IsComplete() const { return m_trackTime + kTimeEpsilon >= duration(); }

}  // namespace Engine
