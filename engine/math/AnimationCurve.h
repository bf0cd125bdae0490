#pragma once
// A float curve over time: keys with tangents, cubic Hermite between them, wrap modes outside them.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

/// How a curve or a clip reads times outside its keys or its length.
enum class WrapMode { Once, Loop, PingPong, ClampForever };

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    /// Slopes (value per second) arriving at and leaving the key; an infinite slope makes the curve step.
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0.0f, float out = 0.0f)
        : time(t), value(v), inTangent(in), outTangent(out) {}
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// A smooth step from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    /// Empty curves read 0, one key reads its value everywhere.
    float Evaluate(float time) const;

    /// Inserts a key in time order; returns its index, or -1 when a key already sits at that time.
    int AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return m_keys; }
    int length() const { return static_cast<int>(m_keys.size()); }
    /// Time of the last key minus time of the first (0 when empty).
    float duration() const;

    /// Before the first key (Once and ClampForever hold the first value).
    WrapMode preWrapMode = WrapMode::ClampForever;
    /// After the last key.
    WrapMode postWrapMode = WrapMode::ClampForever;

    /// Reads {"keys": [{"time", "value", "inTangent", "outTangent"}] or [[t, v, in, out]],
    /// "preWrapMode", "postWrapMode"}; malformed keys are logged and skipped.
    static AnimationCurve FromJson(const nlohmann::json& json);

private:
    float EvaluateInside(float time) const;
    std::vector<Keyframe> m_keys;
};

/// Reads "Once", "Loop", "PingPong" or "ClampForever"; anything else gives `fallback`.
WrapMode WrapModeFromString(const std::string& name, WrapMode fallback);

}  // namespace Engine
