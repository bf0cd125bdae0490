#pragma once
// The pictures of the level goals.
#include <memory>
#include <vector>

#include "board/BubbleGemType.h"
#include "board/BubbleGameTargetType.h"
#include "play/BubbleGame.h"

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

    /// The icon entry of a goal: the first clearing entry for a clearing goal, the first collecting entry of
    /// the goal bubble's gem kind for a collecting goal; none for any other goal or without a match.
    const TargetDef* GetTargetDef(const BubbleGame::BubbleGameTarget& gameTarget) const;

    std::vector<TargetDef> targetDefs;
};

}  // namespace Morvu::BubbleGameNS
