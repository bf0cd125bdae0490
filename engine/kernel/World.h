#pragma once
// The loop's bookkeeping of live components, pending starts and pending destructions.
#include <memory>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class Scene;

class World {
public:
    static void AddLive(Component* c);
    static void RemoveLive(Component* c);
    /// Queues the component's Start for the next pass over pending starts (once, however often it is queued).
    static void QueueStart(Component* c);
    /// Takes a component that is going away off the queue of pending starts.
    static void ForgetStart(Component* c);
    static void RunPendingStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static void BroadcastPause(bool paused);
    static void BroadcastFocus(bool focused);
    static void BroadcastQuit();

    static void QueueDestroy(GameObject* object, float delaySeconds);
    static void QueueDestroy(Component* component);
    /// Runs the destructions that are due. Called at the end of each frame.
    static void FlushDestroys();
    /// Disables and destroys a subtree now (hooks first, then memory).
    static void DestroyNow(GameObject* object);
    static void DestroyComponentNow(Component* component);
    /// Takes the object out of its parent's children, or of its scene's roots, and hands back its ownership;
    /// null when nothing holds it.
    static std::unique_ptr<GameObject> TakeFromOwner(GameObject* object);

    static int LiveCount();
    /// How many live components the loop calls each frame in FixedUpdate, Update and LateUpdate (0, 1, 2); a
    /// class without its own hook for a phase leaves that phase's list after its first call.
    static int PhaseCount(int phase);
    static void RunPendingCompaction();
    static void Reset();

    /// The scene new root objects go to while a scene is being built.
    static Scene* creationScene;

private:
    static void CompactLive();
    static void LeavePhase(Component* c, int phase);
    template <typename F>
    static void RunPhase(int phase, F call);
    static void MarkPending(GameObject* object);
    static void RunTearDownHooks(GameObject* object);
};

}  // namespace Engine
