/*
 * Keeps one shared list of clients and steps them from a single Update-phase hook, which the first
 * Add installs. Remove during a step only blanks the slot, so indices hold, and RunFrame drops the
 * blanks once no step is running.
 */
#include "engine/anim/AnimationUpdater.h"

#include <algorithm>
#include <vector>

#include "engine/core/Time.h"
#include "engine/kernel/Runtime.h"

namespace Engine {
namespace {
struct State {
    std::vector<AnimationUpdater::Client*> clients;
    bool installed = false;
    bool shutdownHooked = false;
    int iterating = 0;
};
State g;

void RunFrame() {
    const float dt = Time::deltaTime();
    ++g.iterating;
    // Indexed, with the size read again each round, because a callback may Add and reallocate the
    // vector; a client added that way is still stepped this frame.
    for (size_t i = 0; i < g.clients.size(); ++i)
        if (AnimationUpdater::Client* c = g.clients[i]) c->OnAnimationFrame(dt);
    if (--g.iterating == 0) std::erase(g.clients, nullptr);
}

void EnsureInstalled() {
    if (!g.shutdownHooked) {
        g.shutdownHooked = true;
        // Hooked once only, while the cleared flag makes the next Add install the frame hook
        // again.
        Runtime::ShutdownEvent().Add([] {
            g.clients.clear();
            g.installed = false;
        });
    }
    if (g.installed) return;
    g.installed = true;
    Runtime::AddHook(FramePhase::Update, RunFrame);
}
}  // namespace

void AnimationUpdater::Add(Client* client) {
    EnsureInstalled();
    if (std::find(g.clients.begin(), g.clients.end(), client) == g.clients.end()) g.clients.push_back(client);
}

void AnimationUpdater::Remove(Client* client) {
    auto it = std::find(g.clients.begin(), g.clients.end(), client);
    if (it == g.clients.end()) return;
    if (g.iterating > 0) *it = nullptr;
    else g.clients.erase(it);
}

int AnimationUpdater::clientCount() {
    return static_cast<int>(std::count_if(g.clients.begin(), g.clients.end(), [](Client* c) { return c != nullptr; }));
}

}  // namespace Engine
