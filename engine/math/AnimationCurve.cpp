/*
 * Builds keyframe curves from lists, presets or JSON and samples them with cubic Hermite
 * interpolation. Reads depend on keys sorted by time, so the key-list constructor and the JSON
 * reader sort, while insertion finds the right place. Each of these then renews the id that lets a
 * caller's cursor trust the flat span it remembers. A read that misses that span first folds or
 * clamps the time into the key range, then finds the surrounding pair, starting from the cursor's
 * last segment, and blends the two keys.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace Engine {
namespace {
// Shared by all curves; the relaxed atomic add is enough because ids only have to be distinct, not
// ordered with other memory.
std::atomic<uint64_t> s_lastKeysId{0};
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order, and a read between the first and last
    // times that lands on them takes the later one.
    std::stable_sort(m_keys.begin(), m_keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    KeysChanged();
}

AnimationCurve::AnimationCurve(AnimationCurve&& other) noexcept
    : preWrapMode(other.preWrapMode), postWrapMode(other.postWrapMode), m_keys(std::move(other.m_keys)),
      m_keysId(other.m_keysId) {
    other.m_keys.clear();
    // The id must go with the keys: left behind, it would make the emptied curve pass as the same
    // as the one that took them.
    other.m_keysId = 0;
}

AnimationCurve& AnimationCurve::operator=(AnimationCurve&& other) noexcept {
    if (this == &other) return *this;
    preWrapMode = other.preWrapMode;
    postWrapMode = other.postWrapMode;
    m_keys = std::move(other.m_keys);
    m_keysId = other.m_keysId;
    other.m_keys.clear();
    other.m_keysId = 0;
    return *this;
}

void AnimationCurve::KeysChanged() {
    m_keysId = m_keys.empty() ? 0 : s_lastKeysId.fetch_add(1, std::memory_order_relaxed) + 1;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero below; one key reading v1 everywhere stands in.
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    // Matching tangents make the cubic a straight line: from (0, 0) to (2, 10) the slope is 5, and
    // time 1 reads 1.25 + 5 - 1.25 = 5.
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    // Zero tangents leave only the value weights: from (0, 0) to (4, 8), time 1 gives s = 0.25 and
    // reads 8 * 0.15625 = 1.25.
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

int AnimationCurve::AddKey(Keyframe key) {
    auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    // A refused key leaves both the list and its id untouched, so cursors stay valid.
    if (it != m_keys.end() && it->time == key.time) return -1;
    it = m_keys.insert(it, key);
    KeysChanged();
    return static_cast<int>(it - m_keys.begin());
}

float AnimationCurve::duration() const { return m_keys.empty() ? 0.0f : m_keys.back().time - m_keys.front().time; }

float AnimationCurve::EvaluateAt(float time, Cursor& cursor) const {
    if (m_keys.empty()) return 0.0f;
    if (m_keys.size() == 1) return m_keys.front().value;
    const float first = m_keys.front().time;
    const float last = m_keys.back().time;
    const float span = last - first;
    // A time exactly on the last key is not wrapped, so even a looping curve reads its last value
    // there. Once and ClampForever fall through to the end values below.
    if (span > 0.0f && (time < first || time > last)) {
        const WrapMode mode = time < first ? preWrapMode : postWrapMode;
        if (mode == WrapMode::Loop) time = first + Mathf::Repeat(time - first, span);
        else if (mode == WrapMode::PingPong) time = first + Mathf::PingPong(time - first, span);
    }
    if (time <= first) return m_keys.front().value;
    if (time >= last) return m_keys.back().value;
    return EvaluateInside(time, cursor);
}

// Needs at least two keys and a time strictly between the first and last, or NaN, which passes
// every comparison in the caller.
float AnimationCurve::EvaluateInside(float time, Cursor& cursor) const {
    // The keys around `time`: the last key at or before it and the first after it. Clips sample forward, so
    // the pair used last, or the next one, is nearly always it.
    const int count = static_cast<int>(m_keys.size());
    int i = cursor.segment;
    // The cursor may come from another curve or a longer key list, so its segment is checked
    // before use.
    if (i < 0 || i + 1 >= count || time < m_keys[static_cast<size_t>(i)].time) {
        auto it = std::upper_bound(m_keys.begin(), m_keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
        i = std::min(static_cast<int>(it - m_keys.begin()), count - 1) - 1;  // a NaN time finds no key after it
    } else if (time >= m_keys[static_cast<size_t>(i) + 1].time) {
        ++i;
        // With keys at 0, 1, 2, 3 and the cursor on segment 0, time 1.5 stops at segment 1, while
        // 2.5 searches on from the key at 2 and gets segment 2.
        if (i + 1 < count && time >= m_keys[static_cast<size_t>(i) + 1].time) {
            auto it = std::upper_bound(m_keys.begin() + i + 1, m_keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
            i = static_cast<int>(it - m_keys.begin()) - 1;
        }
    }
    cursor.segment = i;
    const Keyframe& a = m_keys[static_cast<size_t>(i)];
    const Keyframe& b = m_keys[static_cast<size_t>(i) + 1];
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    // Tested before blending, since an infinite tangent times a zero weight would give NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    if (a.value == b.value && a.outTangent == 0.0f && b.inTangent == 0.0f) {
        // Flat from this key to the next: held until the next key.
        cursor.heldKeys = m_keysId;
        cursor.heldFrom = a.time;
        cursor.heldUntil = b.time;
        cursor.heldValue = a.value;
        return a.value;
    }
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per second but s runs from 0 to 1, so dt scales them.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

WrapMode WrapModeFromString(const std::string& name, WrapMode fallback) {
    if (name == "Once") return WrapMode::Once;
    if (name == "Loop") return WrapMode::Loop;
    if (name == "PingPong") return WrapMode::PingPong;
    if (name == "ClampForever") return WrapMode::ClampForever;
    return fallback;
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& json) {
    AnimationCurve curve;
    const nlohmann::json* keys = &json;
    if (json.is_object()) {
        if (auto it = json.find("preWrapMode"); it != json.end() && it->is_string())
            curve.preWrapMode = WrapModeFromString(it->get<std::string>(), WrapMode::ClampForever);
        if (auto it = json.find("postWrapMode"); it != json.end() && it->is_string())
            curve.postWrapMode = WrapModeFromString(it->get<std::string>(), WrapMode::ClampForever);
        auto it = json.find("keys");
        // Wrap modes already read are kept on the empty curve.
        if (it == json.end()) return curve;
        keys = &*it;
    }
    if (!keys->is_array()) {
        if (!keys->is_null()) Log::Error("AnimationCurve: expected a list of keys");
        return curve;
    }
    auto number = [](const nlohmann::json& v, float& out) {
        if (!v.is_number()) return false;
        out = v.get<float>();
        return true;
    };
    for (const auto& key : *keys) {
        Keyframe k;
        bool ok = false;
        if (key.is_array() && key.size() >= 2) {
            // Tangents left out stay 0, and a present one that is not a number rejects the whole
            // key.
            ok = number(key[0], k.time) && number(key[1], k.value) && (key.size() < 3 || number(key[2], k.inTangent)) &&
                 (key.size() < 4 || number(key[3], k.outTangent));
        } else if (key.is_object() && key.contains("time") && key.contains("value")) {
            ok = number(key["time"], k.time) && number(key["value"], k.value) &&
                 (!key.contains("inTangent") || number(key["inTangent"], k.inTangent)) &&
                 (!key.contains("outTangent") || number(key["outTangent"], k.outTangent));
        }
        if (!ok) {
            Log::Error("AnimationCurve: skipped a malformed key");
            continue;
        }
        curve.m_keys.push_back(k);
    }
    std::stable_sort(curve.m_keys.begin(), curve.m_keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // Keys were pushed directly, so without this the filled curve would keep id 0 and compare as
    // empty.
    curve.KeysChanged();
    return curve;
}

}  // namespace Engine
