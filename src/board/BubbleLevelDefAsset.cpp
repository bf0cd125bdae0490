#include "board/BubbleLevelDefAsset.h"

// Named in the link options of the game library, so that every program that links the library also links
// this file and with it the registration below, whether or not it names the asset type itself.
extern "C" void MorvuLinkBubbleLevelDefAsset() {}

namespace Morvu::BubbleGameNS {
namespace {
// Known to the level archive reader from the start.
const bool kRegistered = [] {
    LevelDefBaseAsset::RegisterType(std::string(BubbleLevelDefAsset::kTypeName), &BubbleLevelDefAsset::FromRecord);
    return true;
}();
}  // namespace

nlohmann::ordered_json BubbleLevelDefAsset::ToRecord() const {
    nlohmann::ordered_json record;
    record["type"] = kTypeName;
    record["levelType"] = static_cast<int>(levelType);
    record["levelDef"] = levelDef ? levelDef->ToJson() : nlohmann::ordered_json(nullptr);
    return record;
}

std::unique_ptr<LevelDefBaseAsset> BubbleLevelDefAsset::FromRecord(const nlohmann::ordered_json& record,
                                                                    std::string& error) {
    auto it = record.find("levelDef");
    if (it == record.end() || !it->is_object()) {
        error = "the record holds no level definition";
        return nullptr;
    }
    auto asset = std::make_unique<BubbleLevelDefAsset>();
    if (!asset->levelDef->ReadJson(*it)) {
        error = "the level definition has members that cannot be read";
        return nullptr;
    }
    return asset;
}

}  // namespace Morvu::BubbleGameNS
