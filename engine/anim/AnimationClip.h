#pragma once
// A clip of keyframed properties and timed events, played by a clip player.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/AnimationCurve.h"

namespace Engine {

class GameObject;

/// A named moment of a clip; the clip player raises it when its time passes.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

/// One animated property of the clip's object or of an object below it.
struct AnimationClipCurve {
    /// "" for the clip's own object, else a child path such as "Body/Head".
    std::string path;
    /// "localPosition.x|y|z", "localScale.x|y|z", "localEulerAngles.z", "active" (value above 0.5 shows
    /// the object), or a property registered with RegisterProperty.
    std::string property;
    AnimationCurve curve;
};

class AnimationClip {
public:
    /// Applies a registered property's value to an object; false when the object cannot take it.
    using PropertySetter = std::function<bool(GameObject& object, float value)>;

    AnimationClip() = default;
    AnimationClip(std::string name, float length, WrapMode wrapMode = WrapMode::Once)
        : name(std::move(name)), length(length), wrapMode(wrapMode) {}

    std::string name;
    /// Seconds; players read the clip's time against it.
    float length = 0.0f;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationClipCurve> curves;
    /// Kept in time order.
    std::vector<AnimationEvent> events;

    void SetCurve(std::string path, std::string property, AnimationCurve curve);
    void AddEvent(AnimationEvent event);
    void AddEvent(float time, std::string functionName);

    /// Puts every animated property of `root` and the objects below it at its value at `time`.
    void SampleAnimation(GameObject& root, float time) const;

    /// Lets clips animate a property the engine does not know (a renderer's alpha, say).
    static void RegisterProperty(const std::string& property, PropertySetter setter);

    /// Reads {"name", "length", "wrapMode", "curves": [{"path", "property", "keys": ...}], "events": [{"time",
    /// "functionName", "stringParameter", "floatParameter", "intParameter"}]}. Without a length the clip is as
    /// long as its last key or event. Malformed entries are logged and skipped.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json);
    /// Reads a clip file; a missing or unreadable file is logged and gives null.
    static std::shared_ptr<AnimationClip> Load(const std::string& path);
};

}  // namespace Engine
