#pragma once
// Pages that show the game's art laid out as a player sees it: a board with every bubble kind, a panel, a map page.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Morvu {

/// Builds a still page of art into the active scene, for screenshots and the art's pixel tests. Positions are
/// in pixels of the reference resolution (1080x1920, y down from the top); the page is drawn at the
/// display's size.
class ArtShowcase {
public:
    enum class Page { Board, Panel, Map };

    /// A picture placed on the page: its art name and centre.
    struct Spot {
        std::string art;
        Engine::Vector2 at;
    };

    static std::optional<Page> Parse(std::string_view name);
    /// Puts a camera and the page's art into the active scene and returns what it placed, in drawing order
    /// (the background first).
    static std::vector<Spot> Build(Page page);
    /// Screen pixel (x right, y down) of a reference-resolution point on the current display.
    static Engine::Vector2 ToScreen(Engine::Vector2 reference);
};

}  // namespace Morvu
