/*
 * Gives each test a private folder under the system's temporary directory and points the engine's
 * global paths at it before the runtime starts. SetUp and TearDown are a pair: global state
 * changed for a test is put back so that the next one in the process is unaffected. A derived
 * fixture that overrides SetUp must call this one first, since the file helpers rely on the paths
 * it sets.
 */
#pragma once
// A fresh runtime over a fresh temporary data folder; Restart() simulates a new process on the same folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/kernel/Application.h"
#include "engine/kernel/Runtime.h"
#include "engine/platform/Preferences.h"

namespace Morvu::Testing {

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name
        // separates the tests within one. A parameterised test has a slash in its name, which
        // makes its root a nested folder.
        m_root = std::filesystem::temp_directory_path() /
                 ("morvu-data-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_root);
        m_dataPath = (m_root / "data").string();
        std::filesystem::create_directories(m_dataPath);
        // Remembered because UseResources may redirect the streaming folder; TearDown puts this
        // value back.
        m_previousStreaming = Engine::Paths::streamingAssetsPath();
        Engine::Paths::SetPersistentDataPath(m_dataPath);
        Engine::Application::setPlatform(Engine::PlatformProfile::Desktop);
        Engine::Preferences::Reload();
        Engine::Log::SetEcho(false);
        Engine::Runtime::Init();
    }

    void TearDown() override {
        Engine::Runtime::Shutdown();
        Engine::Preferences::Reload();
        Engine::Paths::SetStreamingAssetsPath(m_previousStreaming);
        Engine::Application::setPlatform(Engine::PlatformProfile::Desktop);
        Engine::Log::SetEcho(true);
        std::filesystem::remove_all(m_root);
    }

    /// Ends the runtime and starts a new one on the same data folder, dropping everything held in memory.
    void Restart() {
        // Files below m_root are left alone, so what was saved survives and what was only in
        // memory does not. Pointers to objects of the old runtime must not be used afterwards.
        Engine::Runtime::Shutdown();
        Engine::Preferences::Reload();
        Engine::Runtime::Init();
    }

    /// Points the streaming folder at a folder of the test's own, holding the given resources.
    void UseResources(std::initializer_list<std::pair<std::string, std::string>> resources) {
        // The folder holds just the listed resources, and the redirection lasts until TearDown.
        // Call this before the code under test first loads a resource.
        const auto streaming = m_root / "streaming";
        std::filesystem::create_directories(streaming / "Resources");
        for (const auto& [name, text] : resources) WriteFile((streaming / "Resources" / (name + ".json")).string(), text);
        Engine::Paths::SetStreamingAssetsPath(streaming.string());
    }

    std::string DataFile(const std::string& name) const { return (std::filesystem::path(m_dataPath) / name).string(); }

    static void WriteFile(const std::string& path, const std::string& text) {
        // Missing parent folders are created and an existing file is replaced. The stream is a
        // temporary, so the text is flushed and closed when the statement ends.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string ReadFile(const std::string& path) {
        // A file that cannot be opened gives an empty string, so a comparison with expected text
        // fails instead of throwing. Binary mode keeps the bytes exact.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    std::filesystem::path m_root;
    std::string m_dataPath;
    std::string m_previousStreaming;
};

}  // namespace Morvu::Testing
