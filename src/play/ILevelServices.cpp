#include "play/ILevelServices.h"

#include "data/AdBannerController.h"
#include "data/GameItem.h"
#include "data/GameResources.h"
#include "data/InterstitialHelper.h"
#include "data/LivesSystem.h"
#include "data/MorvuAnalytics.h"
#include "data/RewardVideoHelper.h"

namespace Morvu::BubbleGameNS {

ILevelServices& ILevelServices::Default() {
    static ILevelServices services;
    return services;
}

void ILevelServices::VisitGameScreen() { MorvuAnalytics::Instance().VisitScreen(MorvuAnalytics::ScreenType::Game); }

void ILevelServices::LevelStart(const LevelName& levelName, const LevelStatus& levelStatus, int targetType,
                                const std::vector<BubbleGamePreBoosterType>& preBoosters,
                                bool isAddBallsFromRewardVideo, bool isAddBoosterFromRewardVideo) {
    MorvuAnalytics::Instance().LevelStart(levelName, levelStatus, targetType, preBoosters, isAddBallsFromRewardVideo,
                                          isAddBoosterFromRewardVideo);
}

void ILevelServices::LevelComplete(const LevelCompleteReport& r) {
    MorvuAnalytics::Instance().LevelComplete(r.levelName, r.seconds, r.win, r.leftBubbleCount, r.usePlayerBoosterCount,
                                             r.useEnergyBoosterCount, r.reviveCount, r.retryCount, r.lives, r.score,
                                             r.shootCount, r.coin, r.rate, r.watchVideoCount, r.extraBubbleCount,
                                             r.switchSlotCount, r.levelStatus);
}

void ILevelServices::LevelRevive(const LevelName& levelName, const LevelStatus& levelStatus,
                                 const std::vector<BubbleGamePreBoosterType>& preBoosters,
                                 bool isAddBallsFromRewardVideo, bool isAddBoosterFromRewardVideo, int reviveCount,
                                 bool payedWithCoin) {
    MorvuAnalytics::Instance().LevelRevive(levelName, levelStatus, preBoosters, isAddBallsFromRewardVideo,
                                           isAddBoosterFromRewardVideo, reviveCount, payedWithCoin);
}

void ILevelServices::ShowSpecialLevelOffer(int levelIndex) { MorvuAnalytics::Instance().ShowSpecialLevelOffer(levelIndex); }

int ILevelServices::GetLivesCount() const {
    const LivesSystem* lives = LivesSystem::Instance();
    return lives != nullptr ? lives->GetLivesCount() : 0;
}

int ILevelServices::GetCoinCount() const {
    GameResources* resources = GameResources::Instance();
    const GameItem* coin = resources != nullptr ? resources->FindItem(GameItemName::Name::Coin) : nullptr;
    return coin != nullptr ? coin->value : 0;
}

void ILevelServices::ShowInterstitial(const std::string& pageName) { InterstitialHelper::ShowInterstitial(pageName); }

bool ILevelServices::HasRewardVideo(const std::string& pageName) const { return RewardVideoHelper::HasRewardVideo(pageName); }

void ILevelServices::RequestBannerShow(const void* who, bool top) {
    if (AdBannerController* banner = AdBannerController::Instance()) banner->RequestShow(who, top);
}

void ILevelServices::RequestBannerHide(const void* who) {
    if (AdBannerController* banner = AdBannerController::Instance()) banner->RequestHide(who);
}

// The app has no automatic level test yet.
bool ILevelServices::IsAutoLoadLevelTestMode() const { return false; }

}  // namespace Morvu::BubbleGameNS
