#pragma once
// The view of a slate.
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a slate: three cells in a line, turned by its rotation.
class SlateBubbleView : public BubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Slate; }

protected:
    void OnConstruct() override;
};

}  // namespace Morvu::BubbleGameNS
