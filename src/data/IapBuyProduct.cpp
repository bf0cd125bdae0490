/*
 * Runs a purchase or a restore as a routine spread over several frames, framed by the loading
 * view's fades. Both give up at once if the view is already showing; otherwise they show it, wait
 * on the purchase front-end, hide it and leave the outcome in m_success. The view and the
 * front-end may go away during a wait, so they are tested or fetched again afterwards.
 */
#include "data/IapBuyProduct.h"

#include "data/AppResource.h"
#include "data/IapLoadingView.h"
#include "data/MorvuIAP.h"
#include "data/MorvuIAPProduct.h"
#include "engine/kernel/GameObject.h"

namespace Morvu {
namespace {
IapLoadingView* LoadingView() {
    AppResource* resource = AppResource::Instance();
    return resource ? resource->m_iapLoadingView.get() : nullptr;
}
}  // namespace

Engine::Routine IapBuyProduct::BuyProductCo(MorvuIAPProduct& product) {
    if (AppResource::IsShowingIapLoadingView()) co_return;
    Engine::Ref<IapLoadingView> view = LoadingView();
    if (view) {
        view->Show();
        // The reference is tested at each poll, so a view destroyed in mid-fade ends the wait.
        co_await Engine::WaitWhile([&] { return view && view->IsShowing(); });
    }
    MorvuIAP* iap = MorvuIAP::Instance();
    const bool started = iap && iap->PurchaseProduct(product.productId);
    if (started) co_await Engine::WaitWhile([&] { return MorvuIAP::Instance() && MorvuIAP::Instance()->isPurchasing(); });
    if (view) {
        view->Hide();
        co_await Engine::NextFrame();
        co_await Engine::WaitWhile([&] { return view && view->IsHiding(); });
    }
    iap = MorvuIAP::Instance();
    // Testing `started` keeps a purchase that was refused from being granted on whatever result
    // the front-end still holds.
    if (started && iap && iap->purchaseResult() == MorvuIAP::PurchasingResult::Purchased) {
        // Granted (and saved by the confirmation) before the store hears that the purchase is done.
        MorvuIAP::GrantProductItems(product);
        iap->ConfirmPurchaseProduct(product);
        m_success = true;
    }
}

Engine::Routine IapBuyProduct::RestoreProductCo() {
    if (AppResource::IsShowingIapLoadingView()) co_return;
    Engine::Ref<IapLoadingView> view = LoadingView();
    if (view) {
        view->Show();
        co_await Engine::WaitWhile([&] { return view && view->IsShowing(); });
    }
    if (MorvuIAP* iap = MorvuIAP::Instance()) iap->RestorePurchase();
    co_await Engine::NextFrame();
    co_await Engine::WaitWhile([&] { return MorvuIAP::Instance() && MorvuIAP::Instance()->isPurchasing(); });
    if (view) {
        view->Hide();
        co_await Engine::WaitWhile([&] { return view && view->IsHiding(); });
    }
    // Nothing is granted here, unlike in a purchase: the routine waits until the list of products
    // to be restored is empty, and only then reads the result.
    co_await Engine::WaitWhile(
        [&] { return MorvuIAP::Instance() && !MorvuIAP::Instance()->m_productsWillBeRestored.empty(); });
    MorvuIAP* iap = MorvuIAP::Instance();
    m_success = iap && iap->purchaseResult() == MorvuIAP::PurchasingResult::Purchased;
}

}  // namespace Morvu
