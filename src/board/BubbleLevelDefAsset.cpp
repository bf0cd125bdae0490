/*
 * Turns a bubble level into an archive record and back. Register ties FromRecord to the same type
 * name that ToRecord writes, so the two must stay in step.
 */
#include "board/BubbleLevelDefAsset.h"

namespace Morvu::BubbleGameNS {

void BubbleLevelDefAsset::Register() {
    LevelDefBaseAsset::RegisterType(std::string(kTypeName), &BubbleLevelDefAsset::FromRecord);
}

nlohmann::ordered_json BubbleLevelDefAsset::ToRecord() const {
    nlohmann::ordered_json record;
    record["type"] = kTypeName;
    record["levelType"] = static_cast<int>(levelType);
    // A missing definition is written as JSON null, which FromRecord then refuses because it
    // accepts only an object.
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
    // Stricter than FromJsonText: a single unreadable member rejects the whole record.
    if (!asset->levelDef->ReadJson(*it)) {
        error = "the level definition has members that cannot be read";
        return nullptr;
    }
    return asset;
}

}  // namespace Morvu::BubbleGameNS
