#pragma once
// Object layers by name: 32 numbered layers that physics filters and cameras cull by.
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

/// A set of object layers as a bit mask (bit n stands for layer n).
struct LayerMask {
    static constexpr int kLayerCount = 32;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}  // NOLINT: masks and ints mix freely
    constexpr operator int() const { return value; }  // NOLINT
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && (value >> layer) & 1; }

    /// Every layer.
    static constexpr LayerMask Everything() { return LayerMask(~0); }

    /// The number of a named layer, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, empty when the layer has none.
    static std::string LayerToName(int layer);
    /// The mask of the named layers; unknown names are logged and left out.
    static int GetMask(std::initializer_list<std::string_view> names);
    /// Names a layer (the project's layer settings). An empty name frees the layer.
    static void SetLayerName(int layer, std::string name);
    /// Back to the built-in layers only: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5.
    static void ResetLayerNames();
};

}  // namespace Engine
