/*
 * Formats a level name with the group first: group 0, index 5 gives "LevelName_0:5".
 */
#include "core/LevelName.h"

namespace Morvu {

std::string LevelName::ToString() const {
    return "LevelName_" + std::to_string(m_group) + ":" + std::to_string(m_index);
}

}  // namespace Morvu
