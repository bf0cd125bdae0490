/*
 * Covers three kinds of loading: the game configuration from a resource, the file configuration
 * from config.json, and the custom background picture. A test puts its input in place first, by
 * replacing the resource or writing into the public data directory, and then asks for the result.
 * Resource tests read through the shared DefaultInstance, while most file tests build a local
 * GameDataConfig and call LoadFileConfig on it. A captured log shows whether config.json was
 * skipped, read or rejected.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "core/DeviceStorageUtil.h"
#include "data/GameDataConfig.h"
#include "data/WindowsCustomBackground.h"
#include "DataTestFixture.h"
#include "engine/platform/LateLibraries.h"

namespace Morvu {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::PlatformProfile;

class GameDataConfigTest : public Testing::DataTest {
protected:
    // Uses the same directory that LoadFileConfig and FindBackgroundFile search, so a file written
    // here is found without handing over a path.
    std::string ConfigFolderFile(const std::string& name) const {
        return Engine::Paths::Combine(DeviceStorageUtil::GetPublicDataDirectory(), name);
    }
    // The pixels are left blank because the tests look at the size alone. A failing ASSERT leaves
    // only this helper, so the calling test carries on.
    void WritePng(const std::string& path, int width, int height) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_EQ(Engine::LateLibraries::SavePng(surface, path.c_str()), 0);
        SDL_FreeSurface(surface);
    }
};

// No resource is replaced here, so the values come from the configuration that ships with the
// game.
TEST_F(GameDataConfigTest, ShippedConfigurationTurnsTheCoinSystemOnAndHasTheLinks) {
    GameConfig* config = GameDataConfig::DefaultInstance()->GetConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->enableCoinSystem);
    EXPECT_FALSE(config->privacyLink.empty());
    EXPECT_FALSE(config->termOfServiceUrl.empty());
    ASSERT_TRUE(config->fileConfig);
    // GetConfig hands out the loader's own file configuration, so a caller reaches both kinds of
    // settings through one object.
    EXPECT_EQ(config->fileConfig, GameDataConfig::DefaultInstance()->m_fileConfig);
}

TEST_F(GameDataConfigTest, ReadsEveryMemberAndMissingOnesStayZero) {
    // The adjacent literals join into one JSON text. It leaves out enableCoinSystem and
    // termOfServiceUrl on purpose, to show that absent members become false and empty without
    // failing the read.
    UseResources({{"Game Data Config",
                   R"({"version":3,"bubbleGame":{"bubbleExplainList":[{"levelIndex":12,"iconName":"Bomb"}]},)"
                   R"("privacyLink":"https://p","coinsData":{"spinWheel":40}})"}});
    GameConfig* config = GameDataConfig::DefaultInstance()->GetConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->version, 3);
    ASSERT_EQ(config->bubbleGame.bubbleExplainList.size(), 1u);
    EXPECT_EQ(config->bubbleGame.bubbleExplainList[0].levelIndex, 12);
    EXPECT_EQ(config->bubbleGame.bubbleExplainList[0].iconName, "Bomb");
    EXPECT_EQ(config->privacyLink, "https://p");
    EXPECT_EQ(config->coinsData.spinWheel, 40);
    EXPECT_FALSE(config->enableCoinSystem) << "a configuration without the switch turns the coin economy off";
    EXPECT_TRUE(config->termOfServiceUrl.empty());
}

TEST_F(GameDataConfigTest, UnparsableConfigurationGivesNull) {
    // The text breaks off inside the word true, and the result must be null, not a partly filled
    // configuration.
    UseResources({{"Game Data Config", R"({"enableCoinSystem":tru)"}});
    LogCapture log;
    EXPECT_EQ(GameDataConfig::DefaultInstance()->GetConfig(), nullptr);
    EXPECT_TRUE(log.ContainsFragment("Cannot read the game configuration: "));
}

TEST_F(GameDataConfigTest, PhoneNeverReadsTheFileConfiguration) {
    // The file exists and differs from the defaults, false against true and 1.0 against 0.1, so
    // reading it by mistake would show in the values as well as in the log.
    WriteFile(ConfigFolderFile("config.json"), R"({"autoResolution":false,"renderScale":1.0})");
    Engine::Application::setPlatform(PlatformProfile::Android);
    LogCapture log;
    GameDataConfig config;
    config.LoadFileConfig();
    EXPECT_FALSE(log.ContainsFragment("LoadFileConfig:"));
    EXPECT_TRUE(config.m_fileConfig->autoResolution);
    EXPECT_FALSE(config.m_fileConfig->useRenderScale);
    EXPECT_EQ(config.m_fileConfig->renderScale, 0.1f);
    EXPECT_TRUE(config.m_fileConfig->rowToHeightList.empty());
}

TEST_F(GameDataConfigTest, DesktopReadsTheFileConfiguration) {
    WriteFile(ConfigFolderFile("config.json"),
              R"({"autoResolution":false,"windowWidth":720,"windowHeight":1280,"renderScale":1.25,)"
              R"("useRenderScale":true,"rowToHeightList":[{"row":11,"height":9}],"winDelay":1.5})");
    LogCapture log;
    GameDataConfig config;
    config.LoadFileConfig();
    EXPECT_TRUE(log.Contains("LoadFileConfig:" + ConfigFolderFile("config.json")));
    const GameFileConfig& file = *config.m_fileConfig;
    EXPECT_FALSE(file.autoResolution);
    EXPECT_EQ(file.windowWidth, 720);
    EXPECT_EQ(file.windowHeight, 1280);
    // 1.25 and 1.5 have exact float forms, so plain equality works for renderScale and winDelay.
    EXPECT_EQ(file.renderScale, 1.25f);
    EXPECT_TRUE(file.useRenderScale);
    ASSERT_EQ(file.rowToHeightList.size(), 1u);
    EXPECT_EQ(file.rowToHeightList[0].row, 11);
    EXPECT_EQ(file.rowToHeightList[0].height, 9);
    EXPECT_EQ(file.winDelay, 1.5f);
}

struct RenderScaleCase {
    std::string text;
    float expected;
};

class RenderScaleTest : public GameDataConfigTest, public ::testing::WithParamInterface<RenderScaleCase> {};

TEST_P(RenderScaleTest, IsClampedToItsRange) {
    WriteFile(ConfigFolderFile("config.json"), GetParam().text);
    GameDataConfig config;
    config.LoadFileConfig();
    EXPECT_EQ(config.m_fileConfig->renderScale, GetParam().expected);
}

// The range is 0.1 to 2.0: 5 comes down to 2.0, 0 goes up to 0.1 and 0.7 passes unchanged. The
// last text is cut off after the colon, so it cannot be parsed and leaves the default, which is
// also 0.1.
INSTANTIATE_TEST_SUITE_P(Values, RenderScaleTest,
                         ::testing::Values(RenderScaleCase{R"({"renderScale":5})", 2.0f},
                                           RenderScaleCase{R"({"renderScale":0})", 0.1f},
                                           RenderScaleCase{R"({"renderScale":0.7})", 0.7f},
                                           RenderScaleCase{R"({"renderScale":)", 0.1f}));

TEST_F(GameDataConfigTest, UnparsableFileConfigurationIsLoggedAndDefaulted) {
    // This is valid JSON with a string where a bool belongs. Comparing the whole error list also
    // proves that nothing else was logged as an error.
    WriteFile(ConfigFolderFile("config.json"), R"({"autoResolution":"yes"})");
    LogCapture log;
    GameDataConfig config;
    config.LoadFileConfig();
    EXPECT_TRUE(config.m_fileConfig->autoResolution);
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{"Cannot read " + ConfigFolderFile("config.json") +
                                        ": autoResolution: expected a bool"}));
}

TEST_F(GameDataConfigTest, CustomBackgroundPicksThePicture) {
    // A decoy with the right start of the name but no picture extension.
    WriteFile(ConfigFolderFile("customBackground.txt"), "not a picture");
    // The search must accept a suffix after the base name and an upper-case extension. The sides
    // differ, so swapping width and height would break the rect check.
    WritePng(ConfigFolderFile("customBackground_2.JPG"), 4, 2);
    auto found = WindowsCustomBackground::FindBackgroundFile();
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, ConfigFolderFile("customBackground_2.JPG"));

    WindowsCustomBackground::LoadBackground();
    // No frame has run since the call, so the loading is finished by the time LoadBackground
    // returns.
    EXPECT_FALSE(WindowsCustomBackground::isLoading);
    ASSERT_TRUE(WindowsCustomBackground::backgroundSprite);
    EXPECT_EQ(WindowsCustomBackground::backgroundSprite->rect, Engine::Rect(0, 0, 4, 2));
    EXPECT_EQ(WindowsCustomBackground::backgroundSprite->pivot, Engine::Vector2(0.5f, 0.5f));
}

TEST_F(GameDataConfigTest, NoBackgroundWithoutAPicture) {
    WriteFile(ConfigFolderFile("customBackground.txt"), "not a picture");
    // The two files fail for opposite reasons: the first has the right name and the wrong
    // extension, this one the reverse.
    WriteFile(ConfigFolderFile("background.png"), "wrong name");
    EXPECT_FALSE(WindowsCustomBackground::FindBackgroundFile());
    WindowsCustomBackground::LoadBackground();
    EXPECT_FALSE(WindowsCustomBackground::backgroundSprite);
}

}  // namespace
}  // namespace Morvu
