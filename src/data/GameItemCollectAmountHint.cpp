/*
 * Runs one hint as a routine that sets the text, then fades and moves it over the same time.
 * `m_isShow` stays set while it plays, and Show ignores calls during that time.
 */
#include "data/GameItemCollectAmountHint.h"

#include "engine/kernel/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Morvu {

void GameItemCollectAmountHint::OnCloned(const Engine::CloneMap& map) { m_label = map.Remap(m_label); }

void GameItemCollectAmountHint::Show(int count, bool autoDestroy) {
    if (m_isShow) return;
    StartRoutine(ShowCo(count, autoDestroy));
}

Engine::Routine GameItemCollectAmountHint::ShowCo(int count, bool autoDestroy) {
    Engine::Text* label = m_label.get();
    auto* rect = GetComponent<Engine::RectTransform>();
    if (label) {
        label->setText("+" + std::to_string(count));
        Engine::Color color = label->color();
        color.a = 1.0f;
        label->setColor(color);
    }
    m_isShow = true;
    co_await Engine::NextFrame();

    // Read after the frame's wait, so a position set in the meantime becomes the start.
    const Engine::Vector2 start = rect ? rect->anchoredPosition() : Engine::Vector2{};
    if (label) Engine::Tweens::Fade(*label, 0.0f, kShowSeconds);
    if (rect) {
        Engine::Tweens::AnchorPos(*rect, start - Engine::Vector2{0.0f, kDropDistance}, kShowSeconds);
        co_await Engine::WaitWhile([rect] { return Engine::Tweens::IsTweening(rect); });
    } else {
        // Without a rect there is no move to wait for, so the fade's length is waited out instead.
        co_await Engine::WaitForSeconds(kShowSeconds);
    }

    m_isShow = false;
    if (autoDestroy) {
        co_await Engine::NextFrame();
        Engine::Destroy(gameObject());
        co_return;
    }
    // A reused hint goes back to its start; otherwise each run would begin 70 units lower, at 30
    // instead of 100.
    if (rect) rect->setAnchoredPosition(start);
    if (label) {
        Engine::Color color = label->color();
        color.a = 1.0f;
        label->setColor(color);
    }
}

}  // namespace Morvu
