/*
 * Keeps one list of layer names for the whole program, in which a name's index is its drawing
 * rank.
 */
#include "engine/ui/SortingLayer.h"

#include <algorithm>

namespace Engine {
namespace {
std::vector<std::string>& Names() {
    static std::vector<std::string> names{"Default", "UI"};
    return names;
}
}  // namespace

const std::vector<std::string>& SortingLayer::layers() { return Names(); }

void SortingLayer::SetLayers(std::vector<std::string> names) {
    // Keeps a fallback for unknown names in every list that is set.
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    Names() = std::move(names);
}

void SortingLayer::Add(const std::string& name) {
    if (!Exists(name)) Names().push_back(name);
}

bool SortingLayer::Exists(const std::string& name) {
    const auto& n = Names();
    return std::find(n.begin(), n.end(), name) != n.end();
}

int SortingLayer::GetLayerValueFromName(const std::string& name) {
    const auto& n = Names();
    auto it = std::find(n.begin(), n.end(), name);
    if (it != n.end()) return static_cast<int>(it - n.begin());
    // "Default" need not come first: with the layers "Back" and "Default", an unknown name ranks
    // 1.
    auto def = std::find(n.begin(), n.end(), "Default");
    return def == n.end() ? 0 : static_cast<int>(def - n.begin());
}

}  // namespace Engine
