/*
 * Answers the program's platform calls without a platform. Each override first writes its name and
 * arguments through Record into one list, which CalledWith and CallCount search, and then returns
 * a member that the test can set. A few actions also change the member their matching query
 * returns, so that a grant is visible afterwards.
 */
#include "support/RecordingPlatformSupport.h"

#include <algorithm>
#include <memory>

namespace TestSupport {

// The reference is taken before the move empties the local pointer. It does not own the recorder,
// so a test may use it only while the installed object lives.
RecordingPlatformSupport& RecordingPlatformSupport::Install() {
    auto recorder = std::make_unique<RecordingPlatformSupport>();
    RecordingPlatformSupport& ref = *recorder;
    Morvu::PlatformSupport::SetPlatform(std::move(recorder));
    return ref;
}

// The whole text has to match, arguments included: "ShowBanner(true)" finds a call with true,
// while "ShowBanner" alone finds nothing.
bool RecordingPlatformSupport::CalledWith(const std::string& call) const { return CallCount(call) > 0; }

int RecordingPlatformSupport::CallCount(const std::string& call) const {
    return static_cast<int>(std::count(m_calls.begin(), m_calls.end(), call));
}

// Joins the arguments with commas and no spaces, so {"shop", "coins"} under PlayRewardVideo
// becomes "PlayRewardVideo(shop,coins)". A call without arguments keeps its empty brackets, as in
// "HideBanner()". Commas inside an argument are not escaped.
void RecordingPlatformSupport::Record(const std::string& name, std::initializer_list<std::string> args) {
    std::string call = name + "(";
    bool first = true;
    for (const auto& a : args) {
        if (!first) call += ",";
        call += a;
        first = false;
    }
    m_calls.push_back(call + ")");
}

// Queries are recorded like actions, so a count over m_calls includes the program's reads.
std::string RecordingPlatformSupport::GetPersistentDataPath() { Record("GetPersistentDataPath"); return m_persistentDataPath; }
bool RecordingPlatformSupport::HasInterstitial(const std::string& p) { Record("HasInterstitial", {p}); return m_hasInterstitial; }
void RecordingPlatformSupport::ShowInterstitial(const std::string& p) { Record("ShowInterstitial", {p}); }
// The answer is fixed at false, since showing an interstitial here opens nothing that would stay
// on screen.
bool RecordingPlatformSupport::IsInterstitalShow() { Record("IsInterstitalShow"); return false; }
bool RecordingPlatformSupport::HasBanner() { Record("HasBanner"); return m_hasBanner; }
void RecordingPlatformSupport::ShowBanner(bool top) { Record("ShowBanner", {top ? "true" : "false"}); }
void RecordingPlatformSupport::HideBanner() { Record("HideBanner"); }
// Later IsAdRemoved calls answer true from here on, unless the test resets the member.
void RecordingPlatformSupport::RemoveAd() { Record("RemoveAd"); m_isAdRemoved = true; }
bool RecordingPlatformSupport::IsAdRemoved() { Record("IsAdRemoved"); return m_isAdRemoved; }
void RecordingPlatformSupport::GiveGoldenAim() { Record("GiveGoldenAim"); m_hasGoldenAim = true; }
bool RecordingPlatformSupport::HasGoldenAim() { Record("HasGoldenAim"); return m_hasGoldenAim; }
bool RecordingPlatformSupport::IsPlayingVideo() { Record("IsPlayingVideo"); return m_isPlayingVideo; }
bool RecordingPlatformSupport::IsVideoReward() { Record("IsVideoReward"); return m_isVideoReward; }
bool RecordingPlatformSupport::HasRewardVideo(const std::string& p) { Record("HasRewardVideo", {p}); return m_hasRewardVideo; }
// Only the request is recorded: m_isPlayingVideo and m_isVideoReward stay as they are, so a test
// plays out the video by setting them itself.
void RecordingPlatformSupport::PlayRewardVideo(const std::string& p, const std::string& s) { Record("PlayRewardVideo", {p, s}); }
void RecordingPlatformSupport::Share() { Record("Share"); }
void RecordingPlatformSupport::Rate() { Record("Rate"); }
void RecordingPlatformSupport::SetLevel(int level) { Record("SetLevel", {std::to_string(level)}); }
bool RecordingPlatformSupport::HasNativeAd() { Record("HasNativeAd"); return m_hasNativeAd; }
void RecordingPlatformSupport::ShowNativeAd(int x, int y, int w, int h) {
    Record("ShowNativeAd", {std::to_string(x), std::to_string(y), std::to_string(w), std::to_string(h)});
}
void RecordingPlatformSupport::HideNativeAd() { Record("HideNativeAd"); }
void RecordingPlatformSupport::SendAdjustEvent(const std::string& e) { Record("SendAdjustEvent", {e}); }
// One flag answers for every pack name; the name shows up only in the recorded text.
bool RecordingPlatformSupport::IsPlayerHasBeginnerPack(const std::string& p) { Record("IsPlayerHasBeginnerPack", {p}); return m_hasBeginnerPack; }
void RecordingPlatformSupport::GiveBeginnerPack(const std::string& p) { Record("GiveBeginnerPack", {p}); m_hasBeginnerPack = true; }
void RecordingPlatformSupport::GA_StartLevel(const std::string& l) { Record("GA_StartLevel", {l}); }
void RecordingPlatformSupport::GA_FinishLevel(const std::string& l) { Record("GA_FinishLevel", {l}); }
void RecordingPlatformSupport::GA_FailLevel(const std::string& l) { Record("GA_FailLevel", {l}); }
void RecordingPlatformSupport::GA_SetPlayerLevel(int level) { Record("GA_SetPlayerLevel", {std::to_string(level)}); }
void RecordingPlatformSupport::SendFeedback(const std::string& s) { Record("SendFeedback", {s}); }
bool RecordingPlatformSupport::IsCharging() { Record("IsCharging"); return m_isCharging; }
void RecordingPlatformSupport::RequestExitGame() { Record("RequestExitGame"); }
// The same value is returned whatever the key, so a test that needs different answers changes the
// member between the calls.
std::string RecordingPlatformSupport::GetOnlineParam(const std::string& k) { Record("GetOnlineParam", {k}); return m_onlineParam; }
std::string RecordingPlatformSupport::GetDeviceCountryCode() { Record("GetDeviceCountryCode"); return m_countryCode; }
float RecordingPlatformSupport::GetBannerHeight() { Record("GetBannerHeight"); return m_bannerHeight; }

}  // namespace TestSupport
