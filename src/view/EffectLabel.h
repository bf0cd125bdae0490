#pragma once
// A line of text drawn in the world: white with a dark outline, for the numbers that float over the board.
#include <memory>
#include <string>

#include "engine/kernel/Component.h"

namespace Engine {
class Sprite;
class SpriteRenderer;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

/// Shows its text through the sprite renderer on its own object. Each text is drawn once per run and shared
/// by every label that shows it, so rewriting a label with a text seen before costs a look-up.
class EffectLabel : public Engine::Component {
public:
    /// The height of a line in world units.
    static constexpr float kLineHeight = 0.5f;

    EffectLabel() = default;
    EffectLabel(const EffectLabel& other);

    const std::string& text() const { return m_text; }
    /// Writes the label (even with the text it shows).
    void setText(const std::string& text);
    /// How often the label has been written.
    int writeCount() const { return m_writeCount; }

    /// The picture of a text; null when no font can draw it.
    static std::shared_ptr<Engine::Sprite> Draw(const std::string& text);

    Engine::SpriteRenderer* m_renderer = nullptr;

protected:
    void OnCloned(const Engine::CloneMap& map) override;

private:
    std::string m_text;
    int m_writeCount = 0;
};

}  // namespace Morvu::BubbleGameNS
