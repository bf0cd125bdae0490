#pragma once
// The bear that stands beside the turret.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/kernel/Routine.h"
#include "play/MainCharacter.h"

namespace Engine {
class AudioSource;
class Button;
class RectTransform;
class SkeletonAnimation;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BubbleTurret;
class Stage;

/// The game's mascot: slides up from below the stage when a level starts, plays the mood the level controller
/// asks for (idle, nervous, win, fail), reacts to taps on its head, stomach and leg while idle, and shows doubt
/// after a shot that achieved nothing. All its animations play on track 0 of its skeletal animation.
class BearCharacter : public MainCharacter {
public:
    /// Seconds a fresh animation shields itself from taps and doubt.
    static constexpr float kCasualAnimationGuard = 0.2f;
    static constexpr float kEntrySlideDuration = 0.5f;
    /// The height the bear stands at: on the bar's top edge, lifted by half the room the turret leaves above
    /// the bear's own height, that room counted up to 1 unit (so at most half a unit above the bar).
    static float StandHeight(float turretTop, float barTop, float characterHeight);

    /// The shipped bear under `parent`: its rig from the art set with the rig's animation names, the sounds the
    /// sound set has for it, and its three tap areas on a canvas of their own at `tapSortingOrder` (above the
    /// aiming area). It stands at `defaultPosition` until the first layout.
    static BearCharacter* Create(Engine::Transform* parent, Engine::Vector3 defaultPosition, int tapSortingOrder);

    void Layout() override;
    void SetupForEntryAnimation() override;
    void ShowEntryAnimation() override;
    void PlayAnimation(State state, bool instant) override;
    void PlayDoubtAnimation() override;
    void CancelDoubt() override;

    bool IsPlayingIdleAnimation() const;
    /// Track time of the animation on track 0, or none when nothing plays.
    std::optional<float> GetCurrentAnimationPlayingTime() const;
    bool CanPlayCasualAnimation() const;
    bool IsPlayingDoubtAnimation() const;

    void OnHeadClick();
    void OnStomachClick();
    void OnLegClick();

    Engine::SkeletonAnimation* m_skeletalAnimation = nullptr;
    Engine::Vector3 m_defaultPosition{0, 0, 0};
    Engine::Vector3 m_inScenePosition{0, 0, 0};

    std::string m_idleAnimation;
    std::string m_winAnimation;
    std::string m_nervoursAnimation;
    std::string m_nervoursLoopAnimation;
    std::string m_failAnimation;
    std::string m_failLoopAnimation;

    Engine::AudioSource* m_idleAudioSource = nullptr;
    Engine::AudioSource* m_winAudioSource = nullptr;
    Engine::AudioSource* m_nervousAudioSource = nullptr;
    Engine::AudioSource* m_failAudioSource = nullptr;
    Engine::AudioSource* m_greedingAudioSource = nullptr;
    Engine::AudioSource* m_surpriseAudioSource = nullptr;
    Engine::AudioSource* m_laughAudioSource = nullptr;
    Engine::AudioSource* m_doubtAudioSource = nullptr;

    Engine::Button* m_headButton = nullptr;
    Engine::Button* m_stomachButton = nullptr;
    Engine::Button* m_legButton = nullptr;

    State m_curState = State::None;

    std::string m_surpriseAnimation;
    std::string m_laughAnimation;
    std::string m_doubtAnimation;
    std::string m_doubtLoopAnimation;
    std::string m_doubtEndAnimation;
    std::string m_greedingAnimation;

    /// What the layout reads: the turret's and the booster bar's world rectangles and the stage's bounds. Without
    /// a booster bar the stage's bottom edge stands in for its top.
    BubbleTurret* m_turret = nullptr;
    Engine::RectTransform* m_boosterBarRect = nullptr;
    Stage* m_stage = nullptr;

    /// A tap area over a part of the rig: its button and the part's box in the skeleton's space.
    struct TapArea {
        Engine::Button* button = nullptr;
        Engine::Vector2 center{};
        Engine::Vector2 size{};
    };
    /// The tap areas follow the bear on screen; placed after every frame's updates.
    std::vector<TapArea> m_tapAreas;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Engine::Routine EntryCo();
    void StopAllClickSounds();
    void PlayClickAnimation(const std::string& name);
    static void PlaySource(Engine::AudioSource* source);
};

}  // namespace Morvu::BubbleGameNS
