#pragma once
// Normalisation of bubble definitions for their type.
#include "board/BubbleDef.h"
#include "board/BubbleKind.h"
#include "board/BubbleTagDef.h"

namespace Morvu::BubbleGameNS {

/// Normalises a definition for its bubble type: keeps only the tags the type may carry, forces the fields
/// the type fixes and clears the states it cannot have. One stateless builder per type; building twice
/// gives the same result as building once.
class BubbleDefBuilder {
public:
    /// The rule of one bubble type.
    class Builder {
    public:
        virtual ~Builder() = default;
        /// The tags the type may carry.
        virtual BubbleTagDef::Tag allowTag() const = 0;
        /// The type's own rule, applied after the common steps of BuildDef.
        virtual void OnBuild(BubbleDef& def) const = 0;
        void BuildDef(BubbleDef& def) const;
    };

    /// Gives each builder class its one instance, made on first use and kept for the life of the program.
    template <typename T>
    class BuilderOf : public Builder {
    public:
        static const T& Instance() {
            static const T instance;
            return instance;
        }
    };

    class ColorBubbleBuilder;
    class EmptyBubbleBuilder;
    class WoodBubbleBuilder;
    class IronBubbleBuilder;
    class DirectionalLaserBubbleBuilder;
    class LightningBubbleBuilder;
    class BombBubbleBuilder;
    class CloneBubbleBuilder;
    class TintBombBubbleBuilder;
    class ModifiedBubbleBuilder;
    class BlackHoleBubbleBuilder;
    class IceBubbleBuilder;
    class LittleSpiritBubbleBuilder;
    class SpiritBubbleBuilder;
    class FireBallBubbleBuilder;
    class RainbowBubbleBuilder;
    class BigBombBubbleBuilder;
    class SwitchBubbleBuilder;
    class VolcanoBubbleBuilder;
    class SmokeBubbleBuilder;
    class GemBubbleBuilder;
    class SlateBubbleBuilder;
    class Iron2BubbleBuilder;
    class Iron3BubbleBuilder;
    class WheelBubbleBuilder;
    class RandomBoosterBuilder;
    class ChameleonBubbleBuilder;
    class PowerBubbleBuilder;

    /// Normalises `def` in place with the builder of its type. A type without builder or out of range is
    /// logged as an exception and leaves `def` untouched; the result tells whether the definition was built.
    static bool Build(BubbleDef& def);

    /// The builder of a type; null for None, BallReward, Animal_1, Animal_3 and Animal_7. Throws
    /// std::out_of_range naming the argument "type" for a value above BubbleKind::LastIndex.
    static const Builder* GetBuilder(BubbleKind::Type type);
};

}  // namespace Morvu::BubbleGameNS
