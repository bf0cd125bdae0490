#pragma once
// The data asset of the level archive that holds one bubble level.
#include <memory>

#include "board/BubbleLevelDef.h"
#include "core/LevelDefBaseAsset.h"

namespace Morvu::BubbleGameNS {

class BubbleLevelDefAsset : public LevelDefBaseAsset {
public:
    /// The asset's type name in the level archive.
    static constexpr std::string_view kTypeName = "BubbleLevelDefAsset";

    std::shared_ptr<BubbleLevelDef> levelDef = std::make_shared<BubbleLevelDef>();

    std::shared_ptr<LevelDef> GetLevelDef() override { return levelDef; }
    nlohmann::ordered_json ToRecord() const override;

    /// Makes the type known to the level archive reader; every program that reads level archives calls it
    /// once at start (again does no harm).
    static void Register();

    /// The asset for an archive record {"type", "levelType", "levelDef"}; null (with the reason) when unusable.
    static std::unique_ptr<LevelDefBaseAsset> FromRecord(const nlohmann::ordered_json& record, std::string& error);
};

}  // namespace Morvu::BubbleGameNS
