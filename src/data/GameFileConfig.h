#pragma once
// The desktop build's window, render-scale, board-height and win-delay settings ("config.json").
#include <vector>

namespace Morvu {

struct GameFileConfig {
    /// The board rows kept visible for one board width.
    struct RowToHeight {
        int row = 0;
        int height = 0;

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("row", self.row);
            v("height", self.height);
        }
    };

    static constexpr float kMinRenderScale = 0.1f;
    static constexpr float kMaxRenderScale = 2.0f;

    bool autoResolution = true;
    int windowWidth = 0;
    int windowHeight = 0;
    float renderScale = 0.0f;
    bool useRenderScale = false;
    std::vector<RowToHeight> rowToHeightList;
    float winDelay = 0.0f;
    /// Opens the debug tools in a debug version (four-part version); never in a release.
    bool debugAccess = false;

    template <typename Self, typename Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("autoResolution", self.autoResolution);
        v("windowWidth", self.windowWidth);
        v("windowHeight", self.windowHeight);
        v("renderScale", self.renderScale);
        v("useRenderScale", self.useRenderScale);
        v("rowToHeightList", self.rowToHeightList);
        v("winDelay", self.winDelay);
        v("debugAccess", self.debugAccess);
    }
};

}  // namespace Morvu
