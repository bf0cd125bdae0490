#pragma once
// The named drawing layers, lowest first; renderers and canvases are sorted by layer, then by order.
#include <string>
#include <vector>

namespace Engine {

class SortingLayer {
public:
    /// The layers in drawing order; "Default" and "UI" until the game sets its own.
    static const std::vector<std::string>& layers();
    /// Replaces the list; "Default" is put first when missing.
    static void SetLayers(std::vector<std::string> names);
    /// Adds a layer on top of the others (nothing when it exists).
    static void Add(const std::string& name);
    static bool Exists(const std::string& name);
    /// The drawing rank of a layer; an unknown name ranks as "Default".
    static int GetLayerValueFromName(const std::string& name);
};

}  // namespace Engine
