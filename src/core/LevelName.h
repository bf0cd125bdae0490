#pragma once
// Identifies a level by its index within a level group and the group (group 0 is the main group).
#include <string>

namespace Morvu {

class LevelName {
public:
    constexpr LevelName() = default;
    constexpr LevelName(int group, int index) : m_index(index), m_group(group) {}

    constexpr int index() const { return m_index; }
    constexpr int group() const { return m_group; }

    constexpr bool IsValid() const { return m_index != -1 && m_group != -1; }
    constexpr bool Equals(const LevelName& other) const { return m_index == other.m_index && m_group == other.m_group; }
    constexpr bool IsMainGroup() const { return m_group == 0; }
    constexpr LevelName WithIndex(int i) const { return LevelName(m_group, i); }
    /// "LevelName_{group}:{index}".
    std::string ToString() const;

    constexpr bool operator==(const LevelName& other) const { return Equals(other); }

    static const LevelName InvalidLevelName;

private:
    int m_index = -1;
    int m_group = -1;
};

inline constexpr LevelName LevelName::InvalidLevelName{-1, -1};

}  // namespace Morvu
