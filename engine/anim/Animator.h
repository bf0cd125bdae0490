#pragma once
// An animation state machine: named states with lengths on layers, played by name at a normalised time.
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationUpdater.h"
#include "engine/kernel/Component.h"

namespace Engine {

/// What an animator reports about the state a layer is in.
struct AnimatorStateInfo {
    int shortNameHash = 0;
    /// Elapsed time over the state's length; keeps growing past 1 (a looping state counts its loops).
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;
    bool IsName(std::string_view name) const;
};

/// Stands in for an editor-made animation controller. States are built in code; the animator advances
/// every frame by the scaled game time (times `speed`) while its object is active and it is enabled.
/// A state played in a frame starts counting on the next frame.
class Animator : public Component, private AnimationUpdater::Client {
public:
    /// The name hash used for state names.
    static int StringToHash(std::string_view name);
    /// Default of Play's time: restart the state unless it is already the current one.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    // Building, in place of the editor's controller.
    /// Adds a state; the first state of a layer is its entry state. Lengths are seconds (at least 1e-4).
    void AddState(const std::string& name, float length, bool loop = false, int layer = 0);
    void SetEntryState(const std::string& name, int layer = 0);
    /// When `from` reaches `exitTime` (normalised), blend into `to` over `duration` seconds.
    void AddTransition(const std::string& from, const std::string& to, float exitTime, float duration, int layer = 0);

    void Play(std::string_view stateName, int layer = 0, float normalizedTime = kKeepTime);
    void Play(int stateNameHash, int layer = 0, float normalizedTime = kKeepTime);
    /// Blends from the current state into another over `duration` seconds.
    void CrossFade(std::string_view stateName, float duration, int layer = 0, float normalizedTime = 0.0f);

    bool HasState(int layer, int stateNameHash) const;
    int layerCount() const { return static_cast<int>(m_layers.size()); }
    /// During a transition this is still the state being left.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The state being blended into; a zero record outside transitions.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    /// Not in a transition on the layer and the current state's normalised time above 1.
    bool IsOver(int layer = 0) const;

    float speed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    /// Whether the animator keeps its states while its object is inactive (otherwise it restarts its
    /// entry states when enabled again).
    bool keepStateOnDisable() const { return m_keepStateOnDisable; }
    void setKeepStateOnDisable(bool keep) { m_keepStateOnDisable = keep; }

    /// Moves every layer on by `seconds` (the frame loop calls this; tests may too).
    void Advance(float seconds);

    ~Animator() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAnimationFrame(float deltaTime) override;
    struct State {
        std::string name;
        int hash = 0;
        float length = 1.0f;
        bool loop = false;
    };
    struct Transition {
        int from = 0;
        int to = 0;
        float exitTime = 1.0f;
        float duration = 0.0f;
    };
    struct Layer {
        std::vector<State> states;
        std::vector<Transition> transitions;
        int entry = -1;
        int current = -1;
        double elapsed = 0.0;     // seconds in the current state
        int next = -1;            // state blended into, -1 outside transitions
        double nextElapsed = 0.0;
        double blendElapsed = 0.0;
        float blendDuration = 0.0f;
        int playedFrame = -1;     // frame of the latest Play or CrossFade
    };

    Layer* GetLayer(int layer, bool create);
    const Layer* GetLayer(int layer) const;
    static int FindState(const Layer& layer, int hash);
    static AnimatorStateInfo Info(const Layer& layer, int state, double elapsed);
    void ResetToEntry();
    void AdvanceLayer(Layer& layer, double seconds);

    std::vector<Layer> m_layers;
    float m_speed = 1.0f;
    bool m_keepStateOnDisable = false;
    bool m_hasRun = false;
};

}  // namespace Engine
