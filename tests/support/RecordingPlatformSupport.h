/*
 * Holds the state a test shares with the program under test: the list of calls it reads and the
 * answers it sets. The members are public, so a test can change an answer at any point and the
 * next query returns it. Everything starts with the defaults below, and a new Install starts again
 * from them with an empty list.
 */
#pragma once
// A host-services implementation for tests: records every call and answers with settable values.
#include <string>
#include <vector>

#include "core/PlatformSupport.h"

namespace TestSupport {

class RecordingPlatformSupport : public Morvu::PlatformSupport::IPlatformSupport {
public:
    /// Installs a new recorder as the facade's implementation and returns it.
    static RecordingPlatformSupport& Install();

    /// Every call, as "Name(arg1,arg2)".
    std::vector<std::string> m_calls;
    // True when the exact text was recorded at least once; the position in the list plays no part.
    // For the order of calls, a test reads m_calls directly.
    bool CalledWith(const std::string& call) const;
    int CallCount(const std::string& call) const;

    // Answers.
    std::string m_persistentDataPath;
    // By default ads are on offer: interstitial, banner and reward video are available, and a
    // video counts as rewarded. A test of the path without ads has to switch these off.
    bool m_hasInterstitial = true;
    bool m_hasBanner = true;
    // RemoveAd, GiveGoldenAim and GiveBeginnerPack set their flags to true, and no override sets
    // them back.
    bool m_isAdRemoved = false;
    bool m_hasGoldenAim = false;
    bool m_isPlayingVideo = false;
    bool m_isVideoReward = true;
    bool m_hasRewardVideo = true;
    bool m_hasNativeAd = false;
    bool m_hasBeginnerPack = false;
    bool m_isCharging = true;
    // Empty until a test sets it, as is the data path above.
    std::string m_onlineParam;
    std::string m_countryCode = "us";
    float m_bannerHeight = 50.0f;

    std::string GetPersistentDataPath() override;
    bool HasInterstitial(const std::string& pageName) override;
    void ShowInterstitial(const std::string& pageName) override;
    bool IsInterstitalShow() override;
    bool HasBanner() override;
    void ShowBanner(bool top) override;
    void HideBanner() override;
    void RemoveAd() override;
    bool IsAdRemoved() override;
    void GiveGoldenAim() override;
    bool HasGoldenAim() override;
    bool IsPlayingVideo() override;
    bool IsVideoReward() override;
    bool HasRewardVideo(const std::string& pageName) override;
    void PlayRewardVideo(const std::string& pageName, const std::string& source) override;
    void Share() override;
    void Rate() override;
    void SetLevel(int level) override;
    bool HasNativeAd() override;
    void ShowNativeAd(int x, int y, int width, int height) override;
    void HideNativeAd() override;
    void SendAdjustEvent(const std::string& eventName) override;
    bool IsPlayerHasBeginnerPack(const std::string& packName) override;
    void GiveBeginnerPack(const std::string& packName) override;
    void GA_StartLevel(const std::string& levelName) override;
    void GA_FinishLevel(const std::string& levelName) override;
    void GA_FailLevel(const std::string& levelName) override;
    void GA_SetPlayerLevel(int level) override;
    void SendFeedback(const std::string& subject) override;
    bool IsCharging() override;
    void RequestExitGame() override;
    std::string GetOnlineParam(const std::string& key) override;
    std::string GetDeviceCountryCode() override;
    float GetBannerHeight() override;

private:
    // The default empty list lets overrides without parameters pass just their name.
    void Record(const std::string& name, std::initializer_list<std::string> args = {});
};

}  // namespace TestSupport
