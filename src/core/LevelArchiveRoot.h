#pragma once
// The root object of the level archive: its LevelBundleInfo and the records of its other components.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/LevelBundleInfo.h"

namespace Morvu {

class LevelArchiveRoot {
public:
    static constexpr std::string_view kBundleInfoName = "LevelBundleInfo";

    std::unique_ptr<LevelBundleInfo> m_bundleInfo;
    /// Records of the root object's other components by component name (the rescue mode's settings).
    std::map<std::string, nlohmann::ordered_json, std::less<>> m_components;

    LevelBundleInfo* GetBundleInfo() const { return m_bundleInfo.get(); }
    /// The record of a component, or null when the root object has none of that name.
    const nlohmann::ordered_json* GetComponent(std::string_view name) const {
        auto it = m_components.find(name);
        return it == m_components.end() ? nullptr : &it->second;
    }
};

}  // namespace Morvu
