/*
 * Holds the layer names in one list, bottom to top, where a layer's id is simply its index.
 * Replacing the list can therefore change which layer a stored id means, while Add appends and
 * leaves existing ids alone.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Engine {
namespace {
std::vector<std::string> Standard() { return {"Default", "Default+1", "Foreground", "TopBar", "UI"}; }
std::vector<std::string>& Layers() {
    static std::vector<std::string> layers = Standard();
    return layers;
}
}  // namespace

int SortingLayer::NameToID(std::string_view name) {
    const auto& layers = Layers();
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

// Falls back to id 0, the bottom of the list, after logging the name.
int SortingLayer::IDOrDefault(std::string_view name) {
    int id = NameToID(name);
    if (id >= 0) return id;
    Log::Error("Unknown sorting layer '" + std::string(name) + "'");
    return 0;
}

std::string SortingLayer::IDToName(int id) {
    const auto& layers = Layers();
    return id >= 0 && id < static_cast<int>(layers.size()) ? layers[id] : std::string();
}

// Turns the -1 of an unknown name into 0 without logging, unlike IDOrDefault.
int SortingLayer::GetLayerValueFromName(std::string_view name) { return std::max(NameToID(name), 0); }

const std::vector<std::string>& SortingLayer::layers() { return Layers(); }

void SortingLayer::SetLayers(std::vector<std::string> bottomToTop) {
    // {"A", "B"} becomes {"Default", "A", "B"}, moving A from 0 to 1; a list that already names
    // "Default" keeps its order.
    if (std::find(bottomToTop.begin(), bottomToTop.end(), "Default") == bottomToTop.end())
        bottomToTop.insert(bottomToTop.begin(), "Default");
    Layers() = std::move(bottomToTop);
}

void SortingLayer::Add(const std::string& name) {
    if (!Exists(name)) Layers().push_back(name);
}

void SortingLayer::ResetLayers() { Layers() = Standard(); }

}  // namespace Engine
