#pragma once
// What a skeletal asset holds for the stand-in: named animations with their lengths and events, skins, and the
// parts of the simple puppet that is drawn in place of the art.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace Engine {

/// A named moment of a skeletal animation.
struct SkeletonEventData {
    std::string name;
    float time = 0.0f;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0.0f;
    /// Kept in time order.
    std::vector<SkeletonEventData> events;
    /// The puppet's motion over one play: how far it bobs up (units), sways (degrees) and squashes (share).
    float bob = 0.0f;
    float sway = 0.0f;
    float squash = 0.0f;
};

struct SkeletonSkinData {
    std::string name;
    /// Multiplies the colour of the parts that take the skin.
    Color tint = Color::White();
};

enum class PuppetShape { Box, Circle };

/// One drawn piece of the puppet, placed in the skeleton's space.
struct PuppetPart {
    std::string name;
    PuppetShape shape = PuppetShape::Box;
    Vector2 offset{0, 0};
    Vector2 size{1, 1};
    Color color = Color::White();
    /// Whether the skin's tint colours this part.
    bool skinned = true;
    /// How much of the animation's motion this part follows (0 stays still, 1 follows fully).
    float motion = 1.0f;
    /// The art drawn over a box part (a name in the art table), tinted by `color` and the skin; empty draws
    /// the plain shape.
    std::string image;
};

class SkeletonData {
public:
    std::string name;
    std::vector<SkeletonAnimationData> animations;
    std::vector<SkeletonSkinData> skins;
    std::vector<PuppetPart> parts;
    /// The skin a new skeleton wears; empty for none.
    std::string defaultSkin;

    const SkeletonAnimationData* FindAnimation(std::string_view name) const;
    const SkeletonSkinData* FindSkin(std::string_view name) const;
    void AddAnimation(SkeletonAnimationData animation);

    /// Reads {"name", "defaultSkin", "animations": [{"name", "duration", "bob", "sway", "squash", "events":
    /// [{"name", "time", "int", "float", "string"}]}], "skins": [{"name", "tint": [r, g, b, a]}], "parts":
    /// [{"name", "shape": "box"|"circle", "offset": [x, y], "size": [w, h], "color": [r, g, b, a], "skinned",
    /// "motion", "image"}]}. An animation without a duration lasts until its last event. Malformed entries are logged
    /// and skipped; the result is never null.
    static std::shared_ptr<SkeletonData> FromJson(const nlohmann::json& json);
    /// Reads a skeleton file; a missing or unreadable file is logged and gives an empty skeleton.
    static std::shared_ptr<SkeletonData> Load(const std::string& path);
};

}  // namespace Engine
