#pragma once
// The packed level archive: a header (magic, format version, payload size, SHA-256 of the payload)
// followed by the root object's components in a binary JSON form (CBOR).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/LevelArchiveRoot.h"

namespace Morvu {

class LevelArchive {
public:
    static constexpr std::string_view kMagic = "MORVULVA";
    static constexpr uint32_t kFormatVersion = 1;
    /// Magic, version, payload size and digest.
    static constexpr size_t kHeaderSize = 8 + 4 + 8 + 32;

    /// Reads the archive and checks it whole; null (with the reason) when it is missing, truncated or damaged.
    static std::unique_ptr<LevelArchive> Open(const std::string& path, std::string& error);
    /// Packs the root object's components (by name, "LevelBundleInfo" among them) into an archive file.
    static bool Write(const std::string& path, const nlohmann::ordered_json& components, std::string& error);
    /// The archive bytes for the root object's components.
    static std::string Pack(const nlohmann::ordered_json& components);
    /// The archive bytes around an encoded payload: the header with its size and digest, then the payload.
    static std::string Frame(std::string_view payload);
    /// Group names become file names ("LD_" + name): 1 to 64 letters, digits, '_' and '-'.
    static bool IsUsableGroupName(const std::string& name);

    const std::string& path() const { return m_path; }
    /// Builds the root object with its level assets; null (with the reason) when the content is unusable.
    /// Levels whose records cannot be read stay as null entries and are named in `m_levelErrors`.
    LevelArchiveRoot* LoadRootObject(std::string& error);
    LevelArchiveRoot* rootObject() const { return m_root.get(); }
    /// Releases the root object and every asset loaded from the archive.
    void Unload();

    std::vector<std::string> m_levelErrors;

private:
    std::string m_path;
    std::string m_payload;
    std::unique_ptr<LevelArchiveRoot> m_root;
};

}  // namespace Morvu
