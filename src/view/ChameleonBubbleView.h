#pragma once
// The view of a chameleon bubble.
#include "view/OverlaidBubbleView.h"

namespace Morvu::BubbleGameNS {

/// The view of a chameleon bubble: the fragile picture of the colour it shows for now, with the cloud and
/// web overlays.
class ChameleonBubbleView : public CloudWebBubbleView {
public:
    BubbleKind::Type m_bubbleKind() const override { return BubbleKind::Type::Chameleon; }

    Engine::SpriteRenderer* m_baseViewRenderer = nullptr;

protected:
    void OnConstruct() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
