#pragma once
// A font asset: a face that draws its own characters (or none), the face whose metrics lay out its lines,
// and an ordered list of fallback assets for the characters it lacks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// The face a label's line height, ascent and height come from.
struct FaceInfo {
    std::string familyName;
    std::string facePath;
    int faceIndex = 0;
};

class FontAsset {
public:
    /// An asset over a face file; an empty path makes an asset that draws nothing itself and relies on its
    /// fallbacks. Its face information starts as its own face's.
    static std::shared_ptr<FontAsset> Create(std::string name, std::string facePath = {}, int faceIndex = 0,
                                             std::string familyName = {});

    const std::string& name() const { return m_name; }
    const std::string& sourceFacePath() const { return m_facePath; }
    int sourceFaceIndex() const { return m_faceIndex; }

    /// Whether its own face has a glyph for the character (false for an asset without a face).
    bool HasCharacter(uint32_t codepoint) const;

    /// Searched in order, each with its own fallbacks, for characters this asset lacks.
    std::vector<std::shared_ptr<FontAsset>> fallbackFontAssetTable;
    FaceInfo faceInfo;

    /// Tells every label drawn with the fonts that the fallbacks or the face information changed.
    void SetDirty();

private:
    FontAsset() = default;
    std::string m_name;
    std::string m_facePath;
    int m_faceIndex = 0;
};

}  // namespace Engine
