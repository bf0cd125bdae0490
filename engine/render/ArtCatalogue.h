#pragma once
// The names the game asks for, mapped to the SVG art that draws them.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/fwd.h"

namespace Engine {

/// A table of named vector sprites read from a JSON file: {"families": {"<family>": {"pixelsPerUnit": N}},
/// "sprites": {"<name>": "<family>/<file>.svg" | {"file": ..., "pivot": [x, y]}}}. Files are relative to the
/// table's folder; a sprite's pixels per unit come from its family (the file's first folder), 100 by default.
/// Sprites come from VectorArt at the window's scale, drawn when first needed, and are shared by everyone who asks.
class ArtCatalogue {
public:
    struct Entry {
        std::string path;
        float pixelsPerUnit = 100.0f;
        Vector2 pivot{0.5f, 0.5f};
    };

    /// The shipped table ("art/catalogue.json" in the streaming folder), read on first use.
    static ArtCatalogue& Shared();
    /// Reads a table; an unreadable file or a malformed entry is logged and leaves that part empty.
    static ArtCatalogue Load(const std::string& path);

    bool Has(std::string_view name) const;
    const Entry* Find(std::string_view name) const;
    std::vector<std::string> Names() const;
    size_t size() const { return m_entries.size(); }

    /// The named sprite. An unknown name, or art that cannot be read, is logged once and gives a grey
    /// placeholder disc, so a missing picture shows without stopping the game.
    std::shared_ptr<Sprite> Get(std::string_view name) const;
    /// The named sprite, or null (without a log line) when the name is not in the table.
    std::shared_ptr<Sprite> TryGet(std::string_view name) const;
    /// Makes every sprite of the table at once (see VectorArt::LoadAll); returns how many could be made.
    int LoadAll() const;

private:
    std::map<std::string, Entry, std::less<>> m_entries;
};

}  // namespace Engine
