/*
 * Builds level archive files and turns them back into level assets. Write encodes the components
 * as CBOR through Pack, and Frame puts the header in front. Open tests length, magic, version,
 * payload size and digest in that order, and keeps the payload undecoded. LoadRootObject decodes
 * it while turning level records into assets, then walks the decoded tree to place those assets in
 * their groups. The root it returns belongs to the archive and lives until Unload or the archive's
 * destruction.
 */
#include "core/LevelArchive.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "engine/core/JsonRead.h"
#include "engine/core/Sha256.h"
#include "engine/platform/SafeFile.h"

namespace Morvu {
namespace {
using Json = nlohmann::ordered_json;

// Shifting out the lowest byte first keeps the file layout the same on any host byte order: 0x0102
// in 4 bytes is stored as 02 01 00 00.
void PutLittleEndian(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The caller must know that offset + bytes lies within `in`; there is no range check here. The
// cast through uint8_t matters where char is signed, since a byte such as 0xFF would otherwise
// widen to a value with all upper bits set.
uint64_t GetLittleEndian(std::string_view in, size_t offset, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(static_cast<uint8_t>(in[offset + i])) << (8 * i);
    return value;
}

// A missing member and one of another type both give "", so an absent guid or pack date is
// tolerated, while an absent group name then fails the name check.
std::string StringMember(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

bool LevelArchive::IsUsableGroupName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    // Explicit ASCII ranges keep the result independent of the locale. Dots and slashes fail, so a
    // name cannot bring a directory or an extension into the file name.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::string LevelArchive::Pack(const Json& components) {
    std::vector<uint8_t> cbor = Json::to_cbor(components);
    // The view points into `cbor`, which stays alive until Frame has copied the bytes into its
    // result.
    return Frame(std::string_view(reinterpret_cast<const char*>(cbor.data()), cbor.size()));
}

std::string LevelArchive::Frame(std::string_view payload) {
    // The digest covers the payload alone, not the header fields. Open reads the fields back at
    // the offsets this order gives: magic at 0, version at 8, size at 12, digest at 20, payload at
    // 52.
    Engine::Sha256::Digest digest = Engine::Sha256::Compute(payload);
    std::string out(kMagic);
    PutLittleEndian(out, kFormatVersion, 4);
    PutLittleEndian(out, payload.size(), 8);
    out.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    out += payload;
    return out;
}

bool LevelArchive::Write(const std::string& path, const Json& components, std::string& error) {
    return Engine::SafeFile::Write(path, Pack(components), false, &error);
}

std::unique_ptr<LevelArchive> LevelArchive::Open(const std::string& path, std::string& error) {
    auto bytes = Engine::SafeFile::Read(path, &error);
    if (!bytes) return nullptr;
    // This must come before the reads at fixed offsets, and it also keeps the unsigned subtraction
    // of the header size further down from wrapping around.
    if (bytes->size() < kHeaderSize) {
        error = "the file is too short to be a level archive (" + std::to_string(bytes->size()) + " bytes)";
        return nullptr;
    }
    if (std::string_view(*bytes).substr(0, kMagic.size()) != kMagic) {
        error = "the file is not a level archive";
        return nullptr;
    }
    const uint64_t version = GetLittleEndian(*bytes, kMagic.size(), 4);
    if (version != kFormatVersion) {
        error = "unsupported level archive version " + std::to_string(version);
        return nullptr;
    }
    const uint64_t size = GetLittleEndian(*bytes, kMagic.size() + 4, 8);
    const uint64_t present = bytes->size() - kHeaderSize;
    // The sizes must match exactly, so extra bytes at the end are refused as well as missing ones.
    // A 60-byte file, for example, must state a payload of 8.
    if (size != present) {
        error = "the archive is truncated or padded: its payload should be " + std::to_string(size) +
                " bytes, the file holds " + std::to_string(present);
        return nullptr;
    }
    std::string_view payload = std::string_view(*bytes).substr(kHeaderSize);
    Engine::Sha256::Digest digest = Engine::Sha256::Compute(payload);
    if (std::memcmp(digest.data(), bytes->data() + kMagic.size() + 12, digest.size()) != 0) {
        error = "the archive is damaged (its checksum does not match)";
        return nullptr;
    }
    auto archive = std::unique_ptr<LevelArchive>(new LevelArchive());
    archive->m_path = path;
    archive->m_payload = std::string(payload);
    return archive;
}

LevelArchiveRoot* LevelArchive::LoadRootObject(std::string& error) {
    // A root that was already built is returned again, so repeated calls give the same pointer and
    // do not decode twice.
    if (m_root) return m_root.get();
    // Each level record becomes its asset as soon as it is read and leaves an empty object behind, so the
    // decoded archive is never in memory whole beside the assets.
    struct Read {
        std::unique_ptr<LevelDefBaseAsset> asset;
        std::string why;
    };
    // The paths name the nesting from the document root down, with "" standing for the root itself
    // and for an array element. The record path thus matches an element of a group's "m_levels",
    // and the group path matches a whole group.
    static const std::vector<std::string> kRecordPath{"", std::string(LevelArchiveRoot::kBundleInfoName), "levels", "", "m_levels", ""};
    static const std::vector<std::string> kGroupPath{"", std::string(LevelArchiveRoot::kBundleInfoName), "levels", ""};
    std::vector<std::map<size_t, Read>> read(1);  // by group, then by place; the last group is the one being read
    auto take = [&read](const std::vector<std::string>& path, size_t index, Json& value) {
        if (path == kGroupPath) {
            // A group is reported after its records, so its end opens the slot for the next one.
            // After two groups `read` has three entries, the last one empty.
            read.emplace_back();
        } else if (path == kRecordPath && value.is_object()) {
            Read& r = read.back()[index];
            // Only objects are taken here. A record of another kind stays in the tree and gets its
            // error from FromRecord in the walk below.
            r.asset = LevelDefBaseAsset::FromRecord(value, r.why);
            value = Json::object();
        }
    };
    std::string why;
    std::optional<Json> decoded = Engine::JsonRead::ParseCborPiecewise<Json>(m_payload, take, &why);
    if (!decoded) {
        error = "the archive content cannot be decoded: " + why;
        return nullptr;
    }
    const Json components = std::move(*decoded);
    if (!components.is_object()) {
        error = "the archive holds no root object";
        return nullptr;
    }
    auto root = std::make_unique<LevelArchiveRoot>();
    // Errors are collected afresh for each decoded archive, so a retry does not repeat those of an
    // earlier attempt.
    m_levelErrors.clear();
    for (auto& [name, record] : components.items()) {
        if (name != LevelArchiveRoot::kBundleInfoName) root->m_components[name] = record;
    }
    auto infoIt = components.find(LevelArchiveRoot::kBundleInfoName);
    if (infoIt == components.end() || !infoIt->is_object()) {
        error = "the root object has no LevelBundleInfo";
        return nullptr;
    }
    const Json& info = *infoIt;
    auto bundle = std::make_unique<LevelBundleInfo>();
    bundle->guid = StringMember(info, "guid");
    bundle->packDate = StringMember(info, "packDate");
    auto groupsIt = info.find("levels");
    if (groupsIt == info.end() || !groupsIt->is_array()) {
        error = "the LevelBundleInfo has no level groups";
        return nullptr;
    }
    std::set<std::string> names;
    size_t groupIndex = 0;
    for (const Json& group : *groupsIt) {
        std::map<size_t, Read>* groupRead = groupIndex < read.size() ? &read[groupIndex] : nullptr;
        ++groupIndex;
        auto container = std::make_unique<GameLevelContainer>();
        container->m_levelName = group.is_object() ? StringMember(group, "m_levelName") : std::string();
        if (!IsUsableGroupName(container->m_levelName)) {
            error = "level group " + std::to_string(bundle->levels.size()) + " has the unusable name \"" +
                    container->m_levelName + "\"";
            return nullptr;
        }
        // Names must be unique because each group's progress is loaded from a save found by its
        // name.
        if (!names.insert(container->m_levelName).second) {
            error = "two level groups are named \"" + container->m_levelName + "\"";
            return nullptr;
        }
        auto levelsIt = group.find("m_levels");
        if (levelsIt != group.end() && levelsIt->is_array()) {
            for (const Json& record : *levelsIt) {
                std::string why;
                std::unique_ptr<LevelDefBaseAsset> asset;
                // The number of levels placed so far equals this record's position in the array,
                // which is the key `take` stored it under. An emptied record must be found here,
                // since parsing the {} left in its place would fail for lack of a type.
                auto done = groupRead ? groupRead->find(container->m_levels.size()) : std::map<size_t, Read>::iterator();
                if (groupRead && done != groupRead->end()) {
                    asset = std::move(done->second.asset);
                    why = std::move(done->second.why);
                } else {
                    asset = LevelDefBaseAsset::FromRecord(record, why);
                }
                if (!asset) {
                    m_levelErrors.push_back("level " + std::to_string(container->m_levels.size()) + " of group " +
                                            container->m_levelName + ": " + why);
                }
                // A null entry is still added, so the levels after an unreadable one keep their
                // index and with it their saved status.
                container->m_levels.push_back(std::move(asset));
            }
        }
        bundle->levels.push_back(std::move(container));
    }
    root->m_bundleInfo = std::move(bundle);
    // The root is stored only once it is complete. An earlier return leaves `m_root` null, and the
    // caller never sees a partly filled one.
    m_root = std::move(root);
    return m_root.get();
}

void LevelArchive::Unload() {
    m_root.reset();
    // The payload goes too, so nothing is left to build the root from again; the file has to be
    // opened anew for that.
    m_payload.clear();
    m_payload.shrink_to_fit();
}

}  // namespace Morvu
