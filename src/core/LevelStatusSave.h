#pragma once
// The saved progress of one level group, kept in the file "LD_" + group name in the data folder.
#include <memory>
#include <string>
#include <vector>

#include "core/LevelStatus.h"

namespace Morvu {

class LevelStatusSave {
public:
    static constexpr const char* kFilePrefix = "LD_";
    static constexpr int kVersion = 1;

    /// Entry i belongs to level index i. The entries keep their addresses for the save's life.
    std::vector<std::unique_ptr<LevelStatus>> m_levelStatus;
    bool m_isSorted = false;
    int m_version = kVersion;
    /// Set when the group changed and must be written.
    bool m_dirty = false;
    /// The group name.
    std::string levelName;

    static std::string GetPath(const std::string& groupName);
    /// The group's saved progress; a missing or unreadable file (and ".old" copy) gives all statuses at zero.
    static std::unique_ptr<LevelStatusSave> Load(const std::string& groupName);

    /// Writes the file whole, keeping the previous copy. False when the write failed.
    bool Save() const;
    /// Appends all-zero statuses until there are at least `maxLevel`; never removes any.
    void SetMaxLevel(int maxLevel);
    /// The status at that index, or null outside the list.
    LevelStatus* Get(int levelIndex) const;
    /// Same group name and a copy of every status; version and dirty flag are not copied.
    std::unique_ptr<LevelStatusSave> Clone() const;
    /// The stored form: {"m_levelStatus":[...],"m_version":1,"levelName":"..."}.
    std::string ToJson() const;
};

}  // namespace Morvu
