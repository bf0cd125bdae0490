/*
 * Adds up the seconds of one day's running time, keeps the totals in that day's file and reports
 * them to the trackers. Init loads the stored totals, deletes the other day files and subscribes
 * to scene changes and focus events. A scene change or a loss of focus then adds the time since
 * the last update, saves, and sends the totals, in that order, so the trackers get the figure just
 * stored.
 */
#include "data/GameOnlineSystem.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "data/AdjustTracker.h"
#include "data/AppStatisticManager.h"
#include "data/DataSave2.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/Input.h"
#include "engine/kernel/Scene.h"

namespace Morvu {

GameOnlineSystem& GameOnlineSystem::Instance() {
    if (!sInstance) {
        // The instance is stored before Init runs, so a call to Instance made during Init finds it
        // instead of creating a second one.
        sInstance.reset(std::make_unique<GameOnlineSystem>());
        sInstance->Init();
    }
    return *sInstance.get();
}

// Both listeners capture this, so they must be removed before the object goes. An id of 0 means
// that the listener was not added.
GameOnlineSystem::~GameOnlineSystem() {
    if (m_sceneListener) Engine::SceneManager::s_activeSceneChanged.Remove(m_sceneListener);
    if (m_focusListener) Engine::Input::s_onApplicationEvent.Remove(m_focusListener);
}

std::string GameOnlineSystem::DayFileName() const { return std::string(s_folderName) + "/" + std::to_string(m_day); }

void GameOnlineSystem::Init() {
    // The day comes first: DayFileName is built from it, both for the load below and in
    // RemoveOldFiles.
    m_day = Engine::DateTime::Now().DayOfYear();
    fileToSave = DataSave2::Load(DayFileName(), true);
    m_onlineTimeSingleDay = fileToSave->GetValue(kOnlineTimeKey, 0.0f);
    m_levelModeOnlineTimeSingleDay = fileToSave->GetValue(kLevelOnlineTimeKey, 0.0f);
    m_classicModeOnlineTimeSingleDay = fileToSave->GetValue(kClassicOnlineTimeKey, 0.0f);
    m_gravityModeOnlineTimeSingleDay = fileToSave->GetValue(kGravityOnlineTimeKey, 0.0f);
    // A failed clean-up is only logged, so the listeners below are still added.
    try {
        RemoveOldFiles();
    } catch (const std::exception& e) {
        Engine::Log::Info(std::string("RemoveOldFiles failed: ") + e.what());
    }
    // The id check keeps a second Init from subscribing again, which would send the events twice
    // for each change.
    if (!m_sceneListener)
        m_sceneListener = Engine::SceneManager::s_activeSceneChanged.Add(
            [this](Engine::Scene* from, Engine::Scene* to) { OnActiveSceneChanged(from, to); });
    if (!m_focusListener)
        m_focusListener = Engine::Input::s_onApplicationEvent.Add([this](const Engine::InputEvent& e) {
            if (e.type == Engine::InputEventType::FocusLost) OnApplicationFocus(false);
            else if (e.type == Engine::InputEventType::FocusGained) OnApplicationFocus(true);
        });
}

void GameOnlineSystem::RemoveOldFiles() {
    namespace fs = std::filesystem;
    const fs::path folder = DataSave2::GetSavedPath(std::string(s_folderName));
    const fs::path dayFile = DataSave2::GetSavedPath(DayFileName());
    // The day's file and its ".old" companion are both kept; everything else in the folder counts
    // as old.
    const fs::path dayCopy = dayFile.string() + ".old";
    std::error_code ec;
    // The paths are collected before anything is deleted, so the folder does not change under the
    // iterator. If the folder cannot be opened, ec is set and the list stays empty.
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) files.push_back(it->path());
    for (const fs::path& file : files) {
        if (file == dayFile || file == dayCopy) continue;
        Engine::Log::Info("delete old file " + file.string());
        std::error_code removeError;
        fs::remove(file, removeError);
        if (removeError) Engine::Log::Info("Cannot delete " + file.string() + ": " + removeError.message());
    }
}

void GameOnlineSystem::UpdateOnlineTime() {
    const float now = Engine::Time::realtimeSinceStartup();
    // Adds only the time since the last mark, then moves the mark: with the mark at 100 s and the
    // clock at 130 s, 30 s are added and the mark becomes 130.
    m_onlineTimeSingleDay += now - m_lastUpdateOnlineTime;
    m_lastUpdateOnlineTime = now;
    if (!fileToSave) return;
    fileToSave->SetValue(kOnlineTimeKey, m_onlineTimeSingleDay);
    fileToSave->SetValue(kLevelOnlineTimeKey, m_levelModeOnlineTimeSingleDay);
    fileToSave->SetValue(kClassicOnlineTimeKey, m_classicModeOnlineTimeSingleDay);
    fileToSave->SetValue(kGravityOnlineTimeKey, m_gravityModeOnlineTimeSingleDay);
    fileToSave->Save();
}

void GameOnlineSystem::SendEvent() {
    AdjustTracker& tracker = AdjustTracker::Instance();
    tracker.TrackOnlineTimeToday(m_onlineTimeSingleDay);
    tracker.TrackLevelModeSingleDayOnlineTime(m_levelModeOnlineTimeSingleDay);
    AppStatisticManager* statistics = AppStatisticManager::Instance();
    // The new-player event carries the same total and is left out when there is no statistics
    // manager.
    if (statistics && statistics->IsNewPlayer()) tracker.TrackSingleDayOnlineTimeForNewPlayer(m_onlineTimeSingleDay);
}

void GameOnlineSystem::OnActiveSceneChanged(Engine::Scene*, Engine::Scene*) {
    UpdateOnlineTime();
    SendEvent();
}

void GameOnlineSystem::OnApplicationFocus(bool hasFocus) {
    // Gaining focus does nothing here; the next update adds the time since the mark.
    if (hasFocus) return;
    UpdateOnlineTime();
    SendEvent();
}

}  // namespace Morvu
