#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/math/JsonField.h"

namespace Engine {
namespace {

std::unordered_map<std::string, AnimationClip::PropertySetter>& Registry() {
    static std::unordered_map<std::string, AnimationClip::PropertySetter> registry;
    return registry;
}

bool ApplyBuiltIn(GameObject& object, const std::string& property, float value) {
    Transform& t = object.transform();
    auto axis = [](const std::string& p, const char* prefix) -> int {
        const size_t n = std::char_traits<char>::length(prefix);
        if (p.size() != n + 2 || p.compare(0, n, prefix) != 0 || p[n] != '.') return -1;
        switch (p[n + 1]) {
            case 'x': return 0;
            case 'y': return 1;
            case 'z': return 2;
            default: return -1;
        }
    };
    if (int a = axis(property, "localPosition"); a >= 0) {
        Vector3 p = t.localPosition();
        (a == 0 ? p.x : a == 1 ? p.y : p.z) = value;
        t.setLocalPosition(p);
        return true;
    }
    if (int a = axis(property, "localScale"); a >= 0) {
        Vector3 s = t.localScale();
        (a == 0 ? s.x : a == 1 ? s.y : s.z) = value;
        t.setLocalScale(s);
        return true;
    }
    if (property == "localEulerAngles.z") {
        t.setLocalRotationZ(value);
        return true;
    }
    if (property == "active") {
        const bool active = value > 0.5f;
        if (object.activeSelf() != active) object.SetActive(active);
        return true;
    }
    return false;
}

}  // namespace

void AnimationClip::SetCurve(std::string path, std::string property, AnimationCurve curve) {
    for (AnimationClipCurve& c : curves) {
        if (c.path == path && c.property == property) {
            c.curve = std::move(curve);
            return;
        }
    }
    curves.push_back({std::move(path), std::move(property), std::move(curve)});
}

void AnimationClip::AddEvent(AnimationEvent event) {
    auto it = std::upper_bound(events.begin(), events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(it, std::move(event));
}

void AnimationClip::AddEvent(float time, std::string functionName) {
    AnimationEvent event;
    event.time = time;
    event.functionName = std::move(functionName);
    AddEvent(std::move(event));
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    for (const AnimationClipCurve& c : curves) {
        Transform* target = c.path.empty() ? &root.transform() : root.transform().Find(c.path);
        if (!target) continue;
        GameObject& object = *target->gameObject();
        const float value = c.curve.Evaluate(time);
        if (ApplyBuiltIn(object, c.property, value)) continue;
        auto it = Registry().find(c.property);
        if (it != Registry().end()) it->second(object, value);
    }
}

void AnimationClip::RegisterProperty(const std::string& property, PropertySetter setter) {
    Registry()[property] = std::move(setter);
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json) {
    auto clip = std::make_shared<AnimationClip>();
    if (!json.is_object()) {
        Log::Error("AnimationClip: expected an object");
        return clip;
    }
    clip->name = JsonField::String(json, "name");
    const std::string label = "AnimationClip '" + clip->name + "': ";
    if (auto it = json.find("wrapMode"); it != json.end() && it->is_string())
        clip->wrapMode = WrapModeFromString(it->get<std::string>(), WrapMode::Once);
    float lastTime = 0.0f;
    if (auto it = json.find("curves"); it != json.end() && it->is_array()) {
        for (const auto& entry : *it) {
            if (!entry.is_object() || !entry.contains("property") || !entry["property"].is_string()) {
                Log::Error(label + "skipped a curve without a property");
                continue;
            }
            AnimationCurve curve = AnimationCurve::FromJson(entry);
            if (!curve.keys().empty()) lastTime = std::max(lastTime, curve.keys().back().time);
            const auto path = entry.find("path");
            clip->SetCurve(path != entry.end() && path->is_string() ? path->get<std::string>() : std::string(),
                           entry["property"].get<std::string>(), std::move(curve));
        }
    }
    if (auto it = json.find("events"); it != json.end() && it->is_array()) {
        for (const auto& entry : *it) {
            if (!entry.is_object() || !entry.contains("time") || !entry["time"].is_number()) {
                Log::Error(label + "skipped an event without a time");
                continue;
            }
            AnimationEvent e;
            e.time = entry["time"].get<float>();
            e.functionName = JsonField::String(entry, "functionName");
            e.stringParameter = JsonField::String(entry, "stringParameter");
            e.floatParameter = JsonField::Float(entry, "floatParameter", 0.0f);
            e.intParameter = JsonField::Int(entry, "intParameter", 0);
            lastTime = std::max(lastTime, e.time);
            clip->AddEvent(std::move(e));
        }
    }
    const auto length = json.find("length");
    clip->length = length != json.end() && length->is_number() ? std::max(0.0f, length->get<float>()) : lastTime;
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& path) {
    nlohmann::json json;
    return JsonField::LoadFile(path, "AnimationClip", json) ? FromJson(json) : nullptr;
}

}  // namespace Engine
