#pragma once
// The signed counts shown above the turret's shot count when shots are added or taken.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/kernel/Component.h"

namespace Engine {
class Animator;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class EffectLabel;
class NumberToastEffectManager;

/// One toast: waits kStartDelay with its content hidden, then shows until its animator's state is over.
/// While young it takes further numbers into its own.
class NumberToastEffect : public Engine::Component {
public:
    static constexpr float kStartDelay = 0.1f;

    NumberToastEffect() = default;
    NumberToastEffect(const NumberToastEffect& other);

    void PlayAnimation(NumberToastEffectManager* manager, int number);
    /// Adds to the number shown and rewrites the label.
    void UpdateNumber(int addNumber);
    /// "+N" for a positive number, "-N" for a negative one, "0" for zero.
    static std::string FormatString(int number);
    void StopAnimation() { StopAllRoutines(); }

    int number() const { return m_number; }
    void setNumber(int number) { m_number = number; }

    EffectLabel* m_label = nullptr;
    /// Plays the toast once its content shows; it lies on the content, so it starts from its entry state then.
    Engine::Animator* m_animation = nullptr;
    /// Seconds on screen; counts only once the wait is over.
    float m_upTime = 0.0f;
    Engine::Transform* m_ctrlTransform = nullptr;
    int m_number = 0;
    float m_delay = 0.0f;

protected:
    void Start() override;
    void Update() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Routine PlayCo(NumberToastEffectManager* manager);
};

/// Makes a toast per count, or adds the count to the newest toast while that one is at most kMergeWindow
/// seconds on screen (its wait included), so counts given together read as one.
class NumberToastEffectManager : public Engine::Component {
public:
    static constexpr float kMergeWindow = 0.2f;

    void ToastNumber(Engine::Vector3 worldPos, int number);
    void OnEffectCompleted(NumberToastEffect* effect);
    /// Stops and destroys every live toast.
    void ResetState();

    std::vector<NumberToastEffect*> m_effects;
    NumberToastEffect* m_effectTemplate = nullptr;
    Engine::Transform* m_effectContainerTransform = nullptr;
};

}  // namespace Morvu::BubbleGameNS
