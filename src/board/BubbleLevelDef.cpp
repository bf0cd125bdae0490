/*
 * Converts a level definition to and from JSON. FromJsonText parses a text and hands the object to
 * ReadJson, which reads the plain numbers and number lists through ReadInt and ReadIntArray. A bad
 * member is logged and turns the result false, but reading goes on, so one pass reports the faults
 * of all members and leaves a partly filled definition. ReadJson passes that verdict to its
 * caller, while FromJsonText only logs it and still returns the definition.
 */
#include "board/BubbleLevelDef.h"

#include <limits>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"

namespace Morvu::BubbleGameNS {
namespace {
using Json = nlohmann::ordered_json;

void LogBadMember(std::string_view key, std::string_view expected, const Json& found) {
    Engine::Log::Error("Level definition member \"" + std::string(key) + "\" is not " + std::string(expected) + ": " +
                       Engine::JsonRead::Excerpt(found));
}

bool ReadInt(const Json& j, std::string_view key, int& field) {
    auto it = j.find(key);
    // An absent key counts as success, so false means that the member was there but unreadable.
    if (it == j.end()) return true;
    if (auto value = Engine::JsonRead::Integer<int>(*it)) {
        field = *value;
        return true;
    }
    LogBadMember(key, "a 32-bit integer", *it);
    return false;
}

template <typename T>
bool ReadIntArray(const Json& j, std::string_view key, int64_t low, int64_t high, std::vector<T>& field) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    // Values are collected aside and moved into the field only when all of them pass. With limits
    // 0 to 255, [3, 256] fails at the second entry and the field keeps its old content, without
    // the 3.
    std::vector<T> values;
    bool ok = it->is_array();
    if (ok) {
        for (const Json& v : *it) {
            // The number is read as 64 bits and checked before the cast below narrows it;
            // unchecked, 300 would become 44 in a uint8_t.
            const std::optional<int64_t> number = Engine::JsonRead::Integer<int64_t>(v);
            if (!number || *number < low || *number > high) {
                ok = false;
                break;
            }
            values.push_back(static_cast<T>(*number));
        }
    }
    if (!ok) {
        LogBadMember(key, "an array of numbers from " + std::to_string(low) + " to " + std::to_string(high), *it);
        return false;
    }
    field = std::move(values);
    return true;
}
}  // namespace

Json BubbleLevelDef::ToJson(std::string_view kindKey) const {
    Json j = Json::object();
    j["isHard"] = isHard;
    Json list = Json::array();
    for (const BubbleDef& def : bubbles) list.push_back(def.ToJson(kindKey));
    j["bubbles"] = std::move(list);
    Json bugList = Json::array();
    for (const Bug& bug : bugs) bugList.push_back({{"x", bug.x}, {"y", bug.y}, {"z", bug.z}});
    j["bugs"] = std::move(bugList);
    j["ballCount"] = ballCount;
    j["scores"] = scores;
    j["shootQueue"] = shootQueue;
    j["bubbleColors"] = bubbleColors;
    j["gemCount"] = gemCount;
    return j;
}

bool BubbleLevelDef::ReadJson(const Json& j) {
    if (!j.is_object()) {
        Engine::Log::Error("Level definition is not an object");
        return false;
    }
    bool ok = true;
    if (auto it = j.find("isHard"); it != j.end()) {
        if (it->is_boolean()) isHard = it->get<bool>();
        else ok = false, LogBadMember("isHard", "true or false", *it);
    }
    if (auto it = j.find("bubbles"); it != j.end()) {
        if (it->is_array()) {
            std::vector<BubbleDef> list;
            for (const Json& entry : *it) {
                BubbleDef def;
                // The &= always evaluates its right side, so entries after a bad one are still
                // read. A failing entry is appended too, which keeps each bubble at the index it
                // has in the JSON list.
                ok &= def.ReadJson(entry);
                list.push_back(def);
            }
            bubbles = std::move(list);
        } else {
            ok = false;
            LogBadMember("bubbles", "an array", *it);
        }
    }
    if (auto it = j.find("bugs"); it != j.end()) {
        if (it->is_array()) {
            std::vector<Bug> list;
            for (const Json& entry : *it) {
                Bug bug;
                if (entry.is_object()) {
                    ok &= ReadInt(entry, "x", bug.x);
                    ok &= ReadInt(entry, "y", bug.y);
                    ok &= ReadInt(entry, "z", bug.z);
                } else {
                    ok = false;
                    LogBadMember("bugs", "an array of objects with \"x\", \"y\" and \"z\"", entry);
                }
                // A bug with unreadable coordinates stays in the list, with 0 for each coordinate
                // that was not read. A z left at 0 makes it a spider.
                list.push_back(bug);
            }
            bugs = std::move(list);
        } else {
            ok = false;
            LogBadMember("bugs", "an array", *it);
        }
    }
    ok &= ReadInt(j, "ballCount", ballCount);
    ok &= ReadIntArray(j, "scores", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), scores);
    // The limits match uint8_t, the element type of this list and the next, so the cast in
    // ReadIntArray loses nothing.
    ok &= ReadIntArray(j, "shootQueue", 0, 255, shootQueue);
    ok &= ReadIntArray(j, "bubbleColors", 0, 255, bubbleColors);
    ok &= ReadInt(j, "gemCount", gemCount);
    return ok;
}

std::shared_ptr<BubbleLevelDef> BubbleLevelDef::FromJsonText(const std::string& text, const std::string& source) {
    std::optional<Json> parsed = Engine::JsonRead::Parse<Json>(text);
    if (!parsed) {
        Engine::Log::Error("Level " + source + " is not valid JSON");
        return nullptr;
    }
    const Json& j = *parsed;
    if (!j.is_object()) {
        Engine::Log::Error("Level " + source + " is not a JSON object");
        return nullptr;
    }
    auto def = std::make_shared<BubbleLevelDef>();
    // A failed read does not give null here: the caller gets the definition with defaults in place
    // of the bad members. Null is kept for text that does not parse or is not an object.
    if (!def->ReadJson(j)) Engine::Log::Error("Level " + source + " has members that could not be read");
    return def;
}

}  // namespace Morvu::BubbleGameNS
