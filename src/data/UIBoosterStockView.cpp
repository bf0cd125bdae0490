/*
 * Each refresh walks the items once, compares every stock with the cached value at the same index
 * and rewrites the labels whose number moved. Start fills that cache with -1, so a first stock of
 * 0 still counts as a change.
 */
#include "data/UIBoosterStockView.h"

#include "data/GameItem.h"
#include "data/IntToStringStatic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Morvu {

void UIBoosterStockView::OnCloned(const Engine::CloneMap& map) {
    for (auto& label : m_labels) label = map.Remap(label);
    m_dropTargetTransform = map.Remap(m_dropTargetTransform);
    m_sumLabel = map.Remap(m_sumLabel);
}

void UIBoosterStockView::Start() { m_lastValues.assign(m_boosterItems.size(), -1); }

void UIBoosterStockView::Update() {
    if (m_autoUpdate) UpdateView();
}

void UIBoosterStockView::UpdateView() {
    // Keeps the cached values and gives added entries -1; this also covers a refresh that comes
    // before Start.
    if (m_lastValues.size() != m_boosterItems.size()) m_lastValues.resize(m_boosterItems.size(), -1);
    bool changed = false;
    int sum = 0;
    for (size_t i = 0; i < m_boosterItems.size(); ++i) {
        const GameItem* item = m_boosterItems[i];
        const int value = item ? item->value : 0;
        sum += value;
        if (value == m_lastValues[i]) continue;
        m_lastValues[i] = value;
        changed = true;
        // Items beyond the last label still count towards the sum.
        if (i < m_labels.size())
            if (Engine::Text* label = m_labels[i].get()) label->setText(IntToStringStatic::GetString(value));
    }
    if (changed)
        if (Engine::Text* label = m_sumLabel.get()) label->setText(IntToStringStatic::GetString(sum));
}

}  // namespace Morvu
