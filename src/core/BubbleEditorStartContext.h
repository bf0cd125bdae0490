#pragma once
#include "core/GameStartParam.h"

namespace Morvu {

/// The start parameter type of the level editor's scene.
class BubbleEditorStartContext : public GameStartParam {
public:
    std::shared_ptr<GameStartParam> Clone() const override;
};

}  // namespace Morvu
