/*
 * Converts bubble definitions to JSON and back. Both reading overloads end in the template
 * ReadDef, so the ordered and the plain JSON type follow the same rules. ReadDef passes each
 * member to a small typed reader that assigns the field only when the value fits and otherwise
 * logs it, and it keeps going after a failure. Values are checked for kind and range only; fitting
 * them to the bubble type is left to BubbleDefBuilder.
 */
#include "board/BubbleDef.h"

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "board/BubbleDefExtension.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"

namespace Morvu::BubbleGameNS {

namespace {

// `expected` completes the sentence: a "color" of 300 is logged as not being a number from 0 to
// 255, followed by an excerpt of the value.
void LogBadMember(std::string_view key, std::string_view expected, const std::string& found) {
    std::string message = "Bubble definition member \"";
    message.append(key).append("\" is not ").append(expected).append(": ").append(found);
    Engine::Log::Error(message);
}

// Reads an integer member within [low, high] into `field`; absent leaves it as it is.
template <typename Json, typename Field>
bool ReadInteger(const Json& json, std::string_view key, int64_t low, int64_t high, std::string_view expected,
                 Field& field) {
    const auto it = json.find(key);
    if (it == json.end()) return true;
    // True for signed and unsigned integers alike, but false for a float, so 3.0 is refused.
    if (it->is_number_integer()) {
        const bool isUnsigned = it->is_number_unsigned();
        const uint64_t asUnsigned = isUnsigned ? it->template get<uint64_t>() : 0;
        const int64_t value = isUnsigned ? 0 : it->template get<int64_t>();
        // Unsigned values are compared as unsigned, because one above the int64_t maximum would
        // turn negative in a signed read. The lower bound needs no test there as long as callers
        // pass a `low` of zero or less.
        const bool inRange = isUnsigned ? asUnsigned <= static_cast<uint64_t>(high) : value >= low && value <= high;
        if (inRange) {
            field = static_cast<Field>(isUnsigned ? static_cast<int64_t>(asUnsigned) : value);
            return true;
        }
    }
    LogBadMember(key, expected, Engine::JsonRead::Excerpt(*it));
    return false;
}

// Strict: the numbers 0 and 1 are refused, not converted.
template <typename Json>
bool ReadBool(const Json& json, std::string_view key, bool& field) {
    const auto it = json.find(key);
    if (it == json.end()) return true;
    if (it->is_boolean()) {
        field = it->template get<bool>();
        return true;
    }
    LogBadMember(key, "true or false", Engine::JsonRead::Excerpt(*it));
    return false;
}

template <typename Json>
bool ReadByte(const Json& json, std::string_view key, uint8_t& field) {
    return ReadInteger(json, key, 0, 255, "a number from 0 to 255", field);
}

template <typename Json>
bool ReadDef(const Json& json, BubbleDef& def) {
    // Needed because `find` on a non-object just finds nothing, so an array would pass as a
    // definition with every member missing.
    if (!json.is_object()) {
        Engine::Log::Error("Bubble definition is not an object: " + Engine::JsonRead::Excerpt(json));
        return false;
    }
    // Results are gathered with `&=`, which does not short-circuit, so one pass logs every bad
    // member. After a false result the good members have still been stored.
    bool ok = true;
    if (const auto pos = json.find("pos"); pos != json.end()) {
        if (pos->is_object()) {
            constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
            constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
            ok &= ReadInteger(*pos, "x", kLow, kHigh, "a 32-bit integer", def.pos.x);
            ok &= ReadInteger(*pos, "y", kLow, kHigh, "a 32-bit integer", def.pos.y);
        } else {
            LogBadMember("pos", "an object with \"x\" and \"y\"", Engine::JsonRead::Excerpt(*pos));
            ok = false;
        }
    }
    // The copy starts from the current mask, so a missing or refused member writes the old tags
    // back.
    uint32_t tags = static_cast<uint32_t>(def.tags);
    ok &= ReadInteger(json, "tags", 0, std::numeric_limits<uint32_t>::max(), "a tag mask", tags);
    def.tags = static_cast<BubbleTagDef::Tag>(tags);

    uint8_t kind = static_cast<uint8_t>(def.kindType);
    // "kindType" wins when both keys exist, even if its value is then refused.
    const std::string_view kindKey =
        json.contains(BubbleDef::kKindTypeKey) ? BubbleDef::kKindTypeKey : BubbleDef::kBubbleKindKey;
    ok &= ReadByte(json, kindKey, kind);
    def.kindType = static_cast<BubbleKind::Type>(kind);

    ok &= ReadBool(json, "modifiedAddState", def.modifiedAddState);
    ok &= ReadBool(json, "blockerCloseState", def.blockerCloseState);
    ok &= ReadBool(json, "blackHoleCloseState", def.blackHoleCloseState);
    ok &= ReadBool(json, "smokeCloseState", def.smokeCloseState);
    ok &= ReadByte(json, "color", def.color);
    ok &= ReadByte(json, "extraPigment", def.extraPigment);
    ok &= ReadByte(json, "rotation", def.rotation);
    ok &= ReadByte(json, "fragileColor", def.fragileColor);
    return ok;
}

}  // namespace

bool BubbleDef::IsPenetrable() const { return BubbleDefExtension::HasAnyTag(tags, BubbleTagDef::Tag::Penetrable); }

nlohmann::ordered_json BubbleDef::ToJson(std::string_view kindKey) const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // nlohmann turns a list of pairs that start with strings into an object, not an array.
    json["pos"] = {{"x", pos.x}, {"y", pos.y}};
    json["tags"] = static_cast<uint32_t>(tags);
    json[std::string(kindKey)] = static_cast<int>(kindType);
    json["modifiedAddState"] = modifiedAddState;
    json["blockerCloseState"] = blockerCloseState;
    json["blackHoleCloseState"] = blackHoleCloseState;
    json["smokeCloseState"] = smokeCloseState;
    json["color"] = color;
    json["extraPigment"] = extraPigment;
    json["rotation"] = rotation;
    json["fragileColor"] = fragileColor;
    return json;
}

bool BubbleDef::ReadJson(const nlohmann::ordered_json& json) { return ReadDef(json, *this); }
bool BubbleDef::ReadJson(const nlohmann::json& json) { return ReadDef(json, *this); }

void to_json(nlohmann::ordered_json& json, const BubbleDef& def) { json = def.ToJson(); }
// The result is dropped here, so conversions through nlohmann report bad members only in the log.
// Call ReadJson where the outcome matters.
void from_json(const nlohmann::ordered_json& json, BubbleDef& def) { def.ReadJson(json); }
void from_json(const nlohmann::json& json, BubbleDef& def) { def.ReadJson(json); }

}  // namespace Morvu::BubbleGameNS
