/*
 * Decides from an online parameter whether purchases may remove ads, and records unlimited lives
 * in the player's save.
 */
#include "data/IapEconomyLinks.h"

#include "core/PlatformSupport.h"
#include "data/DataSave2.h"
#include "data/GameResourceHelper.h"
#include "engine/kernel/Application.h"

namespace Morvu::IapEconomyLinks {

bool IsAnyIapRemoveAd() {
    const std::string noAds = PlatformSupport::Instance().GetOnlineParam("no_ads");
    // A missing parameter means yes except on iPhone; otherwise only "1" means yes.
    if (noAds.empty()) return Engine::Application::platform() != Engine::PlatformProfile::IPhone;
    return noAds == "1";
}

void SetUnlimitedLivesForever() { GameResourceHelper::GetPlayerDataSave().SetValue("unlimitedLives", true); }

}  // namespace Morvu::IapEconomyLinks
