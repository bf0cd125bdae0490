#pragma once
// A colour ramp over 0..1 built from colour keys and alpha keys.
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace Engine {

struct GradientColorKey {
    Color color;  // its alpha is not used
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

enum class GradientMode { Blend, Fixed };

/// Colour and alpha each follow their own keys: blended between neighbouring keys (or held until the next key
/// in fixed mode) and held at the first and last key outside them. Without keys it reads opaque white.
class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    /// Replaces the keys; they are kept sorted by time.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return m_colorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return m_alphaKeys; }
    GradientMode mode() const { return m_mode; }
    void setMode(GradientMode mode) { m_mode = mode; }

    Color Evaluate(float time) const;

    /// Reads {"mode": "Blend"|"Fixed", "colorKeys": [{"color": [r, g, b], "time": t}], "alphaKeys":
    /// [{"alpha": a, "time": t}]}; a missing member keeps its default, a malformed key is logged and skipped.
    static Gradient FromJson(const nlohmann::json& json);

private:
    std::vector<GradientColorKey> m_colorKeys;
    std::vector<GradientAlphaKey> m_alphaKeys;
    GradientMode m_mode = GradientMode::Blend;
};

}  // namespace Engine
