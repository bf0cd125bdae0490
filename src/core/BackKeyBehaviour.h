#pragma once
// Turns the back key (Escape on the desktop) into one back action for whatever is on top.
#include <functional>

#include "core/Singleton.h"
#include "engine/core/Event.h"

namespace Morvu {

/// The back action goes to the takeover handlers when there are any; otherwise to the newest enabled
/// panel, which handles it only when fully open (a panel still opening or closing swallows it); with no
/// panel enabled, to the scene's own handlers.
class BackKeyBehaviour : public Singleton<BackKeyBehaviour> {
public:
    /// Takes every back action while it has listeners.
    static Engine::Event<> s_onBackKeyClickEvent1;
    /// The scene's handler, used when no panel is enabled.
    static Engine::Event<> s_onBackKeyClickEvent2;

    /// One back action.
    static void OnBackKeyClick();

    /// Conditions under which a released back key is ignored (a loading view, a video or a purchase
    /// view on screen); their owners add them while they can hold.
    static Engine::ListenerId AddBlocker(std::function<bool()> isBlocking);
    static void RemoveBlocker(Engine::ListenerId id);
    static bool IsBlocked();

protected:
    void Update() override;
};

}  // namespace Morvu
