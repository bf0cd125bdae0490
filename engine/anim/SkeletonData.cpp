/*
 * Builds skeleton data from JSON and looks up animations and skins by name. Load reads the file
 * and passes it to FromJson, which reads animations, skins and parts in turn and checks the
 * default skin last, once the skins are known. Bad input costs only the entry it is in, and
 * callers get an object even when nothing could be read.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/math/JsonField.h"

namespace Engine {

// Returns a pointer into the vector, which holds only until animations are added or removed; a
// track entry therefore keeps its data shared and const.
const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view animationName) const {
    for (const SkeletonAnimationData& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

const SkeletonSkinData* SkeletonData::FindSkin(std::string_view skinName) const {
    for (const SkeletonSkinData& s : skins)
        if (s.name == skinName) return &s;
    return nullptr;
}

void SkeletonData::AddAnimation(SkeletonAnimationData animation) {
    // The stable sort keeps events with equal times in the order they were listed, which is also
    // the order they are raised in.
    std::stable_sort(animation.events.begin(), animation.events.end(),
                     [](const SkeletonEventData& a, const SkeletonEventData& b) { return a.time < b.time; });
    for (SkeletonAnimationData& a : animations) {
        if (a.name == animation.name) {
            // A repeated name overwrites the earlier animation in its place, so names added this
            // way stay unique and the last one wins.
            a = std::move(animation);
            return;
        }
    }
    animations.push_back(std::move(animation));
}

std::shared_ptr<SkeletonData> SkeletonData::FromJson(const nlohmann::json& json) {
    auto data = std::make_shared<SkeletonData>();
    if (!json.is_object()) {
        Log::Error("Skeleton: expected an object");
        return data;
    }
    data->name = JsonField::String(json, "name");
    data->defaultSkin = JsonField::String(json, "defaultSkin");
    const std::string label = "Skeleton '" + data->name + "': ";
    // A missing list and a value that is not an array both give null, and that section is skipped
    // without a log message.
    auto list = [&](const char* key) -> const nlohmann::json* {
        auto it = json.find(key);
        return it != json.end() && it->is_array() ? &*it : nullptr;
    };
    if (const nlohmann::json* animations = list("animations")) {
        for (const auto& entry : *animations) {
            if (!entry.is_object() || JsonField::String(entry, "name").empty()) {
                Log::Error(label + "skipped an animation without a name");
                continue;
            }
            SkeletonAnimationData a;
            a.name = JsonField::String(entry, "name");
            a.bob = JsonField::Float(entry, "bob", 0.0f);
            a.sway = JsonField::Float(entry, "sway", 0.0f);
            a.squash = JsonField::Float(entry, "squash", 0.0f);
            float lastEvent = 0.0f;
            if (auto it = entry.find("events"); it != entry.end() && it->is_array()) {
                for (const auto& e : *it) {
                    // The key is tested before it is read because operator[] on a const JSON
                    // object must not be given a missing key.
                    if (!e.is_object() || !e.contains("time") || !e["time"].is_number()) {
                        Log::Error(label + "skipped an event without a time in " + a.name);
                        continue;
                    }
                    SkeletonEventData event;
                    event.name = JsonField::String(e, "name");
                    // Negative times move to 0, so the event falls at the start of a play.
                    event.time = std::max(0.0f, e["time"].get<float>());
                    event.intValue = JsonField::Int(e, "int", 0);
                    event.floatValue = JsonField::Float(e, "float", 0.0f);
                    event.stringValue = JsonField::String(e, "string");
                    lastEvent = std::max(lastEvent, event.time);
                    a.events.push_back(std::move(event));
                }
            }
            // Events at 0.4 and 1.2 with no duration give a length of 1.2. A given duration wins
            // even when it is shorter than the last event, and a negative one becomes 0.
            a.duration = std::max(0.0f, JsonField::Float(entry, "duration", lastEvent));
            data->AddAnimation(std::move(a));
        }
    }
    if (const nlohmann::json* skins = list("skins")) {
        for (const auto& entry : *skins) {
            if (!entry.is_object() || JsonField::String(entry, "name").empty()) {
                Log::Error(label + "skipped a skin without a name");
                continue;
            }
            // Skins are appended without a check for repeats, so FindSkin returns the first of two
            // with the same name.
            data->skins.push_back({JsonField::String(entry, "name"), JsonField::ColorOr(entry, "tint", Color::White())});
        }
    }
    if (const nlohmann::json* parts = list("parts")) {
        for (const auto& entry : *parts) {
            // Unlike animations and skins, a part needs no name.
            if (!entry.is_object()) {
                Log::Error(label + "skipped a malformed part");
                continue;
            }
            PuppetPart p;
            p.name = JsonField::String(entry, "name");
            p.image = JsonField::String(entry, "image");
            // Any text other than "circle", including none, gives a box.
            p.shape = JsonField::String(entry, "shape") == "circle" ? PuppetShape::Circle : PuppetShape::Box;
            p.offset = JsonField::Vec2(entry, "offset", {0, 0});
            p.size = JsonField::Vec2(entry, "size", {1, 1});
            p.color = JsonField::ColorOr(entry, "color", Color::White());
            p.skinned = JsonField::Bool(entry, "skinned", true);
            p.motion = JsonField::Float(entry, "motion", 1.0f);
            data->parts.push_back(std::move(p));
        }
    }
    // After this the default skin is either empty or the name of a skin that FindSkin can return.
    if (!data->defaultSkin.empty() && !data->FindSkin(data->defaultSkin)) {
        Log::Error(label + "the default skin " + data->defaultSkin + " is not among its skins");
        data->defaultSkin.clear();
    }
    return data;
}

std::shared_ptr<SkeletonData> SkeletonData::Load(const std::string& path) {
    nlohmann::json json;
    return JsonField::LoadFile(path, "Skeleton", json) ? FromJson(json) : std::make_shared<SkeletonData>();
}

}  // namespace Engine
