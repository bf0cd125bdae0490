/*
 * Turns named curves into writes on a tree of objects, and builds clips from JSON. BindCurve
 * resolves a curve's path and property into a Target, and Apply writes a value through it.
 * SampleAnimation does both for each curve at every call, while ClipBinding keeps the targets and
 * resolves them again only when the clip, the root, the structure below it or the property
 * registry has changed. Values are shared between players through a record in the clip itself, so
 * one clip must not be sampled from two threads at once.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/math/JsonField.h"

namespace Engine {

/// A registered property: a setter on the object, or a component finder and setter.
struct detail::RegisteredProperty {
    // An entry holds either this setter or the finder and setter pair below. BindCurve tells them
    // apart by whether `find` is null.
    AnimationClip::PropertySetter setter;
    AnimationClip::ComponentFinder find = nullptr;
    AnimationClip::ComponentSetter set = nullptr;
};

namespace {

using detail::RegisteredProperty;

struct PropertyRegistry {
    // Bindings keep pointers to these entries. An unordered_map does not move its elements when it
    // grows, and registering a name again assigns to the same entry.
    std::unordered_map<std::string, RegisteredProperty> properties;
};

PropertyRegistry& Registry() {
    // Built at the first call, so a property can be registered from another file's static
    // initializer whatever the order of initialization.
    static PropertyRegistry registry;
    return registry;
}

// Grows with every registration; bindings read it at every sample, so it lives outside the registry.
uint64_t s_registryRevision = 0;

using Target = ClipBinding::Target;
using Kind = Target::Kind;

/// The axis of "<prefix>.x|y|z", or -1.
int Axis(const std::string& p, const char* prefix) {
    // The name must be exactly the prefix, a dot and one letter, so "localPosition.xy" and
    // "localPosition" both give -1.
    const size_t n = std::char_traits<char>::length(prefix);
    if (p.size() != n + 2 || p.compare(0, n, prefix) != 0 || p[n] != '.') return -1;
    switch (p[n + 1]) {
        case 'x': return 0;
        case 'y': return 1;
        case 'z': return 2;
        default: return -1;
    }
}

/// What `curve` sets below `root`: its target found by path, its property by name.
Target BindCurve(const AnimationClipCurve& curve, GameObject& root) {
    Target target;
    Transform* t = curve.path.empty() ? &root.transform() : root.transform().Find(curve.path);
    // A path that finds nothing leaves the kind at None, and samples skip the curve until a rebind
    // finds its object.
    if (t == nullptr) return target;
    target.object = t->gameObject();
    const std::string& property = curve.property;
    if (int a = Axis(property, "localPosition"); a >= 0) {
        target.kind = Kind::Position;
        target.axis = static_cast<uint8_t>(a);
    } else if (int b = Axis(property, "localScale"); b >= 0) {
        target.kind = Kind::Scale;
        target.axis = static_cast<uint8_t>(b);
    } else if (property == "localEulerAngles.z") {
        target.kind = Kind::RotationZ;
    } else if (property == "active") {
        // The built-in names are tested first, so a property registered under one of them is not
        // reached.
        target.kind = Kind::Active;
    } else if (auto it = Registry().properties.find(property); it != Registry().properties.end()) {
        const RegisteredProperty& registered = it->second;
        if (registered.find != nullptr) {
            // `component` shares its storage with `object`, so from here on the target no longer
            // knows its object. The kind tells which of the two may be read, and it stays None
            // when the finder gives null.
            target.component = registered.find(*t->gameObject());
            if (target.component != nullptr) {
                target.kind = Kind::Component;
                target.set = registered.set;
            }
        } else if (registered.setter) {
            target.kind = Kind::Setter;
            target.property = &registered;
        }
    }
    return target;
}

void SetAxis(Vector3& v, uint8_t axis, float value) { (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value; }

void Apply(const Target& target, float value) {
    switch (target.kind) {
        case Kind::None: return;
        case Kind::Position: {
            Transform& t = target.object->transform();
            // The whole vector is read and written back so that the axes without a curve keep
            // their values.
            Vector3 p = t.localPosition();
            SetAxis(p, target.axis, value);
            t.setLocalPosition(p);
            return;
        }
        case Kind::Scale: {
            Transform& t = target.object->transform();
            Vector3 s = t.localScale();
            SetAxis(s, target.axis, value);
            t.setLocalScale(s);
            return;
        }
        case Kind::RotationZ: target.object->transform().setLocalRotationZ(value); return;
        case Kind::Active: {
            const bool active = value > 0.5f;
            // SetActive is called only on a change, so a curve that holds its value does not
            // switch the object again at every sample.
            if (target.object->activeSelf() != active) target.object->SetActive(active);
            return;
        }
        case Kind::Component: target.set(*target.component, value); return;
        case Kind::Setter: target.property->setter(*target.object, value); return;
    }
}

}  // namespace

void AnimationClip::SetCurve(std::string path, std::string property, AnimationCurve curve) {
    for (AnimationClipCurve& c : curves) {
        if (c.path == path && c.property == property) {
            // The path and property stay the same and the entry keeps its place, so targets
            // already bound to it remain right.
            c.curve = std::move(curve);
            return;
        }
    }
    curves.push_back({std::move(path), std::move(property), std::move(curve)});
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // The upper bound puts an event after those of the same time, so events at one moment are
    // raised in the order they were added when the clip runs forward.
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
        // Each curve is resolved just before it is applied, so it sees what an earlier curve's
        // hook or setter did to the objects.
        const Target target = BindCurve(c, root);
        if (target.kind != Kind::None) Apply(target, c.curve.Evaluate(time));
    }
}

void AnimationClip::RegisterProperty(const std::string& property, PropertySetter setter) {
    PropertyRegistry& registry = Registry();
    registry.properties[property] = RegisteredProperty{std::move(setter), nullptr, nullptr};
    // Makes each binding resolve its targets again at its next sample, so a property registered
    // late or replaced is picked up.
    ++s_registryRevision;
}

void AnimationClip::RegisterProperty(const std::string& property, ComponentFinder find, ComponentSetter set) {
    PropertyRegistry& registry = Registry();
    registry.properties[property] = RegisteredProperty{{}, find, set};
    ++s_registryRevision;
}

void ClipBinding::Bind(const AnimationClip& clip, GameObject& root) {
    m_clip = &clip;
    m_root = &root;
    m_curves = clip.curves.data();
    m_curveCount = clip.curves.size();
    m_stamp = root.transform().structureStamp();
    m_registryRevision = s_registryRevision;
    // targets() chooses between the inline array and this one by m_curveCount, so the count and
    // the array must both be set before it is called.
    if (m_curveCount > kInlineTargets) m_moreTargets = std::make_unique<Target[]>(m_curveCount);
    else m_moreTargets.reset();
    Target* bound = targets();
    for (size_t i = 0; i < m_curveCount; ++i) bound[i] = BindCurve(clip.curves[i], root);
    m_cursors.assign(m_curveCount, AnimationCurve::Cursor{});
    // The axes of one vector that follow each other are written at once.
    for (size_t i = m_curveCount; i-- > 1;) {
        const Target& previous = bound[i - 1];
        const Target& next = bound[i];
        if ((previous.kind == Kind::Position || previous.kind == Kind::Scale) && next.kind == previous.kind &&
            next.object == previous.object && next.run < 2)
            bound[i - 1].run = static_cast<uint8_t>(next.run + 1);
    }
}

void ClipBinding::Sample(const AnimationClip& clip, GameObject& root, float time) {
    const Transform& rootTransform = root.transform();
    // The curve array's address and size stand for the list of curves: adding one changes the
    // size. A fresh or copied binding has a null m_clip and so always binds here.
    if (m_clip != &clip || m_root != &root || m_curves != clip.curves.data() || m_curveCount != clip.curves.size() ||
        m_stamp != rootTransform.structureStamp() || m_registryRevision != s_registryRevision)
        Bind(clip, root);
    // A curve that is the same as the one read before it (the x and y of one scale, say) has its value.
    const AnimationCurve* lastCurve = nullptr;
    float lastValue = 0.0f;
    if (clip.m_lastReads.size() != m_curveCount) clip.m_lastReads.resize(m_curveCount);
    // Tries the cheapest source first: the curve just read, then the value another player left in
    // the clip for this time, and only then an evaluation, which it leaves there for the next
    // player.
    auto valueOf = [&](size_t i) {
        const AnimationCurve& curve = clip.curves[i].curve;
        if (lastCurve != nullptr && curve.SameAs(*lastCurve)) return lastValue;
        AnimationClip::LastRead& read = clip.m_lastReads[i];
        // Times are compared exactly, as players in step have equal times. The keys' id and the
        // wrap modes are compared too, so a curve changed in place does not return an old value.
        if (read.valid && read.time == time && read.keysId == curve.keysId() && read.preWrapMode == curve.preWrapMode &&
            read.postWrapMode == curve.postWrapMode) {
            lastValue = read.value;
        } else {
            lastValue = curve.Evaluate(time, m_cursors[i]);
            read = {time, lastValue, curve.keysId(), curve.preWrapMode, curve.postWrapMode, true};
        }
        lastCurve = &curve;
        return lastValue;
    };
    // Read again after a rebind: a longer clip's targets may have moved.
    const Target* bound = targets();
    for (size_t i = 0; i < m_curveCount; ++i) {
        const Target& target = bound[i];
        switch (target.kind) {
            case Kind::None: continue;
            case Kind::Position:
            case Kind::Scale: {
                Transform& t = target.object->transform();
                const bool position = target.kind == Kind::Position;
                Vector3 v = position ? t.localPosition() : t.localScale();
                SetAxis(v, target.axis, valueOf(i));
                // Moves the outer index along with the run, so its targets are not visited again.
                // With x at 0 and a run of 2, indices 1 and 2 are read here, the vector is written
                // once and the outer loop goes on at 3.
                for (size_t last = i + target.run; i < last;) {
                    ++i;
                    SetAxis(v, bound[i].axis, valueOf(i));
                }
                if (position) t.setLocalPosition(v);
                else t.setLocalScale(v);
                continue;
            }
            case Kind::RotationZ: Apply(target, valueOf(i)); continue;
            case Kind::Active:
            case Kind::Component:
            case Kind::Setter:
                Apply(target, valueOf(i));
                // Showing or hiding an object runs its hooks, as a registered setter may: what is below the
                // root may have changed for the curves after it.
                if (m_stamp != rootTransform.structureStamp()) {
                    // The loop goes on with the next curve on the new targets. Starting there is
                    // sound because a target's run counts only the targets after it.
                    Bind(clip, root);
                    bound = targets();
                }
                continue;
        }
    }
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json) {
    auto clip = std::make_shared<AnimationClip>();
    if (!json.is_object()) {
        Log::Error("AnimationClip: expected an object");
        // The result is an empty clip, not null, so a caller cannot detect this case by testing
        // the pointer.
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
            // The last key is taken as the latest one.
            if (!curve.keys().empty()) lastTime = std::max(lastTime, curve.keys().back().time);
            const auto path = entry.find("path");
            // A path that is absent or not a string means the root. A second entry with the same
            // path and property replaces the first, though the first one's last key still counts
            // towards lastTime.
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
            // AddEvent sorts the events in, so the file may list them in any order.
            clip->AddEvent(std::move(e));
        }
    }
    const auto length = json.find("length");
    // A given length wins even when it is shorter than the keys, and a negative one becomes 0.
    // Without one, keys ending at 0.8 and an event at 1.2 give a length of 1.2.
    clip->length = length != json.end() && length->is_number() ? std::max(0.0f, length->get<float>()) : lastTime;
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& path) {
    nlohmann::json json;
    // Null comes only from a failed load; malformed content still gives a clip.
    return JsonField::LoadFile(path, "AnimationClip", json) ? FromJson(json) : nullptr;
}

}  // namespace Engine
