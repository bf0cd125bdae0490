// Every loader of outside files fed a few thousand inputs made by the seeded mutator from valid files. A
// loader must never crash, throw or lose what an intact ".old" copy holds. A failing input is saved and its
// seed printed; MORVU_FUZZ_SEED=N runs that one input again, MORVU_FUZZ_RUNS sets the number of inputs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/BubbleLevelDef.h"
#include "board/BubbleLevelPacker.h"
#include "core/FileIoUtility.h"
#include "core/LevelArchive.h"
#include "core/LevelStatusSave.h"
#include "data/DataSave2.h"
#include "data/GameItem.h"
#include "data/GameStorage.h"
#include "data/Inventory.h"
#include "data/RecordJson.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/kernel/Runtime.h"
#include "engine/platform/Preferences.h"
#include "fuzz/Mutator.h"
#include "support/TempFolder.h"

// Runs a set of file loaders through one parameterized test, feeding them mutated copies of valid
// data. Targets() pairs the valid text for a loader with a function that loads one input and
// returns a fault text, empty when all went well. The test loop turns a seed into an input, stores
// it with its path and crash note in globals, and only then calls the loader in a new data folder.
// Returned faults and exceptions are reported by the loop itself; a crash is handled by the
// handlers that SetUp installs, which read those globals.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {
using namespace Morvu;
using Json = nlohmann::ordered_json;
using TestSupport::TempFolder;

// What runs now, for the crash handler: it can only write what is already at hand.
std::string g_failurePath;
// The loader gets this string by reference, and the crash handler writes it out, so it must stay
// unchanged while a load runs.
std::string g_input;
// Put together before the load, because building a string inside a signal handler could allocate
// on a damaged heap.
std::string g_crashNote;

// An empty path means that no input is running, so a crash outside the loop saves nothing. Only
// open, write and close are used, as these may be called from a signal handler.
void WriteCrashInput() {
    if (g_failurePath.empty()) return;
    const int fd = ::open(g_failurePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // When the file can't be opened, the note still goes to stderr, and its seed is enough to make
    // the input again.
    if (fd >= 0) {
        (void)!::write(fd, g_input.data(), g_input.size());
        ::close(fd);
    }
    (void)!::write(STDERR_FILENO, g_crashNote.data(), g_crashNote.size());
}

// SA_RESETHAND has already put the default action back, so raising the signal again ends the
// process with the original signal, and the test runner sees a real crash.
void OnFatalSignal(int signal) {
    WriteCrashInput();
    ::raise(signal);
}

void InstallCrashHandlers() {
    // SetUp runs once per target, but handlers belong to the process, so later calls return at
    // once.
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The symbol is declared weak: its address is null unless a sanitizer runtime is linked in,
    // and calling it then would itself crash.
    if (&__sanitizer_set_death_callback != nullptr) {
        // The sanitizers report the fault themselves and then call this.
        __sanitizer_set_death_callback(WriteCrashInput);
        // Going on would replace the sanitizer's own signal handlers and lose its report.
        return;
    }
    // A stack overflow needs a stack of its own to report on.
    static std::vector<char> altStack(1 << 16);
    // The 65536 bytes are static because the system keeps using them after this function returns.
    stack_t ss{};
    ss.ss_sp = altStack.data();
    ss.ss_size = altStack.size();
    ::sigaltstack(&ss, nullptr);
    struct sigaction action{};
    action.sa_handler = OnFatalSignal;
    // Without SA_ONSTACK the alternate stack would be ignored, and a handler for a stack overflow
    // would have no room to run.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    // SIGABRT also covers failed asserts and std::terminate, which end in abort().
    for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) ::sigaction(signal, &action, nullptr);
}

// Unset and empty variables give the fallback. Text that doesn't start with a number becomes 0
// through atoi, not the fallback.
int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// The default depends on the working directory the test is started from.
std::string FailureFolder() {
    const char* value = std::getenv("MORVU_FUZZ_FAILURES");
    return value && *value ? value : (std::filesystem::current_path() / "fuzz-failures").string();
}

/// One loader under test: the valid file the inputs are made from, and what loading one input means.
struct Target {
    // Also the test's name suffix, so it must be unique and made of letters and digits. Its length
    // goes into the random seed: a name of another length changes the inputs that a seed stands
    // for.
    const char* name;
    // A function rather than a string, so the valid text is built when the test runs and not while
    // the tests are being registered.
    std::function<std::string()> valid;
    // Lets the mutator change the parsed JSON as well; when false it changes bytes only.
    bool json = true;
    /// The loader keeps per-run state (the player record), so each input gets a runtime of its own.
    bool runtime = false;
    /// Loads the input in a fresh data folder; returns what went wrong (empty when nothing did).
    std::function<std::string(const std::string& input, TempFolder& data)> load;
};

// GoogleTest finds this by argument lookup; otherwise it would print the struct as raw bytes.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

// The valid input for this loader has no "coins" key, so reading 250 shows that the value came
// from the ".old" copy.
constexpr const char* kKeyValueOld = R"({"m_data":[{"key":"coins","i":250,"f":0,"s":"","l":0}],"m_version":3})";
// Serves both as the valid input and as the ".old" copy; the fallback check looks for the coin
// value 70.
constexpr const char* kInventoryOld = R"({"isSetup":true,"dataList":[0,70,0,3,0,1],"timeList":[0,0,0,0,60,0]})";
constexpr const char* kStatusOld =
    R"({"m_levelStatus":[{"unlock":1,"rate":3,"score":900,"winCount":1,"loseCount":0,"playCount":2}],"m_version":1,"levelName":"Main"})";
// Shared by the level, archive and packer targets, so a change here alters the inputs of all
// three.
constexpr const char* kLevel = R"({"isHard":false,"bubbles":[
    {"pos":{"x":0,"y":0},"tags":0,"kindType":1,"modifiedAddState":false,"color":1,"extraPigment":0,"rotation":0,"fragileColor":0},
    {"pos":{"x":1,"y":0},"kindType":31,"fragileColor":2},{"pos":{"x":-1,"y":1},"kindType":26,"rotation":1},
    {"pos":{"x":2,"y":0},"kindType":25,"color":9}],
    "bugs":[{"x":0,"y":0,"z":1}],"ballCount":20,"scores":[100,200,300],"shootQueue":[1,2],"bubbleColors":[1,2,9],"gemCount":1,
    "levelType":1})";
// The folder names must match the directories that the PackerManifest target creates.
constexpr const char* kManifest = R"({"groups":[{"name":"Main","folder":"main"},{"name":"Rescue","folder":"rescue","rescueMode":true}],
    "rescueTriggers":[{"afterLevel":0,"levelIndex":0}]})";
constexpr const char* kRescueLevel = R"({"bubbles":[{"pos":{"x":0,"y":0},"kindType":1,"color":1}],"ballCount":0,
    "scores":[10,20,30],"bubbleColors":[1],"timeInSeconds":60,"infinityAmmo":true})";

/// The mutated JSON as the archive's CBOR content; every other input also gets one byte of its CBOR changed,
/// and text that is no JSON (or too deep for us to encode) goes in as the content's bytes unchanged.
std::string ArchiveOf(const std::string& input) {
    auto components = Engine::JsonRead::Parse<Json>(input);
    if (!components) return LevelArchive::Frame(input);
    const std::vector<uint8_t> cbor = Json::to_cbor(*components);
    std::string payload(cbor.begin(), cbor.end());
    // The position and new value depend only on the input's length, so a seed replays exactly.
    // With 301 input bytes and a 200-byte payload, 301 * 7919 = 2383619, which gives position 19,
    // and the byte becomes 301 & 0xFF = 45.
    if (input.size() % 2 == 1 && !payload.empty())
        payload[(input.size() * 7919) % payload.size()] = static_cast<char>(input.size() & 0xFF);
    // Framing comes after the damage, so the change lands in the content and not in the frame
    // around it.
    return LevelArchive::Frame(payload);
}

std::string ValidArchive() {
    Json level = {{"type", "BubbleLevelDefAsset"}, {"levelType", 0}, {"levelDef", Json::parse(kLevel)}};
    // nlohmann reads a brace list of string-and-value pairs as an object and other lists as an
    // array. That is why the single group needs an extra pair of braces to become an array of one.
    Json root = {{"LevelBundleInfo",
                  {{"guid", "1f6e4c1a-0000-4000-8000-000000000001"},
                   {"levels", {{{"m_levelName", "Main"}, {"m_levels", {level, level}}}}},
                   {"packDate", "2024-05-01"}}},
                 {"SaveAliceLevelDef", {{"levelDefs", Json::array()}, {"triggerDefs", Json::array()}}}};
    return root.dump();
}

// The two booleans in an entry are `json` and `runtime`, in that order.
std::vector<Target> Targets() {
    return {
        {"KeyValueSave", [] { return std::string(R"({"m_data":[{"key":"SfxOn","i":1,"f":0.5,"s":"x","l":7},{"key":"lastCheckIn","i":0,"f":0,"s":"638000000000000000","l":0}],"m_version":3})"); }, true, false,
         [](const std::string& input, TempFolder& data) -> std::string {
             TempFolder::WriteText(data.File("DataSave.dat"), input);
             TempFolder::WriteText(data.File("DataSave.dat.old"), kKeyValueOld);
             auto store = DataSave2::Load("DataSave.dat", true);
             if (!store) return "no store";
             // The ".unreadable" file shows that the loader rejected the input. A mutated file
             // that still loads may rightly lack "coins", so the value is checked only in that
             // case.
             if (TempFolder::Exists(data.File("DataSave.dat.unreadable")) && store->GetValue("coins", 0) != 250)
                 return "an unreadable file did not fall back to the intact .old copy";
             // The byte 0xff is never valid UTF-8, and a strict JSON writer throws on it, so this
             // tests the save as well as the load.
             store->SetValue("k", std::string("\xff"));
             if (!store->Save()) return "the save failed";
             return DataSave2::Load("DataSave.dat", false) ? "" : "what was saved does not load";
         }},
        {"PlayerRecord", [] { GameStorage::Data data; return RecordJson::ToText(data); }, true, true,
         [](const std::string& input, TempFolder&) -> std::string {
             // Storing the input as a preference value aims the mutation at the record's parser,
             // not at the preferences file around it.
             Engine::Preferences::SetString(GameStorage::kStorageKey, FileIoUtility::EncodeString(input));
             GameStorage::Instance().Init();
             GameStorage::GetData().starsInChest += 1;
             GameStorage::Save();
             if (!Engine::Preferences::Save()) return "the preference store did not save";
             // The second Init loads the record again after the save.
             GameStorage::Instance().Init();
             return GameStorage::GetData().promotionData ? "" : "no promotion record after a load";
         }},
        {"Inventory", [] { return std::string(kInventoryOld); }, true, false,
         [](const std::string& input, TempFolder& data) -> std::string {
             TempFolder::WriteText(data.File("inventory.bin"), input);
             TempFolder::WriteText(data.File("inventory.bin.old"), kInventoryOld);
             std::vector<std::unique_ptr<GameItem>> items;
             std::vector<GameItem*> links;
             for (int name = 1; name <= GameItemName::LastIndex; ++name) {
                 items.push_back(std::make_unique<GameItem>(static_cast<GameItemName::Name>(name), "icon"));
                 links.push_back(items.back().get());
             }
             // The inventory gets raw pointers. `items` owns the objects and is declared earlier,
             // so it is destroyed after the inventory.
             Inventory inventory(links);
             inventory.LoadFromFile("inventory.bin");
             if (TempFolder::Exists(data.File("inventory.bin.unreadable")) &&
                 (!inventory.IsSetup() || inventory.GetItem(GameItemName::Name::Coin)->value != 70))
                 return "an unreadable file did not fall back to the intact .old copy";
             inventory.ChangeGameItemValue(GameItemName::Name::Coin, 1);
             return inventory.Save() ? "" : "the save failed";
         }},
        {"Preferences", [] { return std::string(R"({"GameStorage":"e30=","SfxOn":1,"volume":0.5,"lang":"en"})"); }, true, false,
         [](const std::string& input, TempFolder&) -> std::string {
             TempFolder::WriteText(Engine::Preferences::FilePath(), input);
             // The loop reloaded the store before this file was written, so it has to be read
             // again.
             Engine::Preferences::Reload();
             (void)Engine::Preferences::GetInt("SfxOn");
             (void)Engine::Preferences::GetFloat("volume");
             (void)Engine::Preferences::GetString("lang");
             // 0xc3 opens a two-byte UTF-8 sequence that 0x28 cannot finish, so the save has to
             // cope with invalid text.
             Engine::Preferences::SetString("name", "\xc3\x28");
             return Engine::Preferences::Save() ? "" : "the save failed";
         }},
        {"LevelStatus", [] { return std::string(kStatusOld); }, true, false,
         [](const std::string& input, TempFolder&) -> std::string {
             const std::string path = LevelStatusSave::GetPath("Main");
             TempFolder::WriteText(path, input);
             TempFolder::WriteText(path + ".old", kStatusOld);
             auto save = LevelStatusSave::Load("Main");
             if (TempFolder::Exists(path + ".unreadable") && (save->Get(0) == nullptr || save->Get(0)->score != 900))
                 return "an unreadable file did not fall back to the intact .old copy";
             save->SetMaxLevel(4);
             return save->Save() ? "" : "the save failed";
         }},
        {"LevelJson", [] { return std::string(kLevel); }, true, false,
         [](const std::string& input, TempFolder& data) -> std::string {
             auto level = BubbleGameNS::BubbleLevelDef::FromJsonText(input, "fuzz.json");
             // A null level is an acceptable answer to bad input; one that was accepted must also
             // be written back without throwing.
             if (level) (void)level->ToJson().dump();
             TempFolder::WriteText(data.File("level.json"), input);
             (void)BubbleGameNS::BubbleLevelPacker::ValidateFile(data.File("level.json"));
             return "";
         }},
        {"LevelArchive", ValidArchive, true, false,
         [](const std::string& input, TempFolder& data) -> std::string {
             TempFolder::WriteText(data.File("levels.bundle"), ArchiveOf(input));
             std::string error;
             auto archive = LevelArchive::Open(data.File("levels.bundle"), error);
             // ArchiveOf always frames the content properly, so a failed open is a fault, whereas
             // a null root below is an allowed refusal.
             if (!archive) return "the framed archive did not open: " + error;
             if (LevelArchiveRoot* root = archive->LoadRootObject(error)) {
                 // The mutator plants names such as "../../etc/passwd", and a root that loads must
                 // not carry one.
                 for (const auto& group : root->m_bundleInfo->levels)
                     if (!LevelArchive::IsUsableGroupName(group->m_levelName)) return "an unusable group name was accepted";
             }
             return "";
         }},
        {"PackerManifest", [] { return std::string(kManifest); }, true, false,
         [](const std::string& input, TempFolder& data) -> std::string {
             Engine::Paths::EnsureDirectory(data.File("src/main"));
             Engine::Paths::EnsureDirectory(data.File("src/rescue"));
             // The levels stay intact; only the manifest is mutated.
             TempFolder::WriteText(data.File("src/main/level_001.json"), kLevel);
             TempFolder::WriteText(data.File("src/rescue/level_001.json"), kRescueLevel);
             TempFolder::WriteText(data.File("src/archive.json"), input);
             std::vector<BubbleGameNS::BubbleLevelPacker::Problem> problems;
             auto root = BubbleGameNS::BubbleLevelPacker::Build(data.File("src"), "2024-05-01", problems);
             // Build must give either a root and no problems, or no root and at least one problem.
             if (root && !problems.empty()) return "an archive was built despite problems";
             if (!root && problems.empty()) return "nothing was built and no problem named";
             return "";
         }},
    };
}

class LoaderFuzzTest : public ::testing::TestWithParam<Target> {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        InstallCrashHandlers();
        // Every save flushes to the disk; on a memory file system that costs nothing, which keeps thousands
        // of inputs within seconds.
        std::error_code ec;
        // The error_code overload returns false instead of throwing when the directory is missing.
        // Setting the variable to any value, even an empty one, keeps TMPDIR as it is.
        if (!std::getenv("MORVU_FUZZ_KEEP_TMPDIR") && std::filesystem::is_directory("/dev/shm", ec) &&
            ::access("/dev/shm", W_OK) == 0)
            ::setenv("TMPDIR", "/dev/shm", 1);
    }
    void TearDown() override {
        // Disarms the crash handler, so a later crash isn't blamed on the last input.
        g_failurePath.clear();
        Engine::Log::SetEcho(true);
    }
};

TEST_P(LoaderFuzzTest, SurvivesMutatedFiles) {
    const Target& target = GetParam();
    const std::string valid = target.valid();
    const int runs = EnvInt("MORVU_FUZZ_RUNS", 2000);
    const int only = EnvInt("MORVU_FUZZ_SEED", -1);
    const std::string folder = FailureFolder();
    int failures = 0;
    // A seed of 0 or more runs that seed alone, so 17 runs once per target; otherwise seeds go
    // from 1 to `runs`. Five failures end the loop early.
    for (int seed = only >= 0 ? only : 1; seed <= (only >= 0 ? only : runs) && failures < 5; ++seed) {
        // Unsigned arithmetic wraps at 2^32: for "Inventory", of length 9, seed 1 gives 2654435770
        // and seed 2 gives 1013904235.
        Fuzz::Mutator mutator(static_cast<uint32_t>(seed) * 2654435761u + static_cast<uint32_t>(std::strlen(target.name)));
        g_input = mutator.Mutate(valid, target.json);
        g_failurePath = folder + "/" + target.name + "-" + std::to_string(seed) + ".input";
        g_crashNote = std::string("fuzz ") + target.name + " crashed on seed " + std::to_string(seed) + "; input saved as " +
                      g_failurePath + "\n";
        // Must come before the load, since the crash handler can create the file but not its
        // folder.
        std::filesystem::create_directories(folder);

        std::string fault;
        {
            TestSupport::TempDataFolder data;
            // Drops preferences held from the previous input, now that the data folder is a new
            // one.
            Engine::Preferences::Reload();
            if (target.runtime) Engine::Runtime::Init();
            try {
                Engine::LogCapture quiet;
                fault = target.load(g_input, data);
            } catch (const std::exception& e) {
                fault = std::string("threw: ") + e.what();
            } catch (...) {
                fault = "threw something";
            }
            // Outside the try block, so the runtime is shut down after a throw too.
            if (target.runtime) Engine::Runtime::Shutdown();
            Engine::Preferences::Reload();
        }
        if (!fault.empty()) {
            ++failures;
            // Binary mode keeps the mutated bytes as they are.
            std::ofstream(g_failurePath, std::ios::binary) << g_input;
            ADD_FAILURE() << "fuzz " << target.name << " seed " << seed << ": " << fault << "; input saved as " << g_failurePath
                          << " (run again with MORVU_FUZZ_SEED=" << seed << ")";
        }
    }
}

// The generator appends the target's name to the test name, so --gtest_filter can pick one loader,
// for example to replay a seed.
INSTANTIATE_TEST_SUITE_P(Loaders, LoaderFuzzTest, ::testing::ValuesIn(Targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
