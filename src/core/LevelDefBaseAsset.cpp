/*
 * Creates level assets from stored records by looking up the record's "type" in a process-wide
 * table of factories. RegisterType must have run for a type before FromRecord meets it, otherwise
 * that record is refused with a reason.
 */
#include "core/LevelDefBaseAsset.h"

#include <map>

#include "engine/core/JsonRead.h"

namespace Morvu {
namespace {
std::map<std::string, LevelDefBaseAsset::Factory, std::less<>>& Factories() {
    // Built on first use, so a type may register during static initialization of another source
    // file whatever the order.
    static std::map<std::string, LevelDefBaseAsset::Factory, std::less<>> factories;
    return factories;
}
}  // namespace

void LevelDefBaseAsset::RegisterType(std::string typeName, Factory factory) {
    // Registering a name again replaces its earlier factory.
    Factories()[std::move(typeName)] = std::move(factory);
}

bool LevelDefBaseAsset::IsTypeRegistered(std::string_view typeName) { return Factories().count(typeName) > 0; }

std::unique_ptr<LevelDefBaseAsset> LevelDefBaseAsset::FromRecord(const nlohmann::ordered_json& record,
                                                                  std::string& error) {
    if (!record.is_object()) {
        error = "the level record is not an object";
        return nullptr;
    }
    auto typeIt = record.find("type");
    if (typeIt == record.end() || !typeIt->is_string()) {
        error = "the level record has no type";
        return nullptr;
    }
    const std::string typeName = typeIt->get<std::string>();
    auto it = Factories().find(typeName);
    if (it == Factories().end()) {
        error = "unknown level asset type \"" + typeName + "\"";
        return nullptr;
    }
    auto asset = it->second(record, error);
    if (!asset) return nullptr;
    // The level type is optional: a missing, non-integer or out-of-range value, such as 4, leaves
    // what the factory set.
    if (auto lt = record.find("levelType"); lt != record.end() && lt->is_number_integer()) {
        int value = Engine::JsonRead::Integer<int>(*lt).value_or(-1);
        if (value >= 0 && value < static_cast<int>(GameLevelType::Count)) asset->levelType = static_cast<GameLevelType>(value);
    }
    // The hook runs last so that it sees the final `levelType`.
    asset->OnAfterDeserialize();
    return asset;
}

}  // namespace Morvu
