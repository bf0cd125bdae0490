/*
 * Evaluates a colour ramp from two independent key lists and builds such a ramp from JSON. The
 * keyed constructor and the loader both go through SetKeys, because EvaluateKeys relies on its
 * sorting when it searches for the keys around a time. Evaluate runs that search once for each
 * list that has keys, so colour and alpha may differ in key count and key times.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/math/JsonField.h"

namespace Engine {
namespace {

/// Blends (or holds) the keyed value at `time`; keys are sorted by time and not empty.
template <typename Key, typename Value, typename Get>
Value EvaluateKeys(const std::vector<Key>& keys, float time, GradientMode mode, Get get) {
    // Times at or beyond an end take that end key's value, with no extrapolation: with keys at 0.2
    // and 0.8, a time of 0.1 reads the first key.
    if (time <= keys.front().time) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    // Looks for the first key at or after the time. With keys at 0, 0.5 and 1, a time of 0.75
    // stops at next = 2, so the blend runs from the key at 0.5 to the key at 1.
    size_t next = 1;
    while (next < keys.size() && keys[next].time < time) ++next;
    const Key& a = keys[next - 1];
    const Key& b = keys[next];
    if (mode == GradientMode::Fixed) return get(a);
    const float span = b.time - a.time;
    // In that example t = 0.25 / 0.5 = 0.5, halfway between the two values.
    const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    return get(a) + (get(b) - get(a)) * t;
}

// Supplies the +, - and * that the blend needs, without an alpha, which has its own keys.
struct Rgb {
    float r, g, b;
    Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator-(Rgb o) const { return {r - o.r, g - o.g, b - o.b}; }
    Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
};

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, GradientMode mode)
    : m_mode(mode) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    m_colorKeys = std::move(colorKeys);
    m_alphaKeys = std::move(alphaKeys);
    // Stable, so keys sharing a time keep their given order. Two colour keys at 0.5 make a hard
    // step: the first ends the blend before it, the second starts the one after.
    std::stable_sort(m_colorKeys.begin(), m_colorKeys.end(),
                     [](const GradientColorKey& a, const GradientColorKey& b) { return a.time < b.time; });
    std::stable_sort(m_alphaKeys.begin(), m_alphaKeys.end(),
                     [](const GradientAlphaKey& a, const GradientAlphaKey& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
    // White fills the channels of an empty list, so alpha keys alone give white with a varying
    // alpha.
    Color out = Color::White();
    if (!m_colorKeys.empty()) {
        Rgb rgb = EvaluateKeys<GradientColorKey, Rgb>(m_colorKeys, time, m_mode, [](const GradientColorKey& k) {
            return Rgb{k.color.r, k.color.g, k.color.b};
        });
        out.r = rgb.r;
        out.g = rgb.g;
        out.b = rgb.b;
    }
    if (!m_alphaKeys.empty())
        out.a = EvaluateKeys<GradientAlphaKey, float>(m_alphaKeys, time, m_mode,
                                                      [](const GradientAlphaKey& k) { return k.alpha; });
    return out;
}

Gradient Gradient::FromJson(const nlohmann::json& json) {
    Gradient gradient;
    // A null counts as an absent gradient and gives the default silently.
    if (!json.is_object()) {
        if (!json.is_null()) Log::Error("Gradient: expected an object");
        return gradient;
    }
    if (auto it = json.find("mode"); it != json.end() && it->is_string())
        gradient.m_mode = it->get<std::string>() == "Fixed" ? GradientMode::Fixed : GradientMode::Blend;
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    if (auto it = json.find("colorKeys"); it != json.end() && it->is_array()) {
        for (const auto& key : *it) {
            GradientColorKey k;
            // The contains test must precede key["color"], since operator[] on a const json
            // requires the member to exist.
            if (!key.is_object() || !key.contains("color") || !JsonField::ReadColor(key["color"], k.color)) {
                Log::Error("Gradient: skipped a malformed colour key");
                continue;
            }
            k.time = JsonField::Float(key, "time", 0.0f);
            colorKeys.push_back(k);
        }
    }
    if (auto it = json.find("alphaKeys"); it != json.end() && it->is_array()) {
        for (const auto& key : *it) {
            if (!key.is_object() || !key.contains("alpha") || !key["alpha"].is_number()) {
                Log::Error("Gradient: skipped a malformed alpha key");
                continue;
            }
            alphaKeys.push_back({key["alpha"].get<float>(), JsonField::Float(key, "time", 0.0f)});
        }
    }
    gradient.SetKeys(std::move(colorKeys), std::move(alphaKeys));
    return gradient;
}

}  // namespace Engine
