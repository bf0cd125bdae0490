#pragma once
// Base of the data asset that holds one level of the level archive and yields its definition.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/LevelDef.h"

namespace Morvu {

enum class GameLevelType : int { Default = 0, Funny = 1, Difficulty = 2, LastLevel = 3, Count = 4 };

class LevelDefBaseAsset {
public:
    /// Makes an asset of one type from its stored record; null (with the reason) when the record is unusable.
    using Factory = std::function<std::unique_ptr<LevelDefBaseAsset>(const nlohmann::ordered_json& record,
                                                                      std::string& error)>;

    virtual ~LevelDefBaseAsset() = default;

    GameLevelType levelType = GameLevelType::Default;

    virtual void OnBeforeSerialize() {}
    virtual void OnAfterDeserialize() {}
    virtual std::shared_ptr<LevelDef> GetLevelDef() = 0;

    /// The asset's stored record, with its type name under "type" (for the archive's packer).
    virtual nlohmann::ordered_json ToRecord() const = 0;

    /// Makes an asset type known to the archive reader under its stored type name.
    static void RegisterType(std::string typeName, Factory factory);
    static bool IsTypeRegistered(std::string_view typeName);
    /// The asset for a stored record; null (with the reason) for an unknown type or an unusable record.
    static std::unique_ptr<LevelDefBaseAsset> FromRecord(const nlohmann::ordered_json& record, std::string& error);
};

}  // namespace Morvu
