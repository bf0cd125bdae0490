/*
 * Turns clicks on the two buttons into one bool event, true for the play button and false for the
 * gift; no click reaches a listener before Start has run.
 */
#include "core/UIPanelRewardBottomBar.h"

#include "engine/kernel/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Morvu {

Engine::RectTransform* UIPanelRewardBottomBar::rectTransform() const { return GetComponent<Engine::RectTransform>(); }

void UIPanelRewardBottomBar::Start() {
    // Each handler goes through this reference and tests it, so a click does nothing once it
    // yields null.
    Engine::Ref<UIPanelRewardBottomBar> self(this);
    if (Engine::Button* play = m_playVideoButton.get())
        play->onClick.Add([self] {
            if (UIPanelRewardBottomBar* bar = self.get()) bar->OnPlayVideoClick(true);
        });
    if (Engine::Button* gift = m_giftButton.get())
        gift->onClick.Add([self] {
            if (UIPanelRewardBottomBar* bar = self.get()) bar->OnPlayVideoClick(false);
        });
}

void UIPanelRewardBottomBar::OnCloned(const Engine::CloneMap& map) {
    m_playVideoButton = map.Remap(m_playVideoButton);
    m_giftButton = map.Remap(m_giftButton);
}

}  // namespace Morvu
