#pragma once
// A clip of keyframed properties and timed events, played by a clip player.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/AnimationCurve.h"

namespace Engine {

class Component;
class GameObject;
class Transform;

namespace detail {
/// A property registered with AnimationClip::RegisterProperty (defined with the registry).
struct RegisteredProperty;
}  // namespace detail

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
    /// The component of an object that a registered property sets (null: the object cannot take it).
    using ComponentFinder = Component* (*)(GameObject& object);
    /// Sets a registered property's value on the component its finder gave.
    using ComponentSetter = void (*)(Component& component, float value);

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
    /// The same for a property of one component of the animated object: a binding finds the component once
    /// and then sets it directly.
    static void RegisterProperty(const std::string& property, ComponentFinder find, ComponentSetter set);

    /// Reads {"name", "length", "wrapMode", "curves": [{"path", "property", "keys": ...}], "events": [{"time",
    /// "functionName", "stringParameter", "floatParameter", "intParameter"}]}. Without a length the clip is as
    /// long as its last key or event. Malformed entries are logged and skipped.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json);
    /// Reads a clip file; a missing or unreadable file is logged and gives null.
    static std::shared_ptr<AnimationClip> Load(const std::string& path);

private:
    friend class ClipBinding;
    /// The value each curve read last and the time and keys it was read at: the players of one clip that
    /// started together (a mass pop's score numbers) sample it at the same time, and all but the first find
    /// their values here. It is checked at every read against the curve as it is now.
    struct LastRead {
        float time = 0.0f;
        float value = 0.0f;
        uint64_t keysId = 0;
        WrapMode preWrapMode = WrapMode::Once;
        WrapMode postWrapMode = WrapMode::Once;
        bool valid = false;
    };
    mutable std::vector<LastRead> m_lastReads;
};

/// A clip's curves bound to one root object: each curve's target object (found by its path) and the
/// component its property sets, found at the first sample and kept until something at or below the root is
/// added, taken away, renamed or reordered, gains or loses a component, the clip gains curves or a property
/// is registered. Samples the same as AnimationClip::SampleAnimation, without the look-ups.
class ClipBinding {
public:
    ClipBinding() = default;
    /// A copy (of a template's player) binds afresh: it samples other objects.
    ClipBinding(const ClipBinding&) {}
    ClipBinding& operator=(const ClipBinding&) {
        m_clip = nullptr;
        return *this;
    }

    void Sample(const AnimationClip& clip, GameObject& root, float time);

    /// What one curve sets.
    struct Target {
        enum class Kind : uint8_t { None, Position, Scale, RotationZ, Active, Component, Setter };
        Kind kind = Kind::None;
        uint8_t axis = 0;
        /// For a position or scale axis: how many of the targets after it set other axes of the same vector.
        uint8_t run = 0;
        /// The object whose placement, activity or registered setter it sets; for a component's property, the
        /// component.
        union {
            GameObject* object = nullptr;
            Component* component;
        };
        /// A component's property is set straight through its setter; a setter on the object is reached
        /// through the registry's entry.
        union {
            AnimationClip::ComponentSetter set = nullptr;
            const detail::RegisteredProperty* property;
        };
    };

private:
    /// A clip of up to this many curves keeps its targets inside the binding, next to what a sample checks.
    static constexpr size_t kInlineTargets = 4;

    void Bind(const AnimationClip& clip, GameObject& root);
    Target* targets() { return m_curveCount <= kInlineTargets ? m_inlineTargets : m_moreTargets.get(); }

    // What every sample reads stands first and together: what the binding was made for, then the targets.
    const AnimationClip* m_clip = nullptr;
    GameObject* m_root = nullptr;
    const AnimationClipCurve* m_curves = nullptr;
    size_t m_curveCount = 0;
    uint64_t m_stamp = 0;
    uint64_t m_registryRevision = 0;
    Target m_inlineTargets[kInlineTargets];
    std::unique_ptr<Target[]> m_moreTargets;  // a longer clip's
    /// Where each curve was read last. Apart from the targets: the players of one clip that started together
    /// find their values in the clip's last reads and do not read these at all.
    std::vector<AnimationCurve::Cursor> m_cursors;
};

}  // namespace Engine
