#pragma once
// The resource "Game Data Config": the game configuration JSON, parsed on first use, joined on the
// desktop build by the file configuration "config.json" from the "Config" folder.
#include <memory>
#include <optional>
#include <string>

#include "data/GameConfig.h"
#include "data/GameFileConfig.h"
#include "data/PerRuntime.h"

namespace Morvu {

class GameDataConfig {
public:
    static constexpr const char* kResourceName = "Game Data Config";
    static constexpr const char* kFileConfigName = "config.json";

    /// The resource, loaded whenever no loaded instance exists.
    static GameDataConfig* DefaultInstance();

    /// The configuration, parsed first when needed; null when its text is missing or does not parse.
    GameConfig* GetConfig();
    void UpdateConfig();
    /// Reads "config.json" on the desktop and editor profiles; the defaults everywhere else or on failure.
    void LoadFileConfig();

    /// The resource was loaded: parses the configuration afresh.
    void OnEnable();
    /// The resource was unloaded.
    void OnDisable();

    /// The configuration's JSON text.
    std::optional<std::string> m_jsonRawData;
    std::shared_ptr<GameConfig> m_config;
    std::shared_ptr<GameFileConfig> m_fileConfig;

private:
    static inline PerRuntime<GameDataConfig> _instance;
};

}  // namespace Morvu
