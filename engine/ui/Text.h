#pragma once
// A UI text label: wrapped, aligned text in one colour, drawn with the UI typefaces.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

struct SDL_Texture;

namespace Engine {
class TextRaster;
}

namespace Engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

/// Sizes are canvas units; the text is rasterised at the pixel size it has on screen. Lines break at
/// "\n", and, when wrapping, between words and around CJK characters; lines beyond the rectangle's
/// height are still drawn.
class Text : public Graphic {
public:
    Text() = default;
    Text(const Text& other);
    ~Text() override;

    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size) { m_fontSize = size; }
    TextAnchor alignment() const { return m_alignment; }
    void setAlignment(TextAnchor alignment) { m_alignment = alignment; }
    bool wrap() const { return m_wrap; }
    void setWrap(bool wrap) { m_wrap = wrap; }
    float lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(float spacing) { m_lineSpacing = spacing; }

    /// Width and height of the laid-out text in canvas units, wrapped at `width` (0 or less: no wrapping).
    Vector2 GetPreferredSize(float width) const;

    void Draw(SDL_Renderer* renderer, const GraphicDrawContext& context) override;

private:
    void ReleaseTexture();

    std::string m_text;
    int m_fontSize = 40;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_wrap = true;
    float m_lineSpacing = 1.0f;

    // The rasterised text, shared by every label showing the same string at the same size and layout.
    struct Cache {
        std::string text;
        int pixelSize = 0;
        int wrapWidth = 0;
        int horizontal = 0;
        float lineSpacing = 0.0f;
        std::shared_ptr<TextRaster> raster;
        int fontGeneration = -1;
    };
    Cache m_cache;
};

}  // namespace Engine
