#pragma once
// The UI's typefaces: DejaVu Sans, with a CJK face for the characters it lacks. A default font asset, when
// one is set, picks the faces first: its own face, then its fallback assets in order; the installed faces
// still draw whatever none of them has.
#include <cstdint>
#include <memory>
#include <string>

struct _TTF_Font;

namespace Engine {

class FontAsset;

class Font {
public:
    enum class Face { Primary, Fallback };
    /// A face file (and index in it) known to the font cache; the installed faces are 0 and 1.
    using FaceId = int;

    static const char* FacePath(Face face);
    /// The face opened at this pixel size; null when its file cannot be opened (logged once per face).
    static _TTF_Font* Get(Face face, int pixelSize);
    static _TTF_Font* Get(FaceId face, int pixelSize);
    /// The installed face that draws a character: the primary one when it has the glyph, else the fallback
    /// when that one has it, else the primary one.
    static Face FaceFor(uint32_t codepoint);
    /// The face that draws a character, through the default font asset when one is set.
    static FaceId FaceIdFor(uint32_t codepoint);
    /// The face whose metrics lay out lines: the default asset's face information, else the primary face.
    static FaceId MetricsFace();
    /// The id of a face file, registering it on first use.
    static FaceId IdOf(const std::string& path, int faceIndex = 0);
    /// Whether a face has a glyph for the character.
    static bool FaceHasGlyph(FaceId face, uint32_t codepoint);

    static void SetDefaultFontAsset(std::shared_ptr<FontAsset> asset);
    static const std::shared_ptr<FontAsset>& DefaultFontAsset();
    /// Changes whenever the default asset or any asset's fallbacks change; labels compare it to know when
    /// to lay themselves out again.
    static int Generation();
    static void MarkChanged();
};

}  // namespace Engine
