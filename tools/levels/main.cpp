// The level tool: checks per-level JSON sources and packs them into the level archive.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "board/BubbleLevelDefAsset.h"
#include "board/BubbleLevelPacker.h"
#include "engine/core/Log.h"

namespace {
using Morvu::BubbleGameNS::BubbleLevelPacker;

void PrintUsage() {
    std::puts(
        "Usage: levels validate FILE...\n"
        "       levels pack [--date TEXT] SOURCE_DIR ARCHIVE\n"
        "  validate  checks each level file and names the file and the reason for every fault\n"
        "  pack      checks every level under SOURCE_DIR (see its archive.json) and writes the archive\n"
        "Exit status: 0 when everything is valid, 1 when a level is not, 2 for a bad command line.");
}

// Returns the bad-command-line status itself, so a caller can end with `return Usage(...)`. The
// message goes to stderr, the usage text to stdout.
int Usage(const std::string& message) {
    std::fprintf(stderr, "levels: %s\n", message.c_str());
    PrintUsage();
    return 2;
}

// Formats through a local `tm`, since gmtime_r fills the caller's struct. The text takes 19
// characters plus the terminator, well inside the 32-byte buffer.
std::string UtcNow() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// Keeps going after a faulty file, so one run reports them all. Three reasons for one file print
// three lines but raise `invalid` by one.
int Validate(const std::vector<std::string>& files) {
    int invalid = 0;
    for (const std::string& file : files) {
        std::vector<std::string> reasons = BubbleLevelPacker::ValidateFile(file);
        for (const std::string& reason : reasons) std::printf("%s: %s\n", file.c_str(), reason.c_str());
        if (!reasons.empty()) ++invalid;
    }
    std::printf("%zu level file(s) checked, %d invalid\n", files.size(), invalid);
    return invalid == 0 ? 0 : 1;
}

// Options and paths may come in any order, and a repeated `--date` keeps the last text. Any other
// argument counts as a path, so a mistyped option makes three paths and ends in the usage error.
int Pack(const std::vector<std::string>& args) {
    std::string date = UtcNow();
    std::vector<std::string> paths;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--date") {
            if (i + 1 >= args.size()) return Usage("--date needs a text");
            // Stepping `i` here consumes the text; otherwise the next pass would take it for a
            // path.
            date = args[++i];
        } else {
            paths.push_back(args[i]);
        }
    }
    if (paths.size() != 2) return Usage("pack needs a source folder and an archive path");
    std::vector<BubbleLevelPacker::Problem> problems;
    if (!BubbleLevelPacker::Pack(paths[0], paths[1], date, problems)) {
        for (const auto& p : problems) std::fprintf(stderr, "%s: %s\n", p.file.c_str(), p.reason.c_str());
        std::fprintf(stderr, "levels: nothing written to %s\n", paths[1].c_str());
        return 1;
    }
    std::printf("levels: packed %s into %s\n", paths[0].c_str(), paths[1].c_str());
    return 0;
}

// Takes the arguments by value because it removes the command word and hands on only what follows
// it.
int Run(std::vector<std::string> args) {
    if (args.empty()) return Usage("no command");
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "--help" || command == "-h" || command == "help") {
        PrintUsage();
        return 0;
    }
    if (command == "validate") {
        if (args.empty()) return Usage("validate needs at least one file");
        return Validate(args);
    }
    if (command == "pack") return Pack(args);
    return Usage("unknown command '" + command + "'");
}
}  // namespace

int main(int argc, char** argv) {
    Morvu::BubbleGameNS::BubbleLevelDefAsset::Register();
    Engine::Log::SetEcho(false);
    // Whatever a source file holds, the tool names the fault and exits 1; it never aborts.
    try {
        // Any std::exception thrown while a command runs lands in the handler below and becomes
        // exit status 1.
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "levels: %s\n", e.what());
        return 1;
    }
}
