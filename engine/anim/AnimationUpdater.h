#pragma once
// Advances the enabled animators and timeline directors once a frame, after the update callbacks.

namespace Engine {

class AnimationUpdater {
public:
    /// Something the updater moves on by the frame's scaled time.
    class Client {
    public:
        virtual ~Client() = default;
        virtual void OnAnimationFrame(float deltaTime) = 0;
    };

    /// Clients add themselves while enabled; the frame hook is put in place on the first one.
    static void Add(Client* client);
    static void Remove(Client* client);
    static int clientCount();
};

}  // namespace Engine
