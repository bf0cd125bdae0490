/*
 * Runs a rewarded video as two nested coroutines. PlayVideo starts the outer one, which raises the
 * watching flag and the loading canvas, checks availability and awaits the inner one. The inner
 * one asks the host to play, polls it until the video ends or the reward counts, and records the
 * outcome. On a completed run the watching flag drops after the reward flag is set, so a polling
 * caller reads a settled result.
 */
#include "data/RewardVideoController.h"

#include <cmath>
#include <string>

#include "core/BaseGameScene.h"
#include "core/GameSceneManager.h"
#include "core/PlatformSupport.h"
#include "data/MorvuAnalytics.h"
#include "data/RewardVideoHelper.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/Application.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"

namespace Morvu {
namespace {
// The watch time is static and would outlive an engine shutdown within the same process, so the
// handler puts it back to its starting value.
const bool s_resetsOnShutdown = [] {
    Engine::Runtime::ShutdownEvent().Add(
        [] { RewardVideoController::s_lastTimeWatchVideoTime = std::numeric_limits<float>::lowest(); });
    return true;
}();

std::string BoolText(bool value) { return value ? "True" : "False"; }
}  // namespace

void RewardVideoController::Start() {
    ShowLoadingCanvas(false);
    s_lastTimeWatchVideoTime = std::numeric_limits<float>::lowest();
}

void RewardVideoController::OnEnable() {
    m_videoWatchTime = 0.0f;
    m_isWatching = false;
}

// A flow cut off here (its routine stops with the object) never reached its end: it earned nothing.
void RewardVideoController::OnDisable() {
    m_isWatching = false;
    m_reward = false;
}

void RewardVideoController::ShowLoadingCanvas(bool show) {
    if (Engine::GameObject* canvas = m_loadingCanvas.get()) canvas->SetActive(show);
}

bool RewardVideoController::PlayVideo(std::string page, WatchVideoSource source) {
    if (m_isWatching) return false;
    // Whatever an earlier flow earned is not this call's outcome, also when no flow can start.
    m_reward = false;
    if (page.empty()) page = std::string(PlatformSupport::s_defaultPageName);
    // True means that the flow has started, not that a video will play: when none is available the
    // flow ends without a reward.
    return static_cast<bool>(StartRoutine(PlayVideoCo(std::move(page), source)));
}

Engine::Routine RewardVideoController::PlayVideoCo(std::string page, WatchVideoSource source) {
    m_videoWatchTime = 0.0f;
    m_isWatching = true;
    m_reward = false;
    ShowLoadingCanvas(true);
    co_await Engine::NextFrame();
    if (RewardVideoHelper::HasRewardVideo(page) && !RewardVideoHelper::IsPlayingVideo())
        co_await WatchVideoCo(page, source);
    m_isWatching = false;
    ShowLoadingCanvas(false);
}

Engine::Routine RewardVideoController::WatchVideoCo(std::string page, WatchVideoSource source) {
    PlatformSupport& host = PlatformSupport::Instance();
    co_await Engine::NextFrame();
    const Engine::DateTime start = Engine::LocalClock::Now();
    // The clock can be set back during the video; the absolute value keeps the result positive, so
    // 10 seconds back reads as 10 and not as -10.
    auto elapsed = [start] { return std::fabs(Engine::LocalClock::Now().SecondsSince(start)); };
    RewardVideoHelper::PlayRewardVideo(page, ToString(source));
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();

    // This waits on the reward report, not on the playing flag: outside the editor up to 3 seconds
    // pass before the loop below looks at that flag, unless the reward comes sooner.
    if (Engine::Application::platform() != Engine::PlatformProfile::Editor)
        co_await Engine::WaitWhile([&] { return elapsed() <= kStartWaitSeconds && !host.IsVideoReward(); });

    Engine::Log::Info("is playing video: " + BoolText(host.IsPlayingVideo()) +
                      ", waitTime:" + std::to_string(elapsed()));
    while (host.IsPlayingVideo()) {
        co_await Engine::NextFrame();
        // A reward reported at 5 seconds does not end the loop yet; from 7 seconds on it does, so
        // a host that is slow to report the end cannot hold up the caller.
        if (elapsed() >= kBreakEarlySeconds && host.IsVideoReward()) {
            Engine::Log::Info("Break early, video is rewarded");
            break;
        }
    }

    const float graceEnd = Engine::Time::unscaledTime() + kRewardGraceSeconds;
    co_await Engine::WaitWhile([&] { return Engine::Time::unscaledTime() < graceEnd && !host.IsVideoReward(); });

    // The cast drops the fraction: 12.9 seconds add 12 to the total.
    const int watchSeconds = static_cast<int>(elapsed());
    m_videoWatchTime += static_cast<float>(watchSeconds);
    m_reward = host.IsVideoReward();
    Engine::Log::Info("isReward:" + BoolText(m_reward) + ", watch time=" + std::to_string(watchSeconds));
    if (m_reward) {
        s_lastTimeWatchVideoTime = Engine::Time::unscaledTime();
        MorvuAnalytics::Instance().PlayVideo(ToString(source));
        // The watching flag is still up while the scene's handler runs, so a PlayVideo call made
        // from it returns false.
        if (GameSceneManager* scenes = GameSceneManager::Instance())
            if (BaseGameScene<>* scene = scenes->m_currentScene()) scene->OnRewardVideoComplete();
    }
}

}  // namespace Morvu
