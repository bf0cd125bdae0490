#pragma once
// What a bubble carries of a cuttlefish.
#include <memory>

#include "board/BubbleSpriteRendererHolder.h"

namespace Morvu::BubbleGameNS {

class CuttleFishView;

/// A bubble's cuttlefish, or the ink it left, and whether the cuttlefish rules still own it.
class CuttleFishViewState {
public:
    CuttleFishView* cuttleFishView = nullptr;
    std::unique_ptr<BubbleSpriteRendererHolder> inkViewHolder;
    bool isInController = false;
};

}  // namespace Morvu::BubbleGameNS
