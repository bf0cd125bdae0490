// The game's executable: a window by default, or headless frames for checks and screenshots.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "board/BubbleGameStartParam.h"
#include "board/BubbleLevelDefAsset.h"
#include "board/PhysicsLayerSettings.h"
#include "core/GameSceneManager.h"
#include "core/LevelManager.h"
#include "core/PanelShowcase.h"
#include "data/StoreShowcase.h"
#include "data/SettingsBoot.h"
#include "view/ArtShowcase.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Routine.h"
#include "engine/kernel/Scene.h"
#include "shell/BubbleGameScene.h"
#include "shell/BubbleSceneManager.h"

namespace {
void PrintUsage() {
    std::puts(
        "Usage: morvu [options]\n"
        "  --headless          run without a window\n"
        "  --frames N          run N frames, then exit\n"
        "  --screenshot FILE   save the last frame as PNG\n"
        "  --data-dir DIR      keep the player's data in DIR\n"
        "  --panel-demo        show the confirm and no-connection popups\n"
        "  --store-demo        buy coins from the desktop store and watch a rewarded video\n"
        "  --play-video        with --store-demo: start the rewarded video at once\n"
        "  --size WxH          draw at W by H pixels (default 540x960)\n"
        "  --art-showcase PAGE show the game's art: board, panel or map\n"
        "  --language-panel    show the language choice (M mutes and unmutes the sound)\n"
        "  --level N           play level N of the main group (from 1) directly\n"
        "  --help              show this text");
}

// The boot scene: the first scene the game opens, whose objects live for the whole run.
constexpr const char* kBootScene = "App";

Morvu::SettingsBoot* g_settings = nullptr;

void RegisterScenes() {
    Engine::SceneManager::Register(kBootScene, [](Engine::Scene&) { g_settings = Morvu::SettingsBoot::Install(); });
    Morvu::BubbleGameScene::Register();
}

/// Starts a main-group level in the game scene once the level registry has read the archive, for trying a
/// level without the level map.
class LevelLauncher : public Engine::Component {
public:
    explicit LevelLauncher(int levelNumber) : m_levelNumber(levelNumber) {}

protected:
    void Start() override { StartRoutine(LaunchCo()); }

private:
    Engine::Routine LaunchCo() {
        Morvu::LevelManager* levels = Morvu::LevelManager::Instance();
        levels->LoadLevel();
        co_await Engine::WaitUntil([levels] { return levels->m_isLevelLoaded; });
        const Morvu::LevelName name(0, m_levelNumber - 1);
        if (levels->GetLevel(name) == nullptr) {
            Engine::Log::Error("There is no level " + std::to_string(m_levelNumber) + " in the main group");
            co_return;
        }
        auto param = std::make_shared<Morvu::BubbleGameNS::BubbleGameStartParam>();
        param->levelName = name;
        Morvu::GameSceneManager::Instance()->StartScene(Morvu::SceneName::BubbleGame, param);
    }

    int m_levelNumber;
};

/// The boot scene's services that the game scene needs.
void InstallLevelServices(int levelNumber) {
    Morvu::BubbleGameNS::PhysicsLayerSettings::Apply();
    Engine::GameObject* services = Engine::GameObject::Create("App");
    services->AddComponent<Morvu::LevelManager>();
    services->AddComponent<Morvu::GameSceneManager>();
    services->AddComponent<Morvu::BubbleSceneManager>();
    services->AddComponent<LevelLauncher>(levelNumber);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "morvu: %s (see --help)\n", message.c_str());
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    Morvu::BubbleGameNS::BubbleLevelDefAsset::Register();
    bool headless = false;
    int frames = -1;
    std::string screenshot;
    std::string dataDir;
    bool panelDemo = false;
    bool storeDemo = false;
    bool playVideo = false;
    std::optional<Morvu::ArtShowcase::Page> showcase;
    int width = 0, height = 0;
    bool languagePanel = false;
    int level = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        } else if (arg == "--panel-demo") {
            panelDemo = true;
        } else if (arg == "--level") {
            std::string v;
            if (!value(v)) return Fail("--level needs a level number");
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || n < 1 || n > 100000) return Fail("--level needs a level number from 1, not '" + v + "'");
            level = static_cast<int>(n);
        } else if (arg == "--store-demo") {
            storeDemo = true;
        } else if (arg == "--play-video") {
            playVideo = true;
        } else if (arg == "--language-panel") {
            languagePanel = true;
        } else if (arg == "--art-showcase") {
            std::string v;
            if (!value(v)) return Fail("--art-showcase needs a page (board, panel or map)");
            showcase = Morvu::ArtShowcase::Parse(v);
            if (!showcase) return Fail("--art-showcase needs a page (board, panel or map), not '" + v + "'");
        } else if (arg == "--size") {
            std::string v;
            if (!value(v)) return Fail("--size needs WIDTHxHEIGHT");
            char* end = nullptr;
            const long w = std::strtol(v.c_str(), &end, 10);
            const long h = *end == 'x' ? std::strtol(end + 1, &end, 10) : 0;
            if (*end != '\0' || w < 64 || h < 64 || w > 8192 || h > 8192)
                return Fail("--size needs WIDTHxHEIGHT between 64 and 8192, not '" + v + "'");
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--frames") {
            std::string v;
            if (!value(v)) return Fail("--frames needs a number");
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || n < 0 || n > 100000000) return Fail("--frames needs a number, not '" + v + "'");
            frames = static_cast<int>(n);
        } else if (arg == "--screenshot") {
            if (!value(screenshot) || screenshot.empty()) return Fail("--screenshot needs a file name");
        } else if (arg == "--data-dir") {
            if (!value(dataDir) || dataDir.empty()) return Fail("--data-dir needs a folder");
        } else {
            return Fail("unknown argument '" + arg + "'");
        }
    }

    if (!dataDir.empty()) Engine::Paths::SetPersistentDataPath(dataDir);
    if (!Engine::Paths::EnsureDirectory(Engine::Paths::persistentDataPath()))
        Engine::Log::Error("Cannot create the data folder " + Engine::Paths::persistentDataPath());

    Engine::RuntimeOptions options;
    options.headless = headless;
    options.manualClock = headless;
    if (width > 0) {
        options.width = width;
        options.height = height;
    }
    if (!Engine::Runtime::Init(options)) {
        Engine::Log::Error("Cannot start the display");
        return 1;
    }

    RegisterScenes();
    Engine::SceneManager::LoadSceneImmediate(kBootScene);
    if (panelDemo) Morvu::PanelShowcase::Install();
    if (storeDemo) Morvu::StoreShowcase::Install(playVideo);
    if (showcase) Morvu::ArtShowcase::Build(*showcase);
    if (languagePanel && g_settings) g_settings->ShowLanguagePanel();
    if (level > 0) InstallLevelServices(level);

    int code = 0;
    if (frames >= 0) Engine::Runtime::RunFrames(frames);
    else if (headless) Engine::Runtime::RunFrames(1);
    else code = Engine::Runtime::RunMainLoop();

    if (!screenshot.empty() && !Engine::Display::SaveFramePng(screenshot)) code = 1;
    Engine::Runtime::Shutdown();
    return code;
}
