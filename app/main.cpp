// The game's executable: a window by default, or headless frames for checks and screenshots.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>

#include "board/BubbleLevelDefAsset.h"
#include "core/GameSceneManager.h"
#include "core/LevelManager.h"
#include "core/PanelShowcase.h"
#include "data/SettingsBoot.h"
#include "data/StoreShowcase.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/kernel/Application.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Routine.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/kernel/World.h"
#include "play/SaveAliceLevelManager.h"
#include "shell/App.h"
#include "shell/AppScene.h"
#include "shell/BotAdvisor.h"
#include "shell/BotRunner.h"
#include "shell/EntryScene.h"
#include "shell/EntrySceneManager.h"
#include "view/ArtShowcase.h"

namespace {

// These bounds feed the option checks, so a number or size outside them ends the program with exit
// code 2 before the engine starts.
constexpr int kMaxFrames = 100000000;
constexpr int kMaxLevel = 100000;
constexpr int kMinSize = 64;
constexpr int kMaxSize = 8192;
constexpr int kMaxSeed = 1000000000;
constexpr int kMaxRuns = 10000;
/// Frames the bot holds each aim: a glance headless, long enough to watch in a window.
constexpr int kBotHoldFramesHeadless = 4;
constexpr int kBotHoldFramesWindow = 24;

/// Everything the command line can ask for.
struct Options {
    bool headless = false;
    // Minus one means that --frames was not given. Zero is a value the option accepts, so main
    // tests for >= 0 and not for > 0.
    int frames = -1;
    std::string screenshot;
    std::string dataDir;
    bool panelDemo = false;
    bool storeDemo = false;
    bool playVideo = false;
    std::optional<Morvu::ArtShowcase::Page> showcase;
    // Zero stands for "no --size": ParseSize accepts nothing below kMinSize, so main can take a
    // positive width as proof that both numbers are set.
    int width = 0;
    int height = 0;
    bool languagePanel = false;
    // Zero means no level was asked for, which the option itself cannot produce because its range
    // starts at 1; rescueLevel works the same way.
    int level = 0;
    bool bot = false;
    int seed = 1;
    int runs = 1;
    std::string record;
    std::string replay;
    bool botAdvice = false;
    int rescueLevel = 0;
};

/// "WIDTHxHEIGHT" within the allowed sizes, or nothing.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    int width = 0;
    int height = 0;
    char x = 0;
    char rest = 0;
    // The count must be exactly 3: "800x600" fills both numbers and the letter, "800x" stops at 2,
    // and "800x600p" also fills `rest` and gives 4. The last %c is there only to catch such
    // trailing text.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x') return std::nullopt;
    if (width < kMinSize || height < kMinSize || width > kMaxSize || height > kMaxSize) return std::nullopt;
    return std::make_pair(width, height);
}

/// A check that refuses the empty text.
CLI::Validator NotEmpty(const std::string& what) {
    // CLI11 reads an empty result as "accepted" and other text as the error message. `what` is
    // captured by value because the validator outlives this call.
    return CLI::Validator([what](std::string& value) { return value.empty() ? "needs " + what : std::string(); }, "");
}

/// The option table; a new option is one more line here and a field in Options.
void AddOptions(CLI::App& cli, Options& o) {
    cli.set_help_flag("-h,--help", "show this text");
    cli.add_flag("--headless", o.headless, "run without a window");
    cli.add_option("--frames", o.frames, "run N frames, then exit")->type_name("N")->check(CLI::Range(0, kMaxFrames));
    cli.add_option("--screenshot", o.screenshot, "save the last frame as PNG")->type_name("FILE")->check(NotEmpty("a file name"));
    cli.add_option("--data-dir", o.dataDir, "keep the player's data in DIR")->type_name("DIR")->check(NotEmpty("a folder"));
    cli.add_flag("--panel-demo", o.panelDemo, "show the confirm and no-connection popups");
    cli.add_flag("--store-demo", o.storeDemo, "buy coins from the desktop store and watch a rewarded video");
    cli.add_flag("--play-video", o.playVideo, "with --store-demo: start the rewarded video at once");
    cli.add_option_function<std::string>(
           "--size",
           [&o](const std::string& text) {
               // CLI11 runs the option's check before this callback, so the text has already
               // parsed once and the optional holds a value here.
               auto size = ParseSize(text);
               o.width = size->first;
               o.height = size->second;
           },
           "draw at W by H pixels (default: from the display)")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [](std::string& text) {
                return ParseSize(text) ? std::string()
                                       : "needs WIDTHxHEIGHT between " + std::to_string(kMinSize) + " and " +
                                             std::to_string(kMaxSize) + ", not '" + text + "'";
            },
            ""));
    cli.add_option_function<std::string>(
           "--art-showcase", [&o](const std::string& page) { o.showcase = Morvu::ArtShowcase::Parse(page); },
           "show the game's art: board, panel or map")
        ->type_name("PAGE")
        ->check(CLI::Validator(
            [](std::string& page) {
                return Morvu::ArtShowcase::Parse(page) ? std::string() : "needs board, panel or map, not '" + page + "'";
            },
            ""));
    cli.add_flag("--language-panel", o.languagePanel, "show the language choice (M mutes and unmutes the sound)");
    cli.add_option("--level", o.level, "play level N of the main group (from 1) directly")
        ->type_name("N")
        ->check(CLI::Range(1, kMaxLevel));
    cli.add_flag("--bot", o.bot, "with --level or --rescue-level: the level bot plays it and prints one line per run");
    cli.add_option("--seed", o.seed, "with --bot: the first run's seed (default 1)")->type_name("S")->check(CLI::Range(0, kMaxSeed));
    cli.add_option("--runs", o.runs, "with --bot: play K runs, with seeds S, S+1, ...")->type_name("K")->check(CLI::Range(1, kMaxRuns));
    cli.add_option("--record", o.record, "with --bot: write the first run's inputs and outcome to FILE")
        ->type_name("FILE")
        ->check(NotEmpty("a file name"));
    cli.add_flag("--bot-advice", o.botAdvice,
                 "print where the level bot would press and let go (window pixels) and give no input itself");
    cli.add_option("--replay", o.replay, "play the inputs recorded in FILE and check the outcome")
        ->type_name("FILE")
        ->check(NotEmpty("a file name"));
    // Excluding --level leaves at most one of the two numbers above zero, and main relies on that
    // to tell which group is meant.
    cli.add_option("--rescue-level", o.rescueLevel, "play level N of the rescue group (from 1) directly")
        ->type_name("N")
        ->check(CLI::Range(1, kMaxLevel))
        ->excludes("--level");
}

/// Starts a level of the main group (or of the rescue group) in the game scene once the start-up is through,
/// for trying a level without the level map; the entry scene goes as it does when it hands over to the first
/// level.
class LevelLauncher : public Engine::Component {
public:
    LevelLauncher(int levelNumber, bool rescue) : m_levelNumber(levelNumber), m_rescue(rescue) {}

protected:
    void Start() override { StartRoutine(LaunchCo()); }

private:
    Engine::Routine LaunchCo() {
        // The instance is tested first because the condition may be polled before the App exists.
        // The level lookups below depend on the initialisation this waits for.
        co_await Engine::WaitUntil([] { return Morvu::App::Instance() && Morvu::App::Instance()->m_isInitCompleted(); });
        int group = 0;
        if (m_rescue) {
            const auto* rescue = Morvu::BubbleGameNS::SaveAliceLevelManager::Instance();
            const auto* info = rescue != nullptr ? rescue->levelInfo() : nullptr;
            // The rescue group's index comes from its manager and is not fixed here; -1 marks a
            // manager or level info that is absent, while the main group is always 0.
            group = info != nullptr ? info->levelGroup : -1;
        }
        // Levels count from 1 on the command line and from 0 in LevelName, so --level 5 asks for
        // index 4.
        const Morvu::LevelName name(group, m_levelNumber - 1);
        // An unknown level only logs an error and ends this routine; the program itself keeps
        // running in the entry scene.
        if (Morvu::LevelManager::Instance()->GetLevel(name) == nullptr) {
            Engine::Log::Error("There is no level " + std::to_string(m_levelNumber) + (m_rescue ? " in the rescue group" : " in the main group"));
            co_return;
        }
        co_await Engine::WaitUntil([] { return Morvu::EntryScene::s_readyToGo; });
        Morvu::App::Instance()->ShowBubbleGameScene(name, {}, 0);
        // The scene change gets one frame to begin. Without it the wait below could find no
        // transition yet, end at once and stop the entry scene too early.
        co_await Engine::NextFrame();
        Morvu::GameSceneManager* scenes = Morvu::GameSceneManager::Instance();
        co_await Engine::WaitWhile([scenes] { return scenes && scenes->m_isInTransition(); });
        // The cast gives null when the entry scene is gone or is of another type, and then there
        // is nothing to stop.
        if (auto* entry = dynamic_cast<Morvu::EntryScene*>(Morvu::EntrySceneManager::s_entryScene)) entry->OnSceneStop();
    }

    int m_levelNumber;
    bool m_rescue;
};

/// One line on stderr and exit code 2.
int Fail(const std::string& message) {
    std::string line = message;
    // Parser messages and file errors may span several lines; turning the breaks into spaces keeps
    // the promise of a single line for scripts that read stderr.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "morvu: %s (see --help)\n", line.c_str());
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    Morvu::BubbleGameNS::BubbleLevelDefAsset::Register();
    Options o;
    CLI::App cli("", "morvu");
    AddOptions(cli, o);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(cli.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        return Fail(e.what());
    }

    // These rules span several options and are checked by hand after parsing. They run before the
    // engine starts, so a bad combination opens no window.
    if (o.bot && o.level == 0 && o.rescueLevel == 0) return Fail("--bot needs --level N or --rescue-level N");
    if (o.bot && !o.replay.empty()) return Fail("--bot and --replay exclude each other");
    if (o.botAdvice && (o.bot || !o.replay.empty())) return Fail("--bot-advice excludes --bot and --replay");
    // Seed and runs both default to 1, so their values cannot show whether the user gave them;
    // cli.count can. For --record the text is enough, since an empty name is refused.
    if (!o.bot && (!o.record.empty() || cli.count("--seed") > 0 || cli.count("--runs") > 0))
        return Fail("--seed, --runs and --record need --bot");
    std::optional<Morvu::BubbleGameNS::PlayInputLog> replay;
    // The log is read before the engine starts, so an unreadable file ends as a command line error
    // with code 2.
    if (!o.replay.empty()) {
        std::string error;
        replay = Morvu::BubbleGameNS::PlayInputLog::Load(o.replay, error);
        if (!replay) return Fail("cannot read the input log: " + error);
    }

    // The folder must be set before the next line asks for the persistent path, or the default
    // folder would be created and used. Failing to create it is logged but does not stop the
    // start.
    if (!o.dataDir.empty()) Engine::Paths::SetPersistentDataPath(o.dataDir);
    if (!Engine::Paths::EnsureDirectory(Engine::Paths::persistentDataPath()))
        Engine::Log::Error("Cannot create the data folder " + Engine::Paths::persistentDataPath());

    Engine::RuntimeOptions options;
    options.headless = o.headless;
    options.manualClock = o.headless;
    options.openLibrariesAhead = true;
    // Without --size the engine's own default width and height stay in place.
    if (o.width > 0) {
        options.width = o.width;
        options.height = o.height;
        Morvu::App::s_keepWindowSize = true;
    }
    if (!Engine::Runtime::Init(options)) {
        Engine::Log::Error("Cannot start the display");
        return 1;
    }

    // The scene is loaded by name, so it must be registered first. The demos and panels follow the
    // load because they build on what the scene has set up, such as the SettingsBoot looked up
    // below.
    Morvu::AppScene::Register();
    Engine::SceneManager::LoadSceneImmediate(Morvu::App::kSceneName);
    if (o.panelDemo) Morvu::PanelShowcase::Install();
    if (o.storeDemo) Morvu::StoreShowcase::Install(o.playVideo);
    if (o.showcase) Morvu::ArtShowcase::Build(*o.showcase);
    if (o.languagePanel)
        if (auto* settings = Engine::SceneManager::DontDestroyScene()->FindComponent<Morvu::SettingsBoot>())
            settings->ShowLanguagePanel();
    // The bot, its replays and its advice play in the automatic level-test mode: no tutorials, the goal shown
    // briefly, the level start panel answering by itself.
    if (o.bot || replay || o.botAdvice) Morvu::App::s_autoLoadLevelTestMode = true;
    if (o.botAdvice) {
        Engine::GameObject* object = Engine::GameObject::Create("BotAdvisor");
        Engine::DontDestroyOnLoad(object);
        object->AddComponent<Morvu::BotAdvisor>();
    }
    Morvu::BotRunner* runner = nullptr;
    if (o.bot || replay) {
        Morvu::BotRunner::Settings settings;
        // The bot's rescue levels use the fixed group 1, so --rescue-level 3 becomes LevelName(1,
        // 2) and --level 3 becomes LevelName(0, 2).
        settings.level = o.rescueLevel > 0 ? Morvu::LevelName(1, o.rescueLevel - 1) : Morvu::LevelName(0, o.level - 1);
        settings.seed = o.seed;
        settings.runs = o.runs;
        settings.holdFrames = o.headless ? kBotHoldFramesHeadless : kBotHoldFramesWindow;
        settings.recordPath = o.record;
        // The log is moved out here, so the code below tests `runner` instead of `replay`.
        settings.replay = std::move(replay);
        Engine::GameObject* object = Engine::GameObject::Create("BotRunner");
        Engine::DontDestroyOnLoad(object);
        runner = object->AddComponent<Morvu::BotRunner>(std::move(settings));
    } else if (o.level > 0 || o.rescueLevel > 0) {
        Engine::GameObject* launcher = Engine::GameObject::Create("LevelLauncher");
        // The launcher's routine goes on after it has asked for the game scene, so its object must
        // outlast that change of scene.
        Engine::DontDestroyOnLoad(launcher);
        launcher->AddComponent<LevelLauncher>(o.level > 0 ? o.level : o.rescueLevel, o.rescueLevel > 0);
    }

    int code = 0;
    // The order sets the priority. --frames wins over everything, even with 0, and can cut a bot
    // run short; a headless bot otherwise runs until a quit is requested; plain headless runs one
    // frame, enough for a screenshot; a window runs until its loop returns.
    if (o.frames >= 0) Engine::Runtime::RunFrames(o.frames);
    else if (runner != nullptr && o.headless) {
        while (!Engine::Application::isQuitRequested()) Engine::Runtime::Frame();
    } else if (o.headless) Engine::Runtime::RunFrames(1);
    else code = Engine::Runtime::RunMainLoop();

    // The bot's verdict counts only if the main loop reported no failure of its own.
    if (runner != nullptr && code == 0) code = Morvu::BotRunner::s_exitCode;
    // The picture must be saved before Shutdown. A failed save sets the code to 1, replacing even
    // the bot's result.
    if (!o.screenshot.empty() && !Engine::Display::SaveFramePng(o.screenshot)) code = 1;
    // A run that ends after its frames ends as a closed window does: everything is saved.
    if (!Engine::Application::isQuitRequested()) {
        Engine::Application::Quit();
        Engine::World::BroadcastQuit();
    }
    Engine::Runtime::Shutdown();
    return code;
}
