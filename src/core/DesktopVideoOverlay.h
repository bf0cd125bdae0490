#pragma once
// The desktop ad network's rewarded video: a full-screen layer with a countdown that "plays" for a set
// time on unscaled time, earns its reward when the countdown ends and can be closed early without one.
#include <memory>

#include "engine/kernel/Component.h"

namespace Engine {
class Button;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu {

class DesktopVideoOverlay : public Engine::Component {
public:
    /// What the network reads of the video it asked for.
    struct Outcome {
        bool playing = true;
        bool rewarded = false;
    };

    static constexpr int kSortingOrder = 1000;

    /// A playing video of `seconds` over the active scene, reporting into `outcome`.
    static DesktopVideoOverlay* Create(float seconds, std::shared_ptr<Outcome> outcome);

    float remainingSeconds() const { return m_remaining; }
    /// The player closes the video before its end: it ends without a reward.
    void Close();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Finish(bool rewarded);
    void ShowRemaining();

    std::shared_ptr<Outcome> m_outcome;
    float m_remaining = 0.0f;
    int m_shownSeconds = -1;
    Engine::Ref<Engine::Text> m_text;
};

}  // namespace Morvu
