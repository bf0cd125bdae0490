/*
 * Runs the countdown scene of the rescue mode and the show around it. Each playing tick advances
 * the played time, and the share derived from it feeds the progress bar, the drill's target, the
 * alarm and Alice's mood. The drill controller then moves toward that target in its own update, so
 * the picture may trail the clock without affecting it. The panel routines create a panel, open
 * it, wait for its completion code and close it. ResetState clears the show and the one-time flags
 * but not the clock, which SetTime restarts.
 */
#include "play/SaveAliceManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameUtility.h"
#include "core/ScenePanelManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/BubbleGame.h"
#include "play/ILevelScene.h"

namespace Morvu::BubbleGameNS {

namespace {
// Holding the builder in a function-local static constructs it on first use, so registering one
// does not depend on the initialization order of other statics.
SaveAliceManager::Builder& RegisteredBuilder() {
    static SaveAliceManager::Builder builder;
    return builder;
}

constexpr int kTrack = 0;

void Play(Engine::AudioSource* source) {
    if (source != nullptr) source->Play();
}

void SetActive(Engine::Component* component, bool active) {
    if (component != nullptr) component->gameObject()->SetActive(active);
}
}  // namespace

// Alice.

void AliceCharacter::OnCloned(const Engine::CloneMap& map) {
    m_skeleton = map.Remap(m_skeleton);
    m_winAudio = map.Remap(m_winAudio);
    m_nervousAudio = map.Remap(m_nervousAudio);
    m_failAudio = map.Remap(m_failAudio);
}

// With `instant` the track is emptied and the pose reset, so the new loop starts from a clean
// skeleton. Otherwise the running loop is allowed to end, at three times its speed, and the new
// one is queued behind it. The sound starts at once in both cases, even when there is no skeleton.
void AliceCharacter::PlayAnimation(AnimationState state, bool instant) {
    if (state == m_curState) return;
    if (m_skeleton != nullptr) {
        Engine::SkeletonAnimationState& tracks = m_skeleton->state();
        if (instant) {
            tracks.ClearTrack(kTrack);
            m_skeleton->skeleton().SetToSetupPose();
        } else if (m_curState != AnimationState::None) {
            // A looping entry would never give way to the queued one, so its loop is switched off
            // first.
            if (auto current = tracks.GetCurrent(kTrack)) {
                current->setLoop(false);
                current->setTimeScale(kReplacedTimeScale);
            }
            m_curState = AnimationState::None;
        }
    }
    const std::string* name = nullptr;
    Engine::AudioSource* audio = nullptr;
    switch (state) {
        case AnimationState::Idle: name = &m_idleAnimationName; break;
        case AnimationState::Nervous: name = &m_nervousAnimationName; audio = m_nervousAudio; break;
        case AnimationState::Win: name = &m_winAnimationName; audio = m_winAudio; break;
        case AnimationState::Fail: name = &m_failAnimationName; audio = m_failAudio; break;
        case AnimationState::None: break;
    }
    if (name != nullptr && m_skeleton != nullptr) m_skeleton->state().AddAnimation(kTrack, *name, true, 0.0f);
    Play(audio);
    m_curState = state;
}

// The drill.

void DrillAnimation::Start() { m_curRevolvingSpeed = m_revolvingSpeed; }

void DrillAnimation::OnCloned(const Engine::CloneMap& map) { m_renderer = map.Remap(m_renderer); }

// Shows at most one new frame per call. With a delay of 1/24 s and a current speed of 2, the next
// frame is due after 1/48 s.
void DrillAnimation::Tick() {
    // The current speed divides the delay below, so a target of zero or less is raised to keep a
    // slowing drill from easing down to a zero divisor.
    if (m_revolvingSpeed <= 0.0f) m_revolvingSpeed = kLeastSpeed;
    // The step is per call and not per second: going from speed 1 to 2 takes ten ticks.
    m_curRevolvingSpeed = Engine::Mathf::MoveTowards(m_curRevolvingSpeed, m_revolvingSpeed, kSpeedStep);
    if (m_sprites.empty()) return;
    const float now = Engine::Time::time();
    if (now < m_lastFrameTime + m_frameAnimationDelay / m_curRevolvingSpeed) return;
    m_curFrameIndex = (m_curFrameIndex + 1) % static_cast<int>(m_sprites.size());
    if (m_renderer != nullptr) m_renderer->setSprite(m_sprites[m_curFrameIndex]);
    // Counting from now instead of from the due time means that a long frame is not followed by a
    // burst of catch-up frames.
    m_lastFrameTime = now;
}

void DrillController::OnCloned(const Engine::CloneMap& map) {
    for (DrillAnimation*& drill : m_drills) drill = map.Remap(drill);
    m_drillMoveTransform = map.Remap(m_drillMoveTransform);
}

// Clamping the curve's value keeps the target between the two ends even if the curve overshoots.
// With a start of 0, an end of 4 and the linear curve, a share of 0.25 gives 1. The end may also
// lie on the negative side of the start.
void DrillController::SetTarget(float percentage) {
    m_targetPos = m_startPos + (m_endPos - m_startPos) * std::clamp(m_curve.Evaluate(percentage), 0.0f, 1.0f);
}

// A controller without a transform counts as being at the start, so the stop panel does not wait
// for a drill that cannot move.
bool DrillController::IsDrillAtStartPos() const {
    return m_drillMoveTransform == nullptr || std::fabs(m_drillMoveTransform->localPosition().x - m_startPos) < kAtStartTolerance;
}

void DrillController::ResetState() {
    if (m_drillMoveTransform != nullptr) m_drillMoveTransform->setLocalPosition({m_startPos, 0.0f, 0.0f});
    m_isMovebackState = false;
    m_targetPos = m_startPos;
}

// Moving back takes priority: once that flag is set, new targets from the countdown no longer move
// the drill until ResetState clears it.
void DrillController::Update() {
    for (DrillAnimation* drill : m_drills)
        if (drill != nullptr) drill->Tick();
    if (m_drillMoveTransform == nullptr) return;
    const float x = m_drillMoveTransform->localPosition().x;
    float next;
    if (m_isMovebackState)
        next = Engine::Mathf::MoveTowards(x, m_startPos,
                                          Engine::Time::deltaTime() * std::fabs(m_endPos - m_startPos) / kMoveBackSeconds);
    else
        next = Engine::Mathf::MoveTowards(x, m_targetPos, kMaxStepPerFrame);
    m_drillMoveTransform->setLocalPosition({next, 0.0f, 0.0f});
}

// The manager.

void SaveAliceManager::SetBuilder(Builder builder) { RegisteredBuilder() = std::move(builder); }

// A registered builder may decline by returning null; the manager is then created bare at the
// resource path, as it is when no builder is registered.
SaveAliceManager* SaveAliceManager::Create(Engine::Transform* parent) {
    if (const Builder& builder = RegisteredBuilder())
        if (SaveAliceManager* manager = builder(parent)) return manager;
    return Engine::GameObject::Create(kResourcePath, parent)->AddComponent<SaveAliceManager>();
}

void SaveAliceManager::OnCloned(const Engine::CloneMap& map) {
    m_stopButton = map.Remap(m_stopButton);
    m_pauseButton = map.Remap(m_pauseButton);
    m_timeLabel = map.Remap(m_timeLabel);
    m_timeProgressFillImage = map.Remap(m_timeProgressFillImage);
    m_drillController = map.Remap(m_drillController);
    m_character = map.Remap(m_character);
    m_sceneRoot = map.Remap(m_sceneRoot);
    // The ids belong to the subscriptions of the source object. The clone makes its own in Start
    // and must not remove the others when it is destroyed.
    m_tickListener = m_sceneStartListener = m_sceneStopListener = 0;
}

void SaveAliceManager::Start() {
    if (m_bubbleGame == nullptr) m_bubbleGame = BubbleGame::Instance();
    if (m_bubbleGame != nullptr)
        m_tickListener = m_bubbleGame->m_onPlayingTickEvent.Add([this](float dt) { OnPlayingTick(dt); });
    m_sceneStartListener = BubbleGame::s_onSceneStartEvent.Add([this] { OnSceneStart(); });
    m_sceneStopListener = BubbleGame::s_onSceneStopEvent.Add([this] { OnSceneStop(); });
    // The scene may have started before this object did, in which case the start event has already
    // passed; the shared flag gives the right state either way.
    if (m_sceneRoot) m_sceneRoot->SetActive(BubbleGame::s_sceneIsStarted);
}

// The callbacks capture `this`, so they have to be removed before the object goes. An id of 0
// means that nothing was subscribed.
void SaveAliceManager::OnDestroy() {
    if (m_bubbleGame != nullptr && m_tickListener != 0) m_bubbleGame->m_onPlayingTickEvent.Remove(m_tickListener);
    if (m_sceneStartListener != 0) BubbleGame::s_onSceneStartEvent.Remove(m_sceneStartListener);
    if (m_sceneStopListener != 0) BubbleGame::s_onSceneStopEvent.Remove(m_sceneStopListener);
    m_tickListener = m_sceneStartListener = m_sceneStopListener = 0;
    // The mode's scene objects may stand outside the manager's own object; they go with it.
    if (Engine::GameObject* root = m_sceneRoot.get(); root != nullptr && !root->transform().IsChildOf(&transform()))
        Engine::Destroy(root);
}

void SaveAliceManager::OnSceneStart() {
    if (m_sceneRoot) m_sceneRoot->SetActive(true);
}

void SaveAliceManager::OnSceneStop() {
    if (m_sceneRoot) m_sceneRoot->SetActive(false);
}

// Leaves the alarm and mood flags alone. ResetState blanks the label, so calling it after this
// leaves the label empty until the next tick.
void SaveAliceManager::SetTime(int seconds) {
    m_time = static_cast<float>(seconds);
    m_playTime = 0.0f;
    UpdateTimeView();
}

float SaveAliceManager::PlayedShare() const {
    // A countdown of 0 s (or less) has nothing to play: it is over from the start.
    if (m_time <= 0.0f) return 1.0f;
    return m_playTime / m_time;
}

std::string SaveAliceManager::FormatTime(float secondsLeft) {
    // Rounding to milliseconds first absorbs float error: 29.9999 s becomes 30000 ms and shows
    // 00:30, whereas 29.9 s shows 00:29. Negative values show as 00:00.
    const long long milliseconds = std::max(0LL, std::llround(static_cast<double>(secondsLeft) * 1000.0));
    const long long wholeSeconds = milliseconds / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld", (wholeSeconds / 60) % 60, wholeSeconds % 60);
    return text;
}

void SaveAliceManager::UpdateTimeView() {
    const float played = PlayedShare();
    // The bar shows what is left: with 15 of 60 s played it is filled to 0.75.
    if (m_timeProgressFillImage != nullptr) m_timeProgressFillImage->setFillAmount(played < 0.0f ? 1.0f : 1.0f - std::min(played, 1.0f));
    if (m_timeLabel != nullptr) m_timeLabel->setText(FormatTime(m_time - m_playTime));
}

void SaveAliceManager::OnPlayingTick(float dt) {
    // Stopping exactly at the countdown's length makes IsTimeout true on that tick: 59.99 s plus
    // 0.02 s of a 60 s level gives 60, not 60.01. The lower bound keeps a negative step from going
    // below zero.
    m_playTime = std::min(std::max(m_playTime + dt, 0.0f), std::max(m_time, 0.0f));
    UpdateTimeView();
    const float played = PlayedShare();
    if (m_drillController != nullptr) m_drillController->SetTarget(played);
    // The comparison is strict, so a 60 s level raises the alarm on the first tick past 30 s. The
    // flag keeps later ticks from starting it again.
    if (played > kAlarmShare && !m_isTriggerAlarm) {
        m_isTriggerAlarm = true;
        if (m_bubbleGame != nullptr) m_bubbleGame->levelScene().StartAlarmBlink();
    }
    // Alice turns nervous on the first playing tick, not when the level is set up; until then she
    // stays idle.
    if (!m_shouldNervous) {
        m_shouldNervous = true;
        if (m_character != nullptr) m_character->PlayAnimation(AliceCharacter::AnimationState::Nervous, false);
    }
}

void SaveAliceManager::ResetState() {
    if (m_timeLabel != nullptr) m_timeLabel->setText("");
    if (m_timeProgressFillImage != nullptr) m_timeProgressFillImage->setFillAmount(1.0f);
    SetActive(m_stopButton, true);
    SetActive(m_pauseButton, true);
    if (m_drillController != nullptr) m_drillController->ResetState();
    m_isTriggerAlarm = false;
    // Instant, because a new attempt must not wait for the fail or win animation of the previous
    // one to end.
    if (m_character != nullptr) m_character->PlayAnimation(AliceCharacter::AnimationState::Idle, true);
    m_shouldNervous = false;
}

Engine::Bounds SaveAliceManager::GetStopButtonBounds() const {
    auto* rect = m_stopButton != nullptr ? m_stopButton->GetComponent<Engine::RectTransform>() : nullptr;
    return rect != nullptr ? GameUtility::GetBoundsInWorld(*rect) : Engine::Bounds{};
}

void SaveAliceManager::HidePauseButton() { SetActive(m_pauseButton, false); }

void SaveAliceManager::HideStopButton() { SetActive(m_stopButton, false); }

void SaveAliceManager::StopAlarmIfStarted() {
    // The flag stays set, so later ticks of the same attempt do not start the blinking again;
    // ResetState clears it.
    if (m_isTriggerAlarm && m_bubbleGame != nullptr) m_bubbleGame->levelScene().StopAlarmBlink();
}

// Only creates the panel. The caller opens it, which leaves room to set its layer and manager
// first.
template <typename Panel>
Panel* SaveAliceManager::CreatePanel(Panel* panelTemplate) {
    ScenePanelManager* panels = m_bubbleGame != nullptr ? m_bubbleGame->levelScene().PanelManager() : nullptr;
    if (panels == nullptr) return nullptr;
    return panelTemplate != nullptr ? panels->CreatePanel(panelTemplate, true) : panels->CreatePanel<Panel>();
}

namespace {
/// Waits until the panel answers (or is gone), then closes it; its answer, None when it went without one.
template <typename Panel>
Engine::Routine AwaitAnswer(Panel* panel, typename Panel::CompletionCode& code) {
    // The reference turns false when the panel is destroyed, so a panel that goes away without an
    // answer also ends the wait.
    Engine::Ref<Panel> alive(panel);
    auto answered = [alive] { return !alive || alive->m_completionCode != Panel::CompletionCode::None; };
    co_await Engine::WaitUntil(answered);
    // The caller's initial value stands in this case: ShowFailPanel starts from Quit, so a
    // vanished panel counts as quitting.
    if (!alive) co_return;
    code = alive->m_completionCode;
    alive->ClosePanel();
}

// Each caller passes its own static flag, so every kind of panel is reported once per run, not
// once per level.
void LogMissingPanelOnce(bool& logged, const char* what) {
    if (logged) return;
    logged = true;
    Engine::Log::Info(std::string("The game scene has no ") + what + "; the level goes on without it");
}
}  // namespace

// The context is shared and taken by value, so it stays alive in the routine while the caller
// keeps its own hold on it and reads the answer once the routine is done.
Engine::Routine SaveAliceManager::ShowFailPanel(std::shared_ptr<FailPanelContext> context) {
    StopAlarmIfStarted();
    if (m_bubbleGame != nullptr) m_bubbleGame->levelScene().FadeMusicTo(kPanelMusicVolume);
    if (m_character != nullptr) m_character->PlayAnimation(AliceCharacter::AnimationState::Fail, false);
    co_await Engine::NextFrame();
    SaveAlice_FailPanel* panel = CreatePanel(m_failPanelTemplate);
    if (panel == nullptr) {
        static bool logged = false;
        LogMissingPanelOnce(logged, "rescue fail panel");
        // Without a panel nobody can choose, and Quit ends the attempt where Retry would start
        // another.
        context->completionCode = SaveAlice_FailPanel::CompletionCode::Quit;
        co_return;
    }
    panel->OpenPanel();
    HidePauseButton();
    SaveAlice_FailPanel::CompletionCode code = SaveAlice_FailPanel::CompletionCode::Quit;
    co_await AwaitAnswer(panel, code);
    context->completionCode = code;
}

Engine::Routine SaveAliceManager::ShowStopPanel() {
    StopAlarmIfStarted();
    SaveAlice_StopPanel* panel = CreatePanel(m_stopPanelTemplate);
    if (panel == nullptr) {
        static bool logged = false;
        LogMissingPanelOnce(logged, "rescue stop panel");
        co_return;
    }
    // Layer and manager are set before opening, since the panel's own routine uses the manager to
    // find the top bar's button and the drill as soon as it is open.
    panel->SetupLayer(kStopPanelSortingLayer, kStopPanelTopBarOrder);
    panel->m_saveAliceManager = this;
    panel->OpenPanel();
    HidePauseButton();
    SaveAlice_StopPanel::CompletionCode code = SaveAlice_StopPanel::CompletionCode::None;
    // The answer itself is not needed: the routine's end tells the caller that the stop sequence
    // has played out or the panel is gone.
    co_await AwaitAnswer(panel, code);
}

Engine::Routine SaveAliceManager::ShowWinPanel() {
    SaveAlice_WinPanel* panel = CreatePanel(m_winPanelTemplate);
    if (panel == nullptr) {
        static bool logged = false;
        LogMissingPanelOnce(logged, "rescue win panel");
        co_return;
    }
    panel->OpenPanel();
    SaveAlice_WinPanel::CompletionCode code = SaveAlice_WinPanel::CompletionCode::None;
    co_await AwaitAnswer(panel, code);
}

}  // namespace Morvu::BubbleGameNS
