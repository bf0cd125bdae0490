#pragma once
// One purchase or restore run as a panel starts it: the routine shows the blocking loading view, runs the
// purchase, grants the product's items, confirms the purchase and hides the view. The panel runs the
// routine to its end and reads `m_isSuccess`; the items are already in the inventory then, so the panel
// only shows them.
#include "engine/kernel/Routine.h"

namespace Morvu {

struct MorvuIAPProduct;

class IapBuyProduct {
public:
    Engine::Routine BuyProductCo(MorvuIAPProduct& product);
    Engine::Routine RestoreProductCo();

    bool m_isSuccess() const { return m_success; }

private:
    bool m_success = false;
};

}  // namespace Morvu
