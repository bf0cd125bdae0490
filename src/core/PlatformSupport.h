/*
 * Routes calls for native services from one shared facade to whichever implementation is
 * installed. A caller gets the facade from Instance(), which makes sure an implementation exists,
 * and the facade's methods forward their arguments unchanged through _platform. Default arguments
 * live in the facade alone, so implementations receive explicit values. A new service needs a pure
 * virtual in the interface, an override in each implementation and a forwarder in the facade.
 */
#pragma once
// Facade over the host's native services: ads, attribution, level reports, device queries, the data folder.
#include <memory>
#include <string>
#include <string_view>

namespace Morvu {

class PlatformSupport final {
public:
    // A string_view can be a compile-time constant, but it does not convert to std::string
    // implicitly, hence the explicit std::string(...) in the default arguments below.
    static constexpr std::string_view s_defaultPageName = "main";

    /// One implementation of the host's services.
    class IPlatformSupport {
    public:
        // Implementations are deleted through a pointer to this interface, so the destructor must
        // be virtual.
        virtual ~IPlatformSupport() = default;
        virtual std::string GetPersistentDataPath() = 0;
        virtual bool HasInterstitial(const std::string& pageName) = 0;
        virtual void ShowInterstitial(const std::string& pageName) = 0;
        virtual bool IsInterstitalShow() = 0;
        virtual bool HasBanner() = 0;
        virtual void ShowBanner(bool top) = 0;
        virtual void HideBanner() = 0;
        virtual void RemoveAd() = 0;
        virtual bool IsAdRemoved() = 0;
        virtual void GiveGoldenAim() = 0;
        virtual bool HasGoldenAim() = 0;
        virtual bool IsPlayingVideo() = 0;
        virtual bool IsVideoReward() = 0;
        virtual bool HasRewardVideo(const std::string& pageName) = 0;
        // Returns nothing and takes no callback, so a caller cannot learn the outcome from the
        // call itself and has to query for it afterwards.
        virtual void PlayRewardVideo(const std::string& pageName, const std::string& source) = 0;
        virtual void Share() = 0;
        virtual void Rate() = 0;
        virtual void SetLevel(int level) = 0;
        virtual bool HasNativeAd() = 0;
        virtual void ShowNativeAd(int x, int y, int width, int height) = 0;
        virtual void HideNativeAd() = 0;
        virtual void SendAdjustEvent(const std::string& eventName) = 0;
        virtual bool IsPlayerHasBeginnerPack(const std::string& packName) = 0;
        virtual void GiveBeginnerPack(const std::string& packName) = 0;
        virtual void GA_StartLevel(const std::string& levelName) = 0;
        virtual void GA_FinishLevel(const std::string& levelName) = 0;
        virtual void GA_FailLevel(const std::string& levelName) = 0;
        virtual void GA_SetPlayerLevel(int level) = 0;
        virtual void SendFeedback(const std::string& subject) = 0;
        virtual bool IsCharging() = 0;
        virtual void RequestExitGame() = 0;
        virtual std::string GetOnlineParam(const std::string& key) = 0;
        virtual std::string GetDeviceCountryCode() = 0;
        virtual float GetBannerHeight() = 0;
    };

    /// The facade; on first use it picks the Android implementation when a host exists, else the desktop one.
    static PlatformSupport& Instance();
    /// Replaces the implementation (tests install a recording one); null makes the next use pick again.
    static void SetPlatform(std::unique_ptr<IPlatformSupport> platform);
    /// The implementation as a T, or null when it is another one.
    template <typename T>
    static T* CastToPlatform() {
        // Called for its side effect: it fills _platform, which is null before the first use and
        // after SetPlatform(nullptr). The pointer returned below stays owned by _platform, so it
        // must not be kept across a SetPlatform call.
        Instance();
        return dynamic_cast<T*>(_platform.get());
    }

    // The forwarders use _platform without a null test and rely on Instance() having filled it.
    // After SetPlatform(nullptr), go through Instance() again before the next call, because a
    // reference kept from earlier does not trigger a new pick.
    std::string GetPersistentDataPath() { return _platform->GetPersistentDataPath(); }
    bool HasInterstitial(const std::string& pageName = std::string(s_defaultPageName)) {
        return _platform->HasInterstitial(pageName);
    }
    void ShowInterstitial(const std::string& pageName = std::string(s_defaultPageName)) {
        // HasInterstitial is not consulted here; whether an ad is ready is for the caller to ask
        // first or for the implementation to handle. The same holds for PlayRewardVideo,
        // ShowBanner and ShowNativeAd.
        _platform->ShowInterstitial(pageName);
    }
    bool IsInterstitalShow() { return _platform->IsInterstitalShow(); }
    bool HasBanner() { return _platform->HasBanner(); }
    // ShowBanner() without an argument passes true, the top position, to the implementation.
    void ShowBanner(bool top = true) { _platform->ShowBanner(top); }
    void HideBanner() { _platform->HideBanner(); }
    void RemoveAd() { _platform->RemoveAd(); }
    bool IsAdRemoved() { return _platform->IsAdRemoved(); }
    void GiveGoldenAim() { _platform->GiveGoldenAim(); }
    bool HasGoldenAim() { return _platform->HasGoldenAim(); }
    bool IsPlayingVideo() { return _platform->IsPlayingVideo(); }
    bool IsVideoReward() { return _platform->IsVideoReward(); }
    bool HasRewardVideo(const std::string& pageName = std::string(s_defaultPageName)) {
        return _platform->HasRewardVideo(pageName);
    }
    void PlayRewardVideo(const std::string& pageName = std::string(s_defaultPageName), const std::string& source = "") {
        _platform->PlayRewardVideo(pageName, source);
    }
    void Share() { _platform->Share(); }
    void Rate() { _platform->Rate(); }
    void SetLevel(int level) { _platform->SetLevel(level); }
    bool HasNativeAd() { return _platform->HasNativeAd(); }
    void ShowNativeAd(int x, int y, int width, int height) { _platform->ShowNativeAd(x, y, width, height); }
    void HideNativeAd() { _platform->HideNativeAd(); }
    void SendAdjustEvent(const std::string& eventName) { _platform->SendAdjustEvent(eventName); }
    bool IsPlayerHasBeginnerPack(const std::string& packName) { return _platform->IsPlayerHasBeginnerPack(packName); }
    void GiveBeginnerPack(const std::string& packName) { _platform->GiveBeginnerPack(packName); }
    void GA_StartLevel(const std::string& levelName) { _platform->GA_StartLevel(levelName); }
    void GA_FinishLevel(const std::string& levelName) { _platform->GA_FinishLevel(levelName); }
    void GA_FailLevel(const std::string& levelName) { _platform->GA_FailLevel(levelName); }
    void GA_SetPlayerLevel(int level) { _platform->GA_SetPlayerLevel(level); }
    void SendFeedback(const std::string& subject) { _platform->SendFeedback(subject); }
    bool IsCharging() { return _platform->IsCharging(); }
    void RequestExitGame() { _platform->RequestExitGame(); }
    std::string GetOnlineParam(const std::string& key) { return _platform->GetOnlineParam(key); }
    std::string GetDeviceCountryCode() { return _platform->GetDeviceCountryCode(); }
    float GetBannerHeight() { return _platform->GetBannerHeight(); }

private:
    // Private, so that Instance() is the one place that makes a facade; it uses a plain new
    // because std::make_unique cannot reach this constructor.
    PlatformSupport() = default;
    static inline std::unique_ptr<PlatformSupport> _instance;
    // Sole owner of the implementation: SetPlatform destroys the former one when it moves a new
    // one in.
    static inline std::unique_ptr<IPlatformSupport> _platform;
};

}  // namespace Morvu
