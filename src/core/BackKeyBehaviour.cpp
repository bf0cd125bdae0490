/*
 * Polls for the release of Escape once per update and, unless a registered blocker objects, sends
 * one back action to the first target that applies. The blockers form one list shared by the whole
 * program. OnBackKeyClick does not consult them, so a direct call goes through regardless.
 */
#include "core/BackKeyBehaviour.h"

#include <vector>

#include "core/UIPanel.h"
#include "engine/kernel/Input.h"

namespace Morvu {

Engine::Event<> BackKeyBehaviour::s_onBackKeyClickEvent1;
Engine::Event<> BackKeyBehaviour::s_onBackKeyClickEvent2;

namespace {
struct Blocker {
    Engine::ListenerId id;
    std::function<bool()> isBlocking;
};
// Built on first use, so a static initialiser elsewhere can already register a blocker.
std::vector<Blocker>& Blockers() {
    static std::vector<Blocker> blockers;
    return blockers;
}
Engine::ListenerId g_nextBlocker = 0;
}  // namespace

Engine::ListenerId BackKeyBehaviour::AddBlocker(std::function<bool()> isBlocking) {
    Blockers().push_back({++g_nextBlocker, std::move(isBlocking)});
    return g_nextBlocker;
}

void BackKeyBehaviour::RemoveBlocker(Engine::ListenerId id) {
    std::erase_if(Blockers(), [id](const Blocker& b) { return b.id == id; });
}

bool BackKeyBehaviour::IsBlocked() {
    // The conditions run during the iteration, so they must not add or remove blockers: that would
    // invalidate the loop's iterators.
    for (const Blocker& b : Blockers())
        if (b.isBlocking && b.isBlocking()) return true;
    return false;
}

void BackKeyBehaviour::OnBackKeyClick() {
    if (s_onBackKeyClickEvent1.HasListeners()) {
        s_onBackKeyClickEvent1.Invoke();
        return;
    }
    if (!UIPanel::s_activePanelList.Empty()) {
        UIPanel* newest = UIPanel::s_activePanelList.Last()->Value();
        if (newest->IsShowCompleted()) newest->OnBackKeyClick();
        return;
    }
    s_onBackKeyClickEvent2.Invoke();
}

void BackKeyBehaviour::Update() {
    if (Engine::Input::GetKeyUp(Engine::KeyCode::Escape) && !IsBlocked()) OnBackKeyClick();
}

}  // namespace Morvu
