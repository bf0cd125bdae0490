/*
 * Checks how the platform facade picks an implementation and what the desktop and Android ones
 * answer. With no host attached the facade resolves to the editor implementation; with a fake host
 * class it resolves to the Android one, whose native calls are recorded as text and compared in
 * order. The chosen platform, the host class, the dpi and the application profile are global
 * state, so the fixture resets them after each test. The folder tests check the data and config
 * paths built on the same state.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/AndroidHostSupport.h"
#include "core/AndroidPlatformSupport.h"
#include "core/DeviceStorageUtil.h"
#include "core/DesktopPlatformSupport.h"
#include "core/EditorPlatformSupport.h"
#include "core/PlatformSupport.h"
#include "engine/core/Paths.h"
#include "engine/kernel/Application.h"
#include "engine/platform/DisplayMetrics.h"
#include "support/RecordingPlatformSupport.h"
#include "support/TempFolder.h"

namespace {
using Morvu::AndroidHostSupport;
using Morvu::AndroidPlatformSupport;
using Morvu::DesktopPlatformSupport;
using Morvu::EditorPlatformSupport;
using Morvu::PlatformSupport;

/// A stand-in for the host's support object: records each native call with its arguments.
class FakeNativeObject : public AndroidHostSupport::NativeObject {
public:
    // Writes the call as source-like text and then returns a canned answer chosen by method name.
    // Strings get quotes, so the text "1" is recorded differently from the number 1.
    AndroidHostSupport::NativeValue Call(std::string_view method, const std::vector<AndroidHostSupport::NativeValue>& args) override {
        std::string call(method);
        call += "(";
        for (size_t i = 0; i < args.size(); ++i) {
            if (i) call += ",";
            // The alternatives need separate branches because std::to_string accepts neither
            // strings nor monostate, and a bool would come out as 0 or 1 instead of a word.
            std::visit([&call](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) call += "\"" + v + "\"";
                else if constexpr (std::is_same_v<T, bool>) call += v ? "true" : "false";
                else if constexpr (std::is_same_v<T, std::monostate>) call += "none";
                else call += std::to_string(v);
            }, args[i]);
        }
        calls.push_back(call + ")");
        if (method == "getPersistentDataPath") return std::string("/host/files");
        if (method == "hasVideo" || method == "isGooglePlayServicesAvailable") return true;
        if (method == "getBannerHeight") return 120.0f;
        if (method == "getOnlineParam") return std::string("1");
        // Methods without a canned answer, such as showBanner, are still recorded above.
        return {};
    }
    std::vector<std::string> calls;
};

// Hands out its own member object, so the returned pointer is valid only while this class lives.
// The counter shows how often the instance is looked up.
class FakeNativeClass : public AndroidHostSupport::NativeClass {
public:
    AndroidHostSupport::NativeObject* GetInstance() override {
        ++getInstanceCalls;
        return &object;
    }
    FakeNativeObject object;
    int getInstanceCalls = 0;
};

class PlatformSupportTest : public ::testing::Test {
protected:
    // Without this reset a later test would inherit the facade's implementation, the host, the dpi
    // or the profile of an earlier one. Clearing the platform lets the next test's facade be
    // chosen again, with or without a host.
    void TearDown() override {
        PlatformSupport::SetPlatform(nullptr);
        AndroidHostSupport::SetHostClass(nullptr);
        Engine::DisplayMetrics::SetDpi(0);
        Engine::Application::setPlatform(Engine::PlatformProfile::Desktop);
    }
    // Tests that expect the Android implementation call this before they touch the facade. The
    // returned pointer shares ownership, so the recorded calls stay readable.
    std::shared_ptr<FakeNativeClass> AttachHost() {
        auto host = std::make_shared<FakeNativeClass>();
        AndroidHostSupport::SetHostClass(host);
        return host;
    }
};

TEST_F(PlatformSupportTest, WithoutAHostTheFacadeUsesTheDesktopAnswers) {
    PlatformSupport& first = PlatformSupport::Instance();
    EXPECT_EQ(&first, &PlatformSupport::Instance());
    EXPECT_NE(PlatformSupport::CastToPlatform<EditorPlatformSupport>(), nullptr);
    // The editor implementation also counts as a desktop one, so both casts succeed on the same
    // object.
    EXPECT_NE(PlatformSupport::CastToPlatform<DesktopPlatformSupport>(), nullptr);
    EXPECT_EQ(PlatformSupport::CastToPlatform<AndroidPlatformSupport>(), nullptr);
    EXPECT_TRUE(first.HasRewardVideo());
    EXPECT_FALSE(first.IsVideoReward()) << "the desktop ad network has played no video yet";
    EXPECT_FALSE(first.IsPlayingVideo());
    EXPECT_FALSE(first.HasBanner());
    EXPECT_TRUE(first.HasInterstitial());
    EXPECT_EQ(first.GetDeviceCountryCode(), "us");
    EXPECT_EQ(first.GetPersistentDataPath(), Engine::Paths::persistentDataPath());
}

TEST_F(PlatformSupportTest, DesktopOnlineParametersAndBannerHeight) {
    EditorPlatformSupport editor;
    // A parameter the desktop has no value for answers with empty text.
    EXPECT_EQ(editor.GetOnlineParam("no_ads"), "");
    EXPECT_EQ(editor.GetOnlineParam("countryrevive"), "cn,us");
    EXPECT_EQ(editor.GetOnlineParam("mainpageui"), "1");
    // The banner height is checked at a fixed density, since it must not depend on the machine
    // that runs the test.
    Engine::DisplayMetrics::SetDpi(320);
    EXPECT_FLOAT_EQ(editor.GetBannerHeight(), 100.0f);
}

TEST_F(PlatformSupportTest, DesktopRemembersAdRemovalGoldenAimAndBeginnerPack) {
    EditorPlatformSupport editor;
    // Shows that the flag starts off, so the later true comes from RemoveAd.
    EXPECT_FALSE(editor.IsAdRemoved());
    editor.RemoveAd();
    editor.GiveGoldenAim();
    editor.GiveBeginnerPack("starter");
    EXPECT_TRUE(editor.IsAdRemoved());
    EXPECT_TRUE(editor.HasGoldenAim());
    EXPECT_TRUE(editor.IsPlayerHasBeginnerPack("starter"));
}

TEST_F(PlatformSupportTest, WithAHostTheFacadeForwardsToTheAndroidImplementation) {
    auto host = AttachHost();
    EXPECT_NE(PlatformSupport::CastToPlatform<AndroidPlatformSupport>(), nullptr);
    EXPECT_EQ(PlatformSupport::CastToPlatform<EditorPlatformSupport>(), nullptr);
    PlatformSupport& facade = PlatformSupport::Instance();
    EXPECT_FALSE(facade.IsInterstitalShow());
    // The interstitial query is answered without a native call, so the list compared below starts
    // with showBanner.
    EXPECT_TRUE(host->object.calls.empty());
    facade.ShowBanner(false);
    facade.ShowBanner();
    facade.PlayRewardVideo();
    facade.SetLevel(12);
    facade.ShowNativeAd(1, 2, 3, 4);
    EXPECT_TRUE(facade.HasRewardVideo("revive"));
    EXPECT_FLOAT_EQ(facade.GetBannerHeight(), 120.0f);
    EXPECT_TRUE(PlatformSupport::CastToPlatform<AndroidPlatformSupport>()->IsGooglePlayServicesAvailable());
    // The booleans reach the host as the numbers 0 and 1, and omitted arguments arrive filled in:
    // ShowBanner() sends 1 and PlayRewardVideo() sends "main" and an empty text.
    EXPECT_EQ(host->object.calls,
              (std::vector<std::string>{"showBanner(0)", "showBanner(1)", "showRewardVideo(\"main\",\"\")", "setLevel(12)",
                                        "showNativeAd(1,2,3,4)", "hasVideo(\"revive\")", "getBannerHeight()",
                                        "isGooglePlayServicesAvailable()"}));
    // Eight native calls share one lookup, so the instance is kept after it is first fetched.
    EXPECT_EQ(host->getInstanceCalls, 1);
}

TEST_F(PlatformSupportTest, TheDataFolderComesFromTheHostWhenThereIsOne) {
    // Asked once before and once after attaching, which shows that the engine's path is not
    // remembered once a host appears.
    EXPECT_EQ(AndroidHostSupport::GetPersistentDataPath(), Engine::Paths::persistentDataPath());
    AttachHost();
    EXPECT_EQ(AndroidHostSupport::GetPersistentDataPath(), "/host/files");
    EXPECT_EQ(Morvu::DeviceStorageUtil::GetPersistentDataPath(), "/host/files");
}

TEST_F(PlatformSupportTest, ThePublicDataDirectoryIsTheConfigFolderBesideTheDataFolder) {
    TestSupport::TempDataFolder data;
    auto parent = std::filesystem::path(data.path()).parent_path();
    // For a data folder /tmp/x/Data the result is /tmp/x/Config; under the editor profile it
    // becomes /tmp/x/Out_PC/Config.
    EXPECT_EQ(Morvu::DeviceStorageUtil::GetPublicDataDirectory(), (parent / "Config").string());
    Engine::Application::setPlatform(Engine::PlatformProfile::Editor);
    EXPECT_EQ(Morvu::DeviceStorageUtil::GetPublicDataDirectory(), (parent / "Out_PC" / "Config").string());
}

TEST_F(PlatformSupportTest, ARecordingImplementationSeesEveryCallWithTheDefaults) {
    // The recorder takes the facade's place and notes calls at the facade's level, so the names
    // are those of PlatformSupport methods and not of native ones. TearDown takes it out again.
    auto& recorder = TestSupport::RecordingPlatformSupport::Install();
    PlatformSupport::Instance().ShowInterstitial();
    PlatformSupport::Instance().PlayRewardVideo("shop", "coins");
    EXPECT_EQ(recorder.m_calls, (std::vector<std::string>{"ShowInterstitial(main)", "PlayRewardVideo(shop,coins)"}));
}

}  // namespace
