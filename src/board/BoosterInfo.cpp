/*
 * Turns JSON text into checked booster descriptions and looks them up by booster name. The text is
 * parsed as a whole first, then each element of its "boosters" array is read on its own, so one
 * bad entry costs only itself. Optional members get defaults, while the booster name and bubble
 * kind must be recognised. The list built from the resource is kept for the rest of the run, and a
 * lookup returns a pointer into the list it was given.
 */
#include "board/BoosterInfo.h"

#include <limits>
#include <optional>

#include "board/BubbleDefBuilder.h"
#include "board/BubbleKind.h"
#include "data/ResourceText.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"

namespace Morvu {

namespace {
using Json = nlohmann::ordered_json;
using BubbleGameNS::BubbleKind;

// Compares the text with the name of each kind from 1 to LastIndex inclusive. Kind 0 is not tried,
// so its name counts as unknown here.
std::optional<BubbleKind::Type> KindOf(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string& name = value.get_ref<const std::string&>();
    for (int type = 1; type <= BubbleKind::LastIndex; ++type)
        if (BubbleKind::ToString(static_cast<BubbleKind::Type>(type)) == name) return static_cast<BubbleKind::Type>(type);
    return std::nullopt;
}

/// A text member; `fallback` when absent, none when it holds anything but a string.
std::optional<std::string> Text(const Json& entry, const char* key, std::string fallback) {
    const auto it = entry.find(key);
    if (it == entry.end()) return fallback;
    if (!it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// An absent member gives 0, a present one must convert to an int. Callers test the optional and
// not the number, so an authored 0 is accepted.
std::optional<int> Count(const Json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end()) return 0;
    return Engine::JsonRead::Integer<int>(*it);
}

// Checks run in order and stop at the first failure, so `problem` names just that one.
std::optional<BoosterInfo> ReadEntry(const Json& entry, std::string& problem) {
    if (!entry.is_object()) {
        problem = "not an object";
        return std::nullopt;
    }
    BoosterInfo info;
    // The contains test must come first: operator[] on a const JSON object requires the key to
    // exist.
    const auto name = entry.contains("boosterName") && entry["boosterName"].is_string()
                          ? GameItemName::Parse(entry["boosterName"].get_ref<const std::string&>())
                          : std::nullopt;
    if (!name || *name == GameItemName::Name::None) {
        problem = "no known boosterName";
        return std::nullopt;
    }
    info.boosterName = *name;
    const auto kind = entry.contains("bubbleKind") ? KindOf(entry["bubbleKind"]) : std::nullopt;
    if (!kind) {
        problem = "no known bubbleKind";
        return std::nullopt;
    }
    info.bubbleDef.kindType = *kind;
    // Build receives nothing but the definition, so kindType has to be set before this call.
    BubbleGameNS::BubbleDefBuilder::Build(info.bubbleDef);
    const auto unlock = Count(entry, "unlockLevel");
    const auto full = Count(entry, "energyFullLevel");
    if (!unlock || !full) {
        problem = "unlockLevel and energyFullLevel must be whole numbers";
        return std::nullopt;
    }
    info.unlockLevel = *unlock;
    info.energyFullLevel = *full;
    // For an item named X the defaults are "Booster/X", "Booster/X_Desc" and "booster/X"; the icon
    // path starts in lower case.
    const std::string itemName(GameItemName::ToString(info.boosterName));
    const auto title = Text(entry, "title", "Booster/" + itemName);
    const auto desc = Text(entry, "desc", "Booster/" + itemName + "_Desc");
    const auto icon = Text(entry, "icon", "booster/" + itemName);
    if (!title || !desc || !icon) {
        problem = "title, desc and icon must be texts";
        return std::nullopt;
    }
    info.title = *title;
    info.desc = *desc;
    info.icon = *icon;
    return info;
}
}  // namespace

std::vector<BoosterInfo> BoosterInfoTable::FromJsonText(const std::string& text, const std::string& source) {
    std::vector<BoosterInfo> list;
    std::string error;
    const std::optional<Json> json = Engine::JsonRead::Parse(text, &error);
    if (!json) {
        Engine::Log::Error("Cannot read the booster descriptions " + source + ": " + error);
        return list;
    }
    const auto boosters = json->is_object() ? json->find("boosters") : json->end();
    // An empty array passes and yields an empty list without an error.
    if (!json->is_object() || boosters == json->end() || !boosters->is_array()) {
        Engine::Log::Error("The booster descriptions " + source + " hold no \"boosters\" list: " +
                           Engine::JsonRead::Excerpt(*json));
        return list;
    }
    for (const Json& entry : *boosters) {
        std::string problem;
        if (std::optional<BoosterInfo> info = ReadEntry(entry, problem))
            list.push_back(std::move(*info));
        else
            Engine::Log::Error("Booster description left out of " + source + " (" + problem +
                               "): " + Engine::JsonRead::Excerpt(entry));
    }
    return list;
}

const std::vector<BoosterInfo>& BoosterInfoTable::Shipped() {
    // Initialised on the first call only. A failed load is kept as an empty list and not retried.
    static const std::vector<BoosterInfo> shipped = [] {
        const std::optional<std::string> text = ResourceText::Load(kResourceName);
        return text ? FromJsonText(*text, ResourceText::PathOf(kResourceName)) : std::vector<BoosterInfo>{};
    }();
    return shipped;
}

// With duplicate entries the earliest wins. The pointer is valid only while `list` lives and is
// not resized.
const BoosterInfo* BoosterInfoTable::Find(const std::vector<BoosterInfo>& list, GameItemName::Name boosterName) {
    for (const BoosterInfo& info : list)
        if (info.boosterName == boosterName) return &info;
    return nullptr;
}

}  // namespace Morvu
