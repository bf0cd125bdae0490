#pragma once
// The text of a resource shipped with the game: "<streaming folder>/Resources/<name>.json".
#include <optional>
#include <string>

namespace Morvu {

class ResourceText {
public:
    static std::string PathOf(const std::string& name);
    /// The resource's text, or none (with an error in the log) when it is missing or unreadable.
    static std::optional<std::string> Load(const std::string& name);
};

}  // namespace Morvu
