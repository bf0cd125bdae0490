/*
 * Parses the game configuration and attaches the desktop settings to it. DefaultInstance loads the
 * text and parses it through OnEnable; GetConfig tries again only while no configuration is held.
 * Parse errors are caught and logged, leaving a null configuration or default settings.
 */
#include "data/GameDataConfig.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/DeviceStorageUtil.h"
#include "core/FileIoUtility.h"
#include "data/RecordJson.h"
#include "data/ResourceText.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/kernel/Application.h"

namespace Morvu {

GameDataConfig* GameDataConfig::DefaultInstance() {
    if (!_instance) {
        auto config = std::make_unique<GameDataConfig>();
        // The text must be in place before OnEnable, which parses it at once.
        config->m_jsonRawData = ResourceText::Load(kResourceName);
        config->OnEnable();
        _instance.reset(std::move(config));
    }
    return _instance.get();
}

GameConfig* GameDataConfig::GetConfig() {
    if (!m_config) UpdateConfig();
    return m_config.get();
}

void GameDataConfig::UpdateConfig() {
    m_config.reset();
    if (m_jsonRawData) {
        try {
            auto config = std::make_shared<GameConfig>();
            RecordJson::FromText(*m_jsonRawData, *config);
            // Published only after parsing succeeds, so an exception leaves `m_config` null.
            m_config = std::move(config);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("Cannot read the game configuration: ") + e.what());
        }
    }
    // Settings already read are kept when the configuration is parsed again; OnEnable clears them
    // first to force a fresh read.
    if (!m_fileConfig) LoadFileConfig();
    if (m_config) m_config->fileConfig = m_fileConfig;
}

void GameDataConfig::LoadFileConfig() {
    m_fileConfig.reset();
    const auto platform = Engine::Application::platform();
    if (platform == Engine::PlatformProfile::Desktop || platform == Engine::PlatformProfile::Editor) {
        const std::string path = Engine::Paths::Combine(DeviceStorageUtil::GetPublicDataDirectory(), kFileConfigName);
        Engine::Log::Info("LoadFileConfig:" + path);
        std::error_code ec;
        // With the error code, a path that cannot be examined counts as absent instead of
        // throwing.
        if (std::filesystem::exists(path, ec)) {
            if (auto text = FileIoUtility::ReadFileAsString(path, true)) {
                try {
                    auto fileConfig = std::make_shared<GameFileConfig>();
                    RecordJson::FromText(*text, *fileConfig);
                    m_fileConfig = std::move(fileConfig);
                } catch (const std::exception& e) {
                    Engine::Log::Error("Cannot read " + path + ": " + e.what());
                }
            }
        }
    }
    if (!m_fileConfig) m_fileConfig = std::make_shared<GameFileConfig>();
    // The clamp also covers the defaults: an unset scale of 0 becomes 0.1, and 3.0 becomes 2.0.
    m_fileConfig->renderScale =
        std::clamp(m_fileConfig->renderScale, GameFileConfig::kMinRenderScale, GameFileConfig::kMaxRenderScale);
}

void GameDataConfig::OnEnable() {
    m_fileConfig.reset();
    m_config.reset();
    UpdateConfig();
}

// A parsed configuration still holds its own shared pointer to the settings.
void GameDataConfig::OnDisable() { m_fileConfig.reset(); }

}  // namespace Morvu
