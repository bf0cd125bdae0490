/*
 * Lets the game run through its host calls with no host behind them: requests do nothing or set a
 * flag, and queries return at once. Three flags are the whole state and last as long as the
 * object. A derived class overrides the calls it can really serve and inherits the rest.
 */
#pragma once
// The host services of a build without the Android host: fixed answers, ads always ready, nothing shown.
#include "core/PlatformSupport.h"

namespace Morvu {

class EditorPlatformSupport : public PlatformSupport::IPlatformSupport {
public:
    /// Banner height in density-independent pixels.
    static constexpr float kBannerHeightDp = 50.0f;

    std::string GetPersistentDataPath() override;
    // Reported as ready although showing it does nothing; IsInterstitalShow stays false, so a
    // caller waiting for it to close goes on at once.
    bool HasInterstitial(const std::string&) override { return true; }
    void ShowInterstitial(const std::string&) override {}
    bool IsInterstitalShow() override { return false; }
    bool HasBanner() override { return false; }
    void ShowBanner(bool) override {}
    void HideBanner() override {}
    // Held in memory only; a subclass that must remember it between runs has to store it itself.
    void RemoveAd() override { m_adIsRemoved = true; }
    bool IsAdRemoved() override { return m_adIsRemoved; }
    void GiveGoldenAim() override { m_hasGoldenAim = true; }
    bool HasGoldenAim() override { return m_hasGoldenAim; }
    bool IsPlayingVideo() override { return false; }
    // Together with IsPlayingVideo being false, a flow that requests a video and polls for its end
    // finds it already over and rewarded.
    bool IsVideoReward() override { return true; }
    bool HasRewardVideo(const std::string&) override { return true; }
    void PlayRewardVideo(const std::string&, const std::string&) override {}
    void Share() override {}
    void Rate() override {}
    void SetLevel(int) override {}
    bool HasNativeAd() override { return false; }
    void ShowNativeAd(int, int, int, int) override {}
    void HideNativeAd() override {}
    void SendAdjustEvent(const std::string&) override {}
    // The argument is ignored: one flag answers for whichever string is passed here or to
    // GiveBeginnerPack.
    bool IsPlayerHasBeginnerPack(const std::string&) override { return m_hasBeginnerPack; }
    void GiveBeginnerPack(const std::string&) override { m_hasBeginnerPack = true; }
    void GA_StartLevel(const std::string&) override {}
    void GA_FinishLevel(const std::string&) override {}
    void GA_FailLevel(const std::string&) override {}
    void GA_SetPlayerLevel(int) override {}
    void SendFeedback(const std::string&) override {}
    bool IsCharging() override { return true; }
    void RequestExitGame() override {}
    std::string GetOnlineParam(const std::string& key) override;
    std::string GetDeviceCountryCode() override { return "us"; }
    /// The banner height in screen pixels for the display's density.
    float GetBannerHeight() override;

    bool IsRemoveAdProductAvailable() { return true; }

    bool m_adIsRemoved = false;
    bool m_hasGoldenAim = false;
    bool m_hasBeginnerPack = false;
};

}  // namespace Morvu
