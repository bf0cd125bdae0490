#pragma once
// The UI's typefaces: DejaVu Sans, with a CJK face for the characters it lacks.
#include <cstdint>
#include <string>

struct _TTF_Font;

namespace Engine {

class Font {
public:
    enum class Face { Primary, Fallback };

    static const char* FacePath(Face face);
    /// The face opened at this pixel size; null when its file cannot be opened (logged once per face).
    static _TTF_Font* Get(Face face, int pixelSize);
    /// The face that draws a character: the primary one when it has the glyph, else the fallback when that
    /// one has it, else the primary one.
    static Face FaceFor(uint32_t codepoint);
};

}  // namespace Engine
