#pragma once
// The named drawing layers, bottom to top; renderers on a higher layer draw over those on lower ones.
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SortingLayer {
public:
    /// The layer's id (its place from the bottom), or -1 when no layer has that name.
    static int NameToID(std::string_view name);
    /// The layer's id; an unknown name is logged and gives "Default".
    static int IDOrDefault(std::string_view name);
    /// The layer's name, empty for an unknown id.
    static std::string IDToName(int id);
    /// Where a layer sorts: higher draws later.
    static int GetLayerValueFromID(int id) { return id; }
    static int GetLayerValueFromName(std::string_view name);
    static const std::vector<std::string>& layers();
    /// The project's layers, bottom first; "Default" is kept (first) when missing.
    static void SetLayers(std::vector<std::string> bottomToTop);
    static bool Exists(std::string_view name) { return NameToID(name) >= 0; }
    /// Adds a layer on top of the others (nothing when it exists).
    static void Add(const std::string& name);
    /// The project's standard set: "Default", "Default+1", "Foreground", "TopBar", "UI".
    static void ResetLayers();
};

}  // namespace Engine
