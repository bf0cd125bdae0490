#pragma once
// A float curve over time: keys with tangents, cubic Hermite between them, wrap modes outside them.
#include <cstdint>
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
    AnimationCurve(const AnimationCurve&) = default;
    AnimationCurve& operator=(const AnimationCurve&) = default;
    /// A curve moved from is left empty.
    AnimationCurve(AnimationCurve&& other) noexcept;
    AnimationCurve& operator=(AnimationCurve&& other) noexcept;

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// A smooth step from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    /// Where a caller that reads one curve again and again last read it: the pair of keys, and the span of
    /// time over which the curve held one value there. It is checked at each read, so it never goes stale:
    /// a time outside it, or keys changed since, are read afresh.
    struct Cursor {
        uint64_t heldKeys = 0;  // the keys the held span was found on; 0: none
        float heldFrom = 0.0f;
        float heldUntil = 0.0f;
        float heldValue = 0.0f;
        int segment = 0;
    };

    /// Empty curves read 0, one key reads its value everywhere. Between two keys of the same value whose
    /// tangents are flat the curve holds that value exactly.
    float Evaluate(float time) const {
        Cursor cursor;
        return Evaluate(time, cursor);
    }
    /// The same value, read from where `cursor` was left: clips sample forward, so a time in the span held
    /// last or in the pair of keys used last (or the next pair) is read without a search.
    float Evaluate(float time, Cursor& cursor) const {
        if (cursor.heldKeys == m_keysId && time >= cursor.heldFrom && time < cursor.heldUntil) return cursor.heldValue;
        return EvaluateAt(time, cursor);
    }

    /// Inserts a key in time order; returns its index, or -1 when a key already sits at that time.
    int AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return m_keys; }
    int length() const { return static_cast<int>(m_keys.size()); }
    /// Names the keys: a copy shares its curve's name, any change to the keys gives a new one, and empty
    /// curves are 0. Two curves with the same name and wrap modes read the same everywhere.
    uint64_t keysId() const { return m_keysId; }
    /// Whether this curve reads exactly what `other` reads, known without comparing keys.
    bool SameAs(const AnimationCurve& other) const {
        return m_keysId == other.m_keysId && preWrapMode == other.preWrapMode && postWrapMode == other.postWrapMode;
    }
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
    float EvaluateAt(float time, Cursor& cursor) const;
    float EvaluateInside(float time, Cursor& cursor) const;
    void KeysChanged();
    std::vector<Keyframe> m_keys;
    uint64_t m_keysId = 0;
};

/// Reads "Once", "Loop", "PingPong" or "ClampForever"; anything else gives `fallback`.
WrapMode WrapModeFromString(const std::string& name, WrapMode fallback);

}  // namespace Engine
