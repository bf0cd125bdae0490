/*
 * Keeps a view's link to its board record and its choice of definition consistent through
 * construction, pooling, cloning and destruction. The record's back pointer is cleared only while
 * it still names this view, so a record that has moved on to another view keeps the new one.
 */
#include "board/BubbleView.h"

#include "board/BubbleDefBuilder.h"
#include "board/OnBoardBubble.h"

namespace Morvu::BubbleGameNS {

BubbleView::BubbleView(const BubbleView& other)
    : Component(other),
      m_transform(other.m_transform),
      m_blockerViewOrder(other.m_blockerViewOrder),
      m_cuttleFishInkViewOrder(other.m_cuttleFishInkViewOrder),
      m_bareKind(other.m_bareKind) {}

BubbleView::~BubbleView() {
    if (m_onBoardBubble != nullptr && m_onBoardBubble->bubbleView == this) m_onBoardBubble->bubbleView = nullptr;
}

void BubbleView::Construct(BubbleDef* def) {
    const BubbleDef* before = m_def;
    if (def != nullptr) {
        m_def = def;
    } else if (m_def == nullptr) {
        m_ownedDef = std::make_unique<BubbleDef>();
        m_def = m_ownedDef.get();
    }
    m_def->kindType = m_bubbleKind();
    // Skipped when the view already held this definition: a plain `Construct()` after a change in
    // place reruns the hooks without normalising again.
    if (m_def != before) BubbleDefBuilder::Build(*m_def);
    OnConstruct();
    OnConstructCompleted();
}

void BubbleView::ResetState() {
    if (m_onBoardBubble != nullptr) {
        if (m_onBoardBubble->bubbleView == this) m_onBoardBubble->bubbleView = nullptr;
        m_onBoardBubble = nullptr;
    }
    // A definition the view does not own may not outlive its record; a pooled view forgets it.
    if (m_def != m_ownedDef.get()) m_def = nullptr;
}

// The copy constructor took over the template's transform pointer; this points it at the clone's
// own.
void BubbleView::OnCloned(const Engine::CloneMap& map) { m_transform = map.Remap(m_transform); }

void BubbleView::OnDestroy() {
    if (m_onBoardBubble != nullptr && m_onBoardBubble->bubbleView == this) m_onBoardBubble->bubbleView = nullptr;
    m_onBoardBubble = nullptr;
}

}  // namespace Morvu::BubbleGameNS
