/*
 * Keeps the enabled dots in a shared list of plain pointers, so one call can switch them all; a
 * dot must leave the list in OnDisable, or SetVisible would reach a dead object.
 */
#include "core/RedDotView.h"

#include <algorithm>

#include "engine/kernel/GameObject.h"

namespace Morvu {

void RedDotView::SetVisible(bool visible) {
    s_visible = visible;
    for (RedDotView* dot : s_dots)
        if (dot->m_viewGameObject) dot->m_viewGameObject->SetActive(visible);
}

void RedDotView::OnEnable() {
    s_dots.push_back(this);
    if (m_viewGameObject) m_viewGameObject->SetActive(s_visible);
}

void RedDotView::OnDisable() {
    auto it = std::find(s_dots.begin(), s_dots.end(), this);
    if (it != s_dots.end()) s_dots.erase(it);
}

}  // namespace Morvu
