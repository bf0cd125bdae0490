/*
 * Every frame the state of the lives system is compared with m_isUnlimited and m_livesCount, and
 * the two displays are switched only when one of them no longer fits.
 */
#include "data/UILivesCountView.h"

#include "data/GameItem.h"
#include "data/IntToStringStatic.h"
#include "data/LivesSystem.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Morvu {
namespace {
void SetShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void UILivesCountView::OnCloned(const Engine::CloneMap& map) {
    m_livesCountLabel = map.Remap(m_livesCountLabel);
    m_unlimitedLivesGameObject = map.Remap(m_unlimitedLivesGameObject);
    m_dropTargetTransform = map.Remap(m_dropTargetTransform);
}

void UILivesCountView::UpdateView() {
    LivesSystem* lives = LivesSystem::Instance();
    if (!lives) return;
    Engine::Text* label = m_livesCountLabel.get();
    if (lives->m_unlimitedLivesForever || lives->m_unlimitedTime > 0.0f) {
        if (m_isUnlimited) return;
        m_isUnlimited = true;
        // Forces the next limited count to differ. With 5 lives before and after an unlimited
        // spell, a kept 5 would return early below and leave the sign showing.
        m_livesCount = -1;
        SetShown(label ? label->gameObject() : nullptr, false);
        SetShown(m_unlimitedLivesGameObject.get(), true);
        return;
    }
    const int count = lives->GetLivesCount();
    if (count == m_livesCount) return;
    m_livesCount = count;
    m_isUnlimited = false;
    SetShown(label ? label->gameObject() : nullptr, true);
    // Repeated on each change of the count, so leaving the unlimited state needs no branch of its
    // own.
    SetShown(m_unlimitedLivesGameObject.get(), false);
    if (label) label->setText(IntToStringStatic::GetString(count));
}

}  // namespace Morvu
