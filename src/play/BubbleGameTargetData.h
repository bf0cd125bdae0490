#pragma once
// The pictures of the level goals.
#include <memory>
#include <vector>

#include "board/BubbleGemType.h"
#include "board/BubbleGameTargetType.h"

namespace Engine {
class Sprite;
}

namespace Morvu::BubbleGameNS {

/// The icon of each kind of goal: a goal type, for collecting goals the gem kind, and the picture.
class BubbleGameTargetData {
public:
    struct TargetDef {
        BubbleGameTargetType targetType = BubbleGameTargetType::None;
        BubbleGemType gemType = BubbleGemType::None;
        std::shared_ptr<Engine::Sprite> icon;
    };

    std::vector<TargetDef> targetDefs;
};

}  // namespace Morvu::BubbleGameNS
