#pragma once
#include <memory>

namespace Morvu {

/// Base of everything handed to a scene when it is started.
class GameStartParam {
public:
    virtual ~GameStartParam() = default;
    /// A shallow copy: every field copied, objects referenced by fields shared. Subclasses override it
    /// with a copy of their own type.
    virtual std::shared_ptr<GameStartParam> Clone() const;
};

using GameStartParamPtr = std::shared_ptr<GameStartParam>;

}  // namespace Morvu
