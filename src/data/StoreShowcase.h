#pragma once
// A debug piece that puts the purchase and ad front-ends into the boot scene over the desktop store and
// ad network, with buttons to buy coins and to watch a rewarded video, and a line with the coin count.
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Text;
}

namespace Morvu {

class StoreShowcase : public Engine::Component {
public:
    /// Creates the front-ends (and the player) that are missing, and the showcase; with `playVideo` the
    /// rewarded video starts at once.
    static StoreShowcase* Install(bool playVideo = false);

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Routine BuyCo();
    Engine::Routine WatchCo();

    Engine::Ref<Engine::Text> m_status;
    bool m_busy = false;
    bool m_playOnStart = false;
};

}  // namespace Morvu
