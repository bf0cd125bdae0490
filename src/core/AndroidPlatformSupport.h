/*
 * Implements the platform services by mapping each operation to a host method name through one
 * table. The service methods that reach the host pack their parameters into a list of native
 * values and pass it with an operation to Call(), Flag() or Text(), which look up the name and go
 * through AndroidHostSupport. Without a host nothing is called and the answers are false, empty or
 * 0. The operation list and the table must keep the same order, which the assertion at the end
 * checks at compile time.
 */
#pragma once
// The host services inside the Android host: every operation is one native call by name.
#include <array>
#include <string_view>
#include <vector>

#include "core/AndroidHostSupport.h"
#include "core/PlatformSupport.h"

namespace Morvu {

// Keeps no state of its own: the host object is looked up on each call, so the host may be
// announced after this object is built.
class AndroidPlatformSupport : public PlatformSupport::IPlatformSupport {
public:
    /// The native methods of the host's support object that the game calls.
    enum class NativeOp {
        // The values double as indexes into kNativeMethods, so a new operation goes in before
        // Count, with its row at the same position in the table.
        GetPersistentDataPath, HasInterstitial, ShowInterstitial, HasBanner, ShowBanner, HideBanner, RemoveAd,
        IsAdRemoved, GiveGoldenAim, HasGoldenAim, IsPlayingVideo, IsVideoReward, HasRewardVideo, PlayRewardVideo,
        Share, Rate, SetLevel, HasNativeAd, ShowNativeAd, HideNativeAd, SendAdjustEvent, IsPlayerHasBeginnerPack,
        GiveBeginnerPack, GA_StartLevel, GA_FinishLevel, GA_FailLevel, GA_SetPlayerLevel, SendFeedback, IsCharging,
        RequestExitGame, GetOnlineParam, GetDeviceCountryCode, GetBannerHeight, IsGooglePlayServicesAvailable,
        // Not an operation: as the last value it equals the number of operations before it, 34,
        // and sizes the table.
        Count
    };
    /// One native method: its name, parameter types and result type as the host declares them.
    struct NativeMethod {
        // Repeats the row's own index, so that the assertion below can catch a row out of place.
        NativeOp op;
        // The text the host is asked for. It can differ from the enum name: HasRewardVideo calls
        // "hasVideo" and Rate calls "showRate".
        std::string_view name;
        // Comma-separated types in call order, empty for none. Call() does not compare them with
        // the arguments, so each wrapper has to pass matching ones.
        std::string_view parameters;
        // Tells which helper fits the wrapper: Flag() for "boolean", Text() for "String", plain
        // Call() for "void".
        std::string_view result;
    };
    // Count fixes the size, so a surplus row does not compile, while a missing one leaves a zeroed
    // entry at the end for the assertion to find.
    static constexpr std::array<NativeMethod, static_cast<size_t>(NativeOp::Count)> kNativeMethods{{
        {NativeOp::GetPersistentDataPath, "getPersistentDataPath", "", "String"},
        {NativeOp::HasInterstitial, "hasInterstitial", "String", "boolean"},
        {NativeOp::ShowInterstitial, "showInterstitial", "String", "void"},
        {NativeOp::HasBanner, "hasBanner", "", "boolean"},
        {NativeOp::ShowBanner, "showBanner", "int", "void"},
        {NativeOp::HideBanner, "hideBanner", "", "void"},
        {NativeOp::RemoveAd, "removeAD", "", "void"},
        {NativeOp::IsAdRemoved, "isADRemoved", "", "boolean"},
        {NativeOp::GiveGoldenAim, "giveGoldenAim", "", "void"},
        {NativeOp::HasGoldenAim, "hasGoldenAim", "", "boolean"},
        {NativeOp::IsPlayingVideo, "isPlayingVideo", "", "boolean"},
        {NativeOp::IsVideoReward, "isVideoRewarded", "", "boolean"},
        {NativeOp::HasRewardVideo, "hasVideo", "String", "boolean"},
        {NativeOp::PlayRewardVideo, "showRewardVideo", "String,String", "void"},
        {NativeOp::Share, "share", "", "void"},
        {NativeOp::Rate, "showRate", "", "void"},
        {NativeOp::SetLevel, "setLevel", "int", "void"},
        {NativeOp::HasNativeAd, "hasNativeAd", "", "boolean"},
        {NativeOp::ShowNativeAd, "showNativeAd", "int,int,int,int", "void"},
        {NativeOp::HideNativeAd, "hideNativeAd", "", "void"},
        {NativeOp::SendAdjustEvent, "sendAdjustEvent", "String", "void"},
        {NativeOp::IsPlayerHasBeginnerPack, "isPlayerHasBeginnerPack", "String", "boolean"},
        {NativeOp::GiveBeginnerPack, "giveBeginnerPack", "String", "void"},
        {NativeOp::GA_StartLevel, "ga_startLevel", "String", "void"},
        {NativeOp::GA_FinishLevel, "ga_finishLevel", "String", "void"},
        {NativeOp::GA_FailLevel, "ga_failLevel", "String", "void"},
        {NativeOp::GA_SetPlayerLevel, "ga_setPlayerLevel", "int", "void"},
        {NativeOp::SendFeedback, "sendFeedback", "String", "void"},
        {NativeOp::IsCharging, "isCharging", "", "boolean"},
        {NativeOp::RequestExitGame, "requestExitGame", "", "void"},
        {NativeOp::GetOnlineParam, "getOnlineParam", "String", "String"},
        {NativeOp::GetDeviceCountryCode, "getDeviceCountryCode", "", "String"},
        {NativeOp::GetBannerHeight, "getBannerHeight", "", "float"},
        {NativeOp::IsGooglePlayServicesAvailable, "isGooglePlayServicesAvailable", "", "boolean"},
    }};
    // Plain indexing without a search or a range check, so `op` must be a real operation and not
    // Count.
    static constexpr const NativeMethod& Method(NativeOp op) { return kNativeMethods[static_cast<size_t>(op)]; }

    // Empty without a host, whereas AndroidHostSupport::GetPersistentDataPath() falls back to the
    // engine's data folder.
    std::string GetPersistentDataPath() override { return Text(NativeOp::GetPersistentDataPath); }
    bool HasInterstitial(const std::string& pageName) override { return Flag(NativeOp::HasInterstitial, {pageName}); }
    void ShowInterstitial(const std::string& pageName) override { Call(NativeOp::ShowInterstitial, {pageName}); }
    /// Answered without a native call.
    bool IsInterstitalShow() override { return false; }
    bool HasBanner() override { return Flag(NativeOp::HasBanner); }
    // The host takes an int here, so true goes over as 1 and false as 0; a bare bool would be
    // stored as the variant's boolean instead.
    void ShowBanner(bool top) override { Call(NativeOp::ShowBanner, {int32_t(top ? 1 : 0)}); }
    void HideBanner() override { Call(NativeOp::HideBanner); }
    void RemoveAd() override { Call(NativeOp::RemoveAd); }
    bool IsAdRemoved() override { return Flag(NativeOp::IsAdRemoved); }
    void GiveGoldenAim() override { Call(NativeOp::GiveGoldenAim); }
    bool HasGoldenAim() override { return Flag(NativeOp::HasGoldenAim); }
    bool IsPlayingVideo() override { return Flag(NativeOp::IsPlayingVideo); }
    bool IsVideoReward() override { return Flag(NativeOp::IsVideoReward); }
    bool HasRewardVideo(const std::string& pageName) override { return Flag(NativeOp::HasRewardVideo, {pageName}); }
    // Both arguments are texts, so the compiler cannot notice a swap: the page name goes first,
    // then the source.
    void PlayRewardVideo(const std::string& pageName, const std::string& source) override {
        Call(NativeOp::PlayRewardVideo, {pageName, source});
    }
    void Share() override { Call(NativeOp::Share); }
    void Rate() override { Call(NativeOp::Rate); }
    // The cast names the variant's integer alternative explicitly.
    void SetLevel(int level) override { Call(NativeOp::SetLevel, {int32_t(level)}); }
    bool HasNativeAd() override { return Flag(NativeOp::HasNativeAd); }
    void ShowNativeAd(int x, int y, int width, int height) override {
        // The order is x, y, width, height, and the values go over unscaled.
        Call(NativeOp::ShowNativeAd, {int32_t(x), int32_t(y), int32_t(width), int32_t(height)});
    }
    void HideNativeAd() override { Call(NativeOp::HideNativeAd); }
    void SendAdjustEvent(const std::string& eventName) override { Call(NativeOp::SendAdjustEvent, {eventName}); }
    bool IsPlayerHasBeginnerPack(const std::string& packName) override {
        return Flag(NativeOp::IsPlayerHasBeginnerPack, {packName});
    }
    void GiveBeginnerPack(const std::string& packName) override { Call(NativeOp::GiveBeginnerPack, {packName}); }
    void GA_StartLevel(const std::string& levelName) override { Call(NativeOp::GA_StartLevel, {levelName}); }
    void GA_FinishLevel(const std::string& levelName) override { Call(NativeOp::GA_FinishLevel, {levelName}); }
    void GA_FailLevel(const std::string& levelName) override { Call(NativeOp::GA_FailLevel, {levelName}); }
    void GA_SetPlayerLevel(int level) override { Call(NativeOp::GA_SetPlayerLevel, {int32_t(level)}); }
    void SendFeedback(const std::string& subject) override { Call(NativeOp::SendFeedback, {subject}); }
    bool IsCharging() override { return Flag(NativeOp::IsCharging); }
    void RequestExitGame() override { Call(NativeOp::RequestExitGame); }
    std::string GetOnlineParam(const std::string& key) override { return Text(NativeOp::GetOnlineParam, {key}); }
    std::string GetDeviceCountryCode() override { return Text(NativeOp::GetDeviceCountryCode); }
    // The one float answer in the table, so it reads the variant itself instead of using Flag() or
    // Text().
    float GetBannerHeight() override;

    bool IsGooglePlayServicesAvailable() { return Flag(NativeOp::IsGooglePlayServicesAvailable); }

private:
    using Args = std::vector<AndroidHostSupport::NativeValue>;
    // Gives back the raw variant; the wrappers of void methods drop it.
    static AndroidHostSupport::NativeValue Call(NativeOp op, const Args& args = {});
    // True only for a boolean true, so a host that says no and an absent host look the same to the
    // caller.
    static bool Flag(NativeOp op, const Args& args = {});
    // An empty text can likewise mean an absent host, an answer of another type or a text that is
    // really empty.
    static std::string Text(NativeOp op, const Args& args = {});
};

}  // namespace Morvu

namespace Morvu {
// Compares each row's op with its index. If the last row were missing, entry 33 would hold op 0
// and the build would stop; two swapped rows stop it as well, instead of calling each other's host
// methods.
static_assert([] {
    for (size_t i = 0; i < AndroidPlatformSupport::kNativeMethods.size(); ++i)
        if (AndroidPlatformSupport::kNativeMethods[i].op != static_cast<AndroidPlatformSupport::NativeOp>(i))
            return false;
    return true;
}(), "the native method table follows the order of NativeOp");
}  // namespace Morvu
