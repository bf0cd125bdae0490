// A whole level played headless by the level bot, from the start of the level to its result, in the game
// scene the program builds: one benchmark per shipped level of the main group. The counters give the frames
// played, the game time they stand for (60 frames a second) and how many times faster than real time the
// level ran ("x_realtime"); the build of the scene between plays is not timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "board/BubbleGameStartParam.h"
#include "board/BubbleLevelDef.h"
#include "board/PhysicsLayerSettings.h"
#include "core/LevelArchive.h"
#include "core/LevelArchiveRoot.h"
#include "core/LevelBundleInfo.h"
#include "core/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "play/BubbleGame.h"
#include "play/LevelBot.h"
#include "play/PlaySession.h"
#include "board/BubbleLevelDefAsset.h"
#include "shell/BubbleGameScene.h"
#include "shell/BubbleSceneManager.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Clock = std::chrono::steady_clock;

// The one seed goes to the level, the session and the bot, so repetitions start from the same
// conditions and their times can be compared.
constexpr int kSeed = 1;
// Upper limit on the frames spent waiting for the first turn: 2400 frames are 40 seconds of game
// time at 60 a second.
constexpr int kMaxStartFrames = 2400;
constexpr double kFramesPerSecond = 60.0;

/// The main group's levels of the packed archive the game reads.
const std::vector<std::shared_ptr<BubbleLevelDef>>& MainLevels() {
    // The archive is read once, on the first call, and the list is shared by the registration and
    // every play. If the archive or its bundle info cannot be had, the list stays empty.
    static const std::vector<std::shared_ptr<BubbleLevelDef>> levels = [] {
        BubbleLevelDefAsset::Register();
        std::vector<std::shared_ptr<BubbleLevelDef>> list;
        const std::string path = Engine::Paths::Combine(Engine::Paths::streamingAssetsPath(),
                                                        std::string(Morvu::LevelManager::kLevelBundlePath));
        std::string error;
        std::unique_ptr<Morvu::LevelArchive> archive = Morvu::LevelArchive::Open(path, error);
        Morvu::LevelArchiveRoot* root = archive != nullptr ? archive->LoadRootObject(error) : nullptr;
        if (root == nullptr || root->GetBundleInfo() == nullptr || root->GetBundleInfo()->levels.empty()) return list;
        // The first group in the bundle is taken as the main one.
        for (const auto& asset : root->GetBundleInfo()->levels.front()->m_levels) {
            std::shared_ptr<Morvu::LevelDef> def = asset != nullptr ? asset->GetLevelDef() : nullptr;
            // An entry that is absent or of another type stays in the list as null, so that a
            // level's index still matches its number; PlayLevel skips it with an error.
            list.push_back(std::dynamic_pointer_cast<BubbleLevelDef>(def));
        }
        return list;
    }();
    return levels;
}

void PlayLevel(benchmark::State& state) {
    const auto& levels = MainLevels();
    const size_t index = static_cast<size_t>(state.range(0));
    if (index >= levels.size() || levels[index] == nullptr) {
        state.SkipWithError("the level is not in the packed archive");
        return;
    }
    Engine::Log::SetEcho(false);
    int frames = 0;
    double seconds = 0.0;
    bool won = true;
    for (auto _ : state) {
        state.PauseTiming();
        // Each play gets a new engine and scene, so nothing from the previous play carries over
        // into its time.
        Engine::Runtime::Init(Engine::RuntimeOptions{});
        PhysicsLayerSettings::Apply();
        Morvu::BubbleGameScene::Register();
        Engine::SceneManager::LoadSceneImmediate(Morvu::BubbleSceneManager::kSceneName);
        BubbleGame* game = BubbleGame::Instance();
        // The seed has to be in place before StartGame below. It is static and would outlive this
        // play, hence the reset after it.
        BubbleGame::s_fixedLevelSeed = kSeed;
        auto param = std::make_shared<BubbleGameStartParam>();
        param->levelDef = levels[index];
        state.ResumeTiming();

        const auto start = Clock::now();
        // Counting starts before StartGame, so the frames of the level's opening are part of the
        // totals as well.
        const int startFrame = Engine::Time::frameCount();
        game->StartGame(param);
        // The session is built only once the game is ready for a shot, or once the frame limit has
        // run out.
        Engine::Runtime::RunUntil([game] { return LevelBot::IsWaitingForPlayer(*game); }, kMaxStartFrames);
        PlaySession session(*game, kSeed, LevelBot::Options{4, kSeed, true, true});
        // The limit lies one frame above PlaySession::kMaxFrames, which leaves room for one Step
        // past that count.
        Engine::Runtime::RunUntil([&session] { return session.Step(); }, PlaySession::kMaxFrames + 1);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        frames += Engine::Time::frameCount() - startFrame;
        // One play that is not won turns the counter to 0 for the whole run.
        won = won && session.outcome().result == "won";

        state.PauseTiming();
        BubbleGame::s_fixedLevelSeed.reset();
        Engine::Runtime::Shutdown();
        // The next iteration registers the game scene again, so the registry is emptied here.
        Engine::SceneManager::ClearRegistry();
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["frames"] = frames / iterations;
    state.counters["game_s"] = frames / kFramesPerSecond / iterations;
    // Both totals cover all iterations, so no division by their number is needed: 7200 frames
    // played in 2 seconds are 120 game seconds, a factor of 60.
    state.counters["x_realtime"] = seconds > 0.0 ? frames / kFramesPerSecond / seconds : 0.0;
    state.counters["won"] = won ? 1.0 : 0.0;
    state.SetLabel("level " + std::to_string(index + 1));
}

void AllLevels(benchmark::internal::Benchmark* bench) {
    // Counting the levels opens the archive while the benchmarks are being registered. Arguments
    // are indexes from 0, so argument 0 carries the label "level 1".
    const int count = static_cast<int>(MainLevels().size());
    for (int i = 0; i < count; ++i) bench->Arg(i);
}

// One iteration is one whole play, and the three repetitions show how much its time varies.
BENCHMARK(PlayLevel)->Apply(AllLevels)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
