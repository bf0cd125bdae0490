/*
 * Enabling restarts the book at its first sprite, and Update then turns the pages.
 */
#include "data/UIImageAnimation.h"

#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/Image.h"

namespace Morvu {

void UIImageAnimation::Awake() { m_image = GetComponent<Engine::Image>(); }

void UIImageAnimation::OnEnable() {
    m_time = Engine::Time::time();
    m_spriteIndex = 0;
    ShowSprite();
}

void UIImageAnimation::Update() {
    const float now = Engine::Time::time();
    // At most one sprite per frame: a 0.35 s pause with a 0.1 s interval advances by one, and the
    // rest is dropped.
    if (now - m_time <= m_interval) return;
    m_time = now;
    ++m_spriteIndex;
    ShowSprite();
}

void UIImageAnimation::ShowSprite() {
    Engine::Image* image = m_image.get();
    // An empty list would make the modulo below divide by zero.
    if (!image || m_sprites.empty()) return;
    const int count = static_cast<int>(m_sprites.size());
    image->setSprite(m_sprites[static_cast<size_t>(m_spriteIndex % count)]);
}

}  // namespace Morvu
