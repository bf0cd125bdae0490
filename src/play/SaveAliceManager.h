#pragma once
// The rescue mode's part of the game scene: the countdown with its top bar, the drill, Alice and the mode's
// panels.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Event.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "play/SaveAlicePanels.h"

namespace Engine {
class AudioSource;
class Button;
class GameObject;
class Image;
class SkeletonAnimation;
class Sprite;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BubbleGame;
class StypedTopBar;

/// Alice, who waits for the drill: idle, nervous while the time runs, freed on a win, sad on a loss.
class AliceCharacter : public Engine::Component {
public:
    enum class AnimationState : int { None = 0, Idle = 1, Nervous = 2, Win = 3, Fail = 4 };
    /// A replaced animation plays on this much faster while it ends.
    static constexpr float kReplacedTimeScale = 3.0f;

    Engine::SkeletonAnimation* m_skeleton = nullptr;
    std::string m_nervousAnimationName = "nervous";
    std::string m_winAnimationName = "win";
    std::string m_idleAnimationName = "idle";
    std::string m_failAnimationName = "fail";
    AnimationState m_curState = AnimationState::None;
    Engine::AudioSource* m_winAudio = nullptr;
    Engine::AudioSource* m_nervousAudio = nullptr;
    Engine::AudioSource* m_failAudio = nullptr;

    /// Nothing when she is in that state already; `instant` drops the playing animation at once.
    void PlayAnimation(AnimationState state, bool instant);

protected:
    void OnCloned(const Engine::CloneMap& map) override;
};

/// One spinning drill bit: a loop of frames whose speed eases toward its target speed.
class DrillAnimation : public Engine::Component {
public:
    static constexpr float kSpeedStep = 0.1f;
    static constexpr float kLeastSpeed = 0.1f;

    /// Shows the frames; null draws nothing.
    Engine::SpriteRenderer* m_renderer = nullptr;
    std::vector<std::shared_ptr<Engine::Sprite>> m_sprites;
    float m_revolvingSpeed = 1.0f;
    float m_curRevolvingSpeed = 1.0f;
    float m_frameAnimationDelay = 1.0f / 24.0f;
    float m_lastFrameTime = 0.0f;
    int m_curFrameIndex = 0;

    /// Once per frame, from the drill controller.
    void Tick();

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

/// The drill group: it creeps from its rest position toward the end as the countdown runs and drills back
/// after a win. Its position shows the elapsed time and decides nothing.
class DrillController : public Engine::Component {
public:
    /// Most local units the drill moves toward its target in one frame.
    static constexpr float kMaxStepPerFrame = 0.1f;
    /// The whole way back takes this long.
    static constexpr float kMoveBackSeconds = 1.5f;
    static constexpr float kAtStartTolerance = 0.01f;

    std::vector<DrillAnimation*> m_drills;
    float m_startPos = 0.0f;
    float m_endPos = 0.0f;
    float m_targetPos = 0.0f;
    Engine::Transform* m_drillMoveTransform = nullptr;
    /// Elapsed share of the countdown to travelled share of the way; linear from 0 to 1 unless set.
    Engine::AnimationCurve m_curve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    bool m_isMovebackState = false;

    void SetTarget(float percentage);
    void MoveBackDrills() { m_isMovebackState = true; }
    bool IsDrillAtStartPos() const;
    void ResetState();

protected:
    void Update() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

/// Exists only while the scene is laid out for the rescue mode, under the top bar's area. Counts the level's
/// time while the level is played (the controller's playing tick), shows what is left in its top bar, moves
/// the drill, sets Alice's mood, starts the alarm once half the time is gone, tells the controller when the
/// time is up, and opens the mode's stop, win and fail panels.
class SaveAliceManager : public Engine::Component {
public:
    /// Resource path of the manager's template.
    static constexpr const char* kResourcePath = "BubbleGame/SaveAlice";
    /// The share of the countdown after which the alarm starts.
    static constexpr float kAlarmShare = 0.5f;
    /// The music's volume while the fail or stop panel shows.
    static constexpr float kPanelMusicVolume = 0.2f;
    static constexpr const char* kStopPanelSortingLayer = "UI";
    static constexpr int kStopPanelTopBarOrder = -1;

    /// What the fail panel answered.
    struct FailPanelContext {
        SaveAlice_FailPanel::CompletionCode completionCode = SaveAlice_FailPanel::CompletionCode::None;
        bool IsRetry() const { return completionCode == SaveAlice_FailPanel::CompletionCode::Retry; }
    };

    /// Builds a manager with its objects under `parent`; the game scene registers one with its look. Without
    /// one the manager is bare: it counts and decides, but shows nothing.
    using Builder = std::function<SaveAliceManager*(Engine::Transform* parent)>;
    static void SetBuilder(Builder builder);
    static SaveAliceManager* Create(Engine::Transform* parent);

    Engine::Button* m_stopButton = nullptr;
    Engine::Button* m_pauseButton = nullptr;
    Engine::Text* m_timeLabel = nullptr;
    Engine::Image* m_timeProgressFillImage = nullptr;
    StypedTopBar* m_infoBar = nullptr;
    BubbleGame* m_bubbleGame = nullptr;
    float m_time = 0.0f;
    float m_playTime = 0.0f;
    SaveAlice_FailPanel* m_failPanelTemplate = nullptr;
    SaveAlice_StopPanel* m_stopPanelTemplate = nullptr;
    SaveAlice_WinPanel* m_winPanelTemplate = nullptr;
    DrillController* m_drillController = nullptr;
    bool m_isTriggerAlarm = false;
    AliceCharacter* m_character = nullptr;
    bool m_shouldNervous = false;
    /// Alice and the drill, in the world beside the turret; they may stand outside the manager's object.
    Engine::Ref<Engine::GameObject> m_sceneRoot;

    /// A new countdown of `seconds`; nothing played yet.
    void SetTime(int seconds);
    void UpdateTimeView();
    /// The share of the countdown played; a countdown of 0 s counts as played out.
    float PlayedShare() const;
    /// The label's text for a number of seconds left: "MM:SS", minutes within the hour, whole seconds.
    static std::string FormatTime(float secondsLeft);
    void OnPlayingTick(float dt);
    bool IsTimeout() const { return m_time <= m_playTime; }
    void ResetState();
    Engine::Bounds GetStopButtonBounds() const;
    void HidePauseButton();
    void HideStopButton();
    Engine::Routine ShowFailPanel(std::shared_ptr<FailPanelContext> context);
    Engine::Routine ShowStopPanel();
    Engine::Routine ShowWinPanel();
    void OnSceneStart();
    void OnSceneStop();

protected:
    void Start() override;
    void OnDestroy() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    void StopAlarmIfStarted();
    /// Opens a panel made from `panelTemplate` (or the scene's own template of that type) and waits until it
    /// answers; null when the scene has no panels.
    template <typename Panel>
    Panel* CreatePanel(Panel* panelTemplate);

    Engine::ListenerId m_tickListener = 0;
    Engine::ListenerId m_sceneStartListener = 0;
    Engine::ListenerId m_sceneStopListener = 0;
};

}  // namespace Morvu::BubbleGameNS
