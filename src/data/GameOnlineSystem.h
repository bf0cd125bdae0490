#pragma once
// A second online-time counter of its own: seconds online on this day of the year, kept in one small
// key-value file per day ("Morvu_Online/<day of the year>"); older day files are deleted at start.
#include <memory>
#include <string>
#include <string_view>

#include "data/PerRuntime.h"
#include "engine/core/Event.h"

namespace Engine {
class Scene;
}

namespace Morvu {

class DataSave2;

class GameOnlineSystem {
public:
    static constexpr std::string_view s_folderName = "Morvu_Online";
    static constexpr const char* kOnlineTimeKey = "onlineTime_SD";
    static constexpr const char* kLevelOnlineTimeKey = "level_onlineTime_SD";
    static constexpr const char* kClassicOnlineTimeKey = "classic_onlineTime_SD";
    static constexpr const char* kGravityOnlineTimeKey = "gravity_onlineTime_SD";

    /// Created, and initialised, on first use.
    static GameOnlineSystem& Instance();
    ~GameOnlineSystem();

    void Init();
    void RemoveOldFiles();
    void UpdateOnlineTime();
    void SendEvent();
    void OnActiveSceneChanged(Engine::Scene* from, Engine::Scene* to);
    void OnApplicationFocus(bool hasFocus);

    float m_onlineTimeSingleDay = 0.0f;
    float m_lastUpdateOnlineTime = 0.0f;
    std::unique_ptr<DataSave2> fileToSave;
    /// Loaded and written back; nothing adds to them.
    float m_levelModeOnlineTimeSingleDay = 0.0f;
    float m_classicModeOnlineTimeSingleDay = 0.0f;
    float m_gravityModeOnlineTimeSingleDay = 0.0f;
    int dayOfYear() const { return m_day; }

private:
    std::string DayFileName() const;

    int m_day = 0;
    Engine::ListenerId m_sceneListener = 0;
    Engine::ListenerId m_focusListener = 0;

    static inline PerRuntime<GameOnlineSystem> sInstance;
};

}  // namespace Morvu
