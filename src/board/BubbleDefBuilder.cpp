/*
 * Brings a bubble definition into the one form its type allows. Build picks the type's builder
 * from a table; BuildDef then drops foreign tags, resets the derived fields and calls the
 * builder's OnBuild, which sets what the type fixes. Since OnBuild runs after the tag mask, it can
 * add tags or states that the common steps have just removed. The builders hold no data, so one
 * shared instance of each serves all definitions. A new type needs a builder class and an entry in
 * the GetBuilder table.
 */
#include "board/BubbleDefBuilder.h"

#include <array>
#include <stdexcept>
#include <string>

#include "board/BubbleDefExtension.h"
#include "engine/core/Log.h"

namespace Morvu::BubbleGameNS {

using Tag = BubbleTagDef::Tag;
using Kind = BubbleKind::Type;

namespace {

// A colour for a type that must have one: none becomes the first colour, anything past the last the last.
uint8_t ValidColor(uint8_t color) {
    if (color < BubbleDef::kColorIndexStart) return BubbleDef::kColorIndexStart;
    // BuildDef has already capped `color`, so this branch matters for `fragileColor`, which
    // arrives as stored.
    if (color > BubbleDef::kColorIndexLast) return BubbleDef::kColorIndexLast;
    return color;
}

// The rule shared by the breakable types without colour.
void MakeFragileWithoutColor(BubbleDef& def) {
    def.color = BubbleDef::kNoColorIndex;
    def.fragile = 1;
    // Zero lets a hit of any colour count. It must be cleared here because BuildDef keeps
    // `fragileColor` once `fragile` is non-zero.
    def.fragileColor = 0;
}

// Shared by Build, which logs it, and GetBuilder, which throws it. It gives the number because the
// value lies outside the known types.
std::string OutOfRangeMessage(Kind type) {
    return "Bubble kind " + std::to_string(static_cast<int>(type)) + " is out of range (argument \"type\")";
}

}  // namespace

// The order matters: mask the tags, reset, let the type's rule run, then tidy up. `rotation` and
// `extraPigment` pass through unless OnBuild changes them.
void BubbleDefBuilder::Builder::BuildDef(BubbleDef& def) const {
    const Tag allowed = allowTag();
    const Tag tags = def.tags & allowed;
    // These three are derived from the type, so values left from an earlier build as another type
    // must not survive. OnBuild sets them again where needed.
    def.patternType = BubblePattern::Type::One;
    def.fragile = 0;
    def.gemType = BubbleGemType::None;
    def.tags = tags;
    // This tests the tags the bubble really has, since no builder adds Blocker by itself. The next
    // two test what the type may have, because its own tag may be missing until OnBuild adds it: a
    // Modified bubble stored without the tag still keeps `modifiedAddState`.
    if (!BubbleDefExtension::HasAnyTag(tags, Tag::Blocker)) def.blockerCloseState = false;
    if (!BubbleDefExtension::HasAnyTag(allowed, Tag::Modified)) def.modifiedAddState = false;
    if (!BubbleDefExtension::HasAnyTag(allowed, Tag::Absorb)) def.blackHoleCloseState = false;
    if (def.color > BubbleDef::kColorIndexLast) def.color = BubbleDef::kColorIndexLast;
    OnBuild(def);
    // Has to follow OnBuild, as `fragile` is zero until then. A Color bubble stored with
    // `fragileColor` 4 ends with 0, while a Chameleon keeps its 4.
    if (def.fragile == 0) def.fragileColor = 0;
}

class BubbleDefBuilder::ColorBubbleBuilder final : public BuilderOf<ColorBubbleBuilder> {
public:
    Tag allowTag() const override {
        return Tag::Wing | Tag::Clouded | Tag::AttachedFireElf | Tag::Chameleon | Tag::SpiderWeb | Tag::Timbo |
               Tag::Blocker | Tag::Cuttlefish;
    }
    // A stored colour of 0 becomes 1, while 9 stays 9, so the placeholder for a colour picked
    // later survives.
    void OnBuild(BubbleDef& def) const override { def.color = ValidColor(def.color); }
};

class BubbleDefBuilder::EmptyBubbleBuilder final : public BuilderOf<EmptyBubbleBuilder> {
public:
    Tag allowTag() const override { return Tag::Wing | Tag::Penetrable | Tag::Timbo | Tag::Blocker; }
    void OnBuild(BubbleDef& def) const override {
        MakeFragileWithoutColor(def);
        def.rotation = 0;
        // Added even when the data omits it, so IsPenetrable holds for every built Empty bubble.
        BubbleDefExtension::AddTag(def, Tag::Penetrable);
    }
};

// Breaks after one hit like Empty, but Penetrable is masked away, and Clouded and SpiderWeb may
// stay.
class BubbleDefBuilder::WoodBubbleBuilder final : public BuilderOf<WoodBubbleBuilder> {
public:
    Tag allowTag() const override { return Tag::Wing | Tag::Clouded | Tag::SpiderWeb | Tag::Timbo | Tag::Blocker; }
    void OnBuild(BubbleDef& def) const override {
        MakeFragileWithoutColor(def);
        def.rotation = 0;
    }
};

namespace {
// Iron bubbles of every strength: colourless, unturned and always under a closed blocker.
void BuildIron(BubbleDef& def) {
    def.color = BubbleDef::kNoColorIndex;
    def.rotation = 0;
    // BuildDef has just cleared this state, because iron may not carry the Blocker tag. Setting it
    // here makes IsBlocked true without that tag, so code must not take the tag as the sign of a
    // closed blocker.
    def.blockerCloseState = true;
}
// One mask for the three iron types, so a tag added here reaches all of them.
constexpr Tag kIronAllowTag = Tag::Wing | Tag::Timbo;
}  // namespace

class BubbleDefBuilder::IronBubbleBuilder final : public BuilderOf<IronBubbleBuilder> {
public:
    Tag allowTag() const override { return kIronAllowTag; }
    void OnBuild(BubbleDef& def) const override { BuildIron(def); }
};

// Builds exactly as Iron does; after the build, only `kindType` tells the strengths apart.
class BubbleDefBuilder::Iron2BubbleBuilder final : public BuilderOf<Iron2BubbleBuilder> {
public:
    Tag allowTag() const override { return kIronAllowTag; }
    void OnBuild(BubbleDef& def) const override { BuildIron(def); }
};

class BubbleDefBuilder::Iron3BubbleBuilder final : public BuilderOf<Iron3BubbleBuilder> {
public:
    Tag allowTag() const override { return kIronAllowTag; }
    void OnBuild(BubbleDef& def) const override { BuildIron(def); }
};

class BubbleDefBuilder::DirectionalLaserBubbleBuilder final : public BuilderOf<DirectionalLaserBubbleBuilder> {
public:
    Tag allowTag() const override {
        return Tag::Wing | Tag::Clouded | Tag::SpiderWeb | Tag::DirectionalLaser | Tag::Timbo | Tag::Blocker;
    }
    // `rotation` is left as stored, because it holds the direction of the laser.
    void OnBuild(BubbleDef& def) const override {
        def.color = BubbleDef::kNoColorIndex;
        BubbleDefExtension::AddTag(def, Tag::DirectionalLaser);
    }
};

class BubbleDefBuilder::LightningBubbleBuilder final : public BuilderOf<LightningBubbleBuilder> {
public:
    Tag allowTag() const override {
        // Booster is allowed but not added, so a Lightning bubble is a booster only if its data
        // says so. FireBall, Rainbow and BigBomb get that tag by force.
        return Tag::Lightning | Tag::Wing | Tag::Clouded | Tag::SpiderWeb | Tag::Booster | Tag::Timbo | Tag::Blocker;
    }
    void OnBuild(BubbleDef& def) const override {
        def.color = BubbleDef::kNoColorIndex;
        BubbleDefExtension::AddTag(def, Tag::Lightning);
    }
};

class BubbleDefBuilder::BombBubbleBuilder final : public BuilderOf<BombBubbleBuilder> {
public:
    Tag allowTag() const override { return Tag::Bomb | Tag::Wing | Tag::SpiderWeb | Tag::Timbo | Tag::Blocker; }
    // `fragile` stays 0 here, so BuildDef also clears any stored `fragileColor`.
    void OnBuild(BubbleDef& def) const override {
        def.color = BubbleDef::kNoColorIndex;
        BubbleDefExtension::AddTag(def, Tag::Bomb);
    }
};

class BubbleDefBuilder::CloneBubbleBuilder final : public BuilderOf<CloneBubbleBuilder> {
public:
    Tag allowTag() const override { return Tag::Wing | Tag::SpiderWeb | Tag::ColorClone | Tag::Timbo | Tag::Blocker; }
    void OnBuild(BubbleDef& def) const override {
        def.color = BubbleDef::kNoColorIndex;
        def.rotation = 0;
        // With no colour of its own, the bubble counts in IsColorKindBubble only through this tag.
        BubbleDefExtension::AddTag(def, Tag::ColorClone);
    }
};

class BubbleDefBuilder::TintBombBubbleBuilder final : public BuilderOf<TintBombBubbleBuilder> {
public:
    Tag allowTag() const override { return Tag::Wing | Tag::SpiderWeb | Tag::Timbo | Tag::Blocker | Tag::TintBomb; }
    // `rotation` is kept as stored, unlike in the clone builder above.
    void OnBuild(BubbleDef& def) const override {
        def.color = BubbleDef::kNoColorIndex;
        BubbleDefExtension::AddTag(def, Tag::TintBomb);
    }
};

class BubbleDefBuilder::ModifiedBubbleBuilder final : public BuilderOf<ModifiedBubbleBuilder> {
public:
    // The only mask with Modified, so `modifiedAddState` is reset to false for every other type.
    Tag allowTag() const override { return Tag::Wing | Tag::Timbo | Tag::Blocker | Tag::Modified; }
    void OnBuild(BubbleDef& def) const override {
        def.color = BubbleDef::kNoColorIndex;
        BubbleDefExtension::AddTag(def, Tag::Modified);
    }
};

class BubbleDefBuilder::BlackHoleBubbleBuilder final : public BuilderOf<BlackHoleBubbleBuilder> {
public:
    Tag allowTag() const override {
        return Tag::Absorb | Tag::Wing | Tag::AutoSwitchAbsorbState | Tag::Timbo | Tag::Blocker;
    }
    void OnBuild(BubbleDef& def) const override {
        def.color = BubbleDef::kNoColorIndex;
        // Only a black hole that switches by itself may start closed. One stored as closed without
        // AutoSwitchAbsorbState comes out open.
        if (!BubbleDefExtension::HasAnyTag(def, Tag::AutoSwitchAbsorbState)) def.blackHoleCloseState = false;
        BubbleDefExtension::AddTag(def, Tag::Absorb);
    }
};

class BubbleDefBuilder::IceBubbleBuilder final : public BuilderOf<IceBubbleBuilder> {
public:
    Tag allowTag() const override { return Tag::Wing | Tag::SpiderWeb | Tag::Timbo | Tag::Blocker; }
    void OnBuild(BubbleDef& def) const override {
        def.color = BubbleDef::kNoColorIndex;
        // Two hits are needed, where the other fragile types take one. The colour limit is cleared
        // by hand because BuildDef does so only when `fragile` is 0.
        def.fragile = 2;
        def.fragileColor = 0;
    }
};

class BubbleDefBuilder::LittleSpiritBubbleBuilder final : public BuilderOf<LittleSpiritBubbleBuilder> {
public:
    Tag allowTag() const override {
        return Tag::Wing | Tag::LittleSpirit | Tag::SpiderWeb | Tag::Timbo | Tag::Blocker;
    }
    void OnBuild(BubbleDef& def) const override {
        def.color = BubbleDef::kNoColorIndex;
        BubbleDefExtension::AddTag(def, Tag::LittleSpirit);
    }
};

class BubbleDefBuilder::SpiritBubbleBuilder final : public BuilderOf<SpiritBubbleBuilder> {
public:
    Tag allowTag() const override { return Tag::Wing | Tag::SpiderWeb | Tag::Timbo | Tag::Blocker | Tag::FireElf; }
    // The tag that marks this type is FireElf; a stored LittleSpirit tag is masked away.
    void OnBuild(BubbleDef& def) const override {
        def.color = BubbleDef::kNoColorIndex;
        BubbleDefExtension::AddTag(def, Tag::FireElf);
    }
};

class BubbleDefBuilder::FireBallBubbleBuilder final : public BuilderOf<FireBallBubbleBuilder> {
public:
    // Blocker is not allowed, so a stored closed blocker is opened by BuildDef. The same holds for
    // Rainbow and BigBomb.
    Tag allowTag() const override { return Tag::Wing | Tag::Booster | Tag::FireBall; }
    void OnBuild(BubbleDef& def) const override {
        def.color = BubbleDef::kNoColorIndex;
        BubbleDefExtension::AddTag(def, Tag::Booster | Tag::FireBall);
    }
};

class BubbleDefBuilder::RainbowBubbleBuilder final : public BuilderOf<RainbowBubbleBuilder> {
public:
    Tag allowTag() const override { return Tag::MatchAllColor | Tag::Wing | Tag::Booster; }
    // IsColorKindBubble is false for this bubble, as it has neither a colour nor ColorClone. Code
    // that matches colours has to look at MatchAllColor as well.
    void OnBuild(BubbleDef& def) const override {
        def.color = BubbleDef::kNoColorIndex;
        BubbleDefExtension::AddTag(def, Tag::MatchAllColor | Tag::Booster);
    }
};

class BubbleDefBuilder::BigBombBubbleBuilder final : public BuilderOf<BigBombBubbleBuilder> {
public:
    // The plain Bomb tag is not in the mask, so a big bomb never keeps it through a build.
    Tag allowTag() const override { return Tag::Wing | Tag::Booster | Tag::BigBomb; }
    void OnBuild(BubbleDef& def) const override {
        def.color = BubbleDef::kNoColorIndex;
        BubbleDefExtension::AddTag(def, Tag::Booster | Tag::BigBomb);
    }
};

class BubbleDefBuilder::SwitchBubbleBuilder final : public BuilderOf<SwitchBubbleBuilder> {
public:
    Tag allowTag() const override {
        return Tag::Wing | Tag::SpiderWeb | Tag::Timbo | Tag::Blocker | Tag::Switch | Tag::SwitchOff;
    }
    void OnBuild(BubbleDef& def) const override {
        def.color = BubbleDef::kNoColorIndex;
        // SwitchOff is forced too, so every built switch is off. Building a definition again puts
        // the tag back if it was removed in between.
        BubbleDefExtension::AddTag(def, Tag::Switch | Tag::SwitchOff);
    }
};

class BubbleDefBuilder::VolcanoBubbleBuilder final : public BuilderOf<VolcanoBubbleBuilder> {
public:
    // Without Blocker in the mask, a volcano always ends with an open blocker.
    Tag allowTag() const override { return Tag::Wing | Tag::SpiderWeb | Tag::Timbo | Tag::Volcano; }
    void OnBuild(BubbleDef& def) const override {
        def.color = BubbleDef::kNoColorIndex;
        BubbleDefExtension::AddTag(def, Tag::Volcano);
    }
};

class BubbleDefBuilder::SmokeBubbleBuilder final : public BuilderOf<SmokeBubbleBuilder> {
public:
    Tag allowTag() const override { return Tag::Wing | Tag::SpiderWeb | Tag::Timbo | Tag::Smoke; }
    // `smokeCloseState` is neither set nor cleared here and stays as stored.
    void OnBuild(BubbleDef& def) const override {
        MakeFragileWithoutColor(def);
        BubbleDefExtension::AddTag(def, Tag::Smoke);
    }
};

namespace {
// Shared by GemCollect and Power, which may carry the same tags and differ in colour, hits and gem
// type.
constexpr Tag kGemAllowTag = Tag::Wing | Tag::Clouded | Tag::SpiderWeb | Tag::Timbo | Tag::Blocker | Tag::AttachedGem;
}  // namespace

class BubbleDefBuilder::GemBubbleBuilder final : public BuilderOf<GemBubbleBuilder> {
public:
    Tag allowTag() const override { return kGemAllowTag; }
    void OnBuild(BubbleDef& def) const override {
        def.color = ValidColor(def.color);
        // Drops the second colour, so a gem bubble matches by its main colour alone.
        def.extraPigment = 0;
        def.rotation = 0;
        def.gemType = BubbleGemType::Default;
        BubbleDefExtension::AddTag(def, Tag::AttachedGem);
    }
};

class BubbleDefBuilder::PowerBubbleBuilder final : public BuilderOf<PowerBubbleBuilder> {
public:
    Tag allowTag() const override { return kGemAllowTag; }
    void OnBuild(BubbleDef& def) const override {
        // Unlike GemCollect, which must have a colour and is not fragile, this gem bubble is
        // colourless and breaks after one hit.
        MakeFragileWithoutColor(def);
        def.rotation = 0;
        def.gemType = BubbleGemType::Power;
        BubbleDefExtension::AddTag(def, Tag::AttachedGem);
    }
};

class BubbleDefBuilder::SlateBubbleBuilder final : public BuilderOf<SlateBubbleBuilder> {
public:
    // An empty mask strips every stored tag, and OnBuild adds none, so a slate is described by its
    // pattern, rotation and blocker state alone.
    Tag allowTag() const override { return Tag::None; }
    void OnBuild(BubbleDef& def) const override {
        def.color = BubbleDef::kNoColorIndex;
        def.patternType = BubblePattern::Type::Flat3;
        // Wraps instead of capping: the valid range is 0 to 2, so a stored 5 becomes 2. The
        // blocker is then closed without a Blocker tag, as for iron.
        def.rotation = static_cast<uint8_t>(def.rotation % BubblePattern::kFlat3RotationCount);
        def.blockerCloseState = true;
    }
};

class BubbleDefBuilder::WheelBubbleBuilder final : public BuilderOf<WheelBubbleBuilder> {
public:
    // Wing and Timbo, which nearly all other types accept, are removed from a wheel.
    Tag allowTag() const override { return Tag::MoveAround | Tag::SpiderWeb | Tag::Blocker; }
    void OnBuild(BubbleDef& def) const override {
        MakeFragileWithoutColor(def);
        BubbleDefExtension::AddTag(def, Tag::MoveAround);
    }
};

class BubbleDefBuilder::RandomBoosterBuilder final : public BuilderOf<RandomBoosterBuilder> {
public:
    Tag allowTag() const override { return Tag::Wing | Tag::SpiderWeb | Tag::Timbo; }
    void OnBuild(BubbleDef& def) const override {
        MakeFragileWithoutColor(def);
        // RandomBooster is missing from the allowed mask, so each build first strips it and then
        // adds it here. The tag therefore depends on this line, and a repeated build still gives
        // the same result.
        BubbleDefExtension::AddTag(def, Tag::RandomBooster);
    }
};

class BubbleDefBuilder::ChameleonBubbleBuilder final : public BuilderOf<ChameleonBubbleBuilder> {
public:
    Tag allowTag() const override { return Tag::Wing | Tag::Clouded | Tag::SpiderWeb | Tag::Timbo | Tag::Blocker; }
    void OnBuild(BubbleDef& def) const override {
        def.color = BubbleDef::kNoColorIndex;
        def.fragile = 1;
        def.rotation = 0;
        // The colour of this type lives in `fragileColor`, while `color` stays 0. A stored 0
        // becomes 1 and 12 becomes 9, so there is always a colour that hits must have, apart from
        // colourless ones. The Chameleon tag is not allowed here; Color bubbles may carry it.
        def.fragileColor = ValidColor(def.fragileColor);
    }
};

const BubbleDefBuilder::Builder* BubbleDefBuilder::GetBuilder(Kind type) {
    // Filled once, on the first call, and only read afterwards.
    static const std::array<const Builder*, BubbleKind::LastIndex + 1> builders = [] {
        // The empty braces set every slot to null, which is how types without a builder are
        // recognised later.
        std::array<const Builder*, BubbleKind::LastIndex + 1> table{};
        // The index is not checked, so a new type must lie within BubbleKind::LastIndex before it
        // is entered here.
        auto set = [&table](Kind kind, const Builder& builder) { table[static_cast<size_t>(kind)] = &builder; };
        set(Kind::Color, ColorBubbleBuilder::Instance());
        set(Kind::Empty, EmptyBubbleBuilder::Instance());
        set(Kind::Wood, WoodBubbleBuilder::Instance());
        set(Kind::Iron, IronBubbleBuilder::Instance());
        set(Kind::DirectionalLaser, DirectionalLaserBubbleBuilder::Instance());
        set(Kind::Lightning, LightningBubbleBuilder::Instance());
        set(Kind::Bomb, BombBubbleBuilder::Instance());
        set(Kind::ColorClone, CloneBubbleBuilder::Instance());
        set(Kind::TintBomb, TintBombBubbleBuilder::Instance());
        set(Kind::Modified, ModifiedBubbleBuilder::Instance());
        set(Kind::BlackHole, BlackHoleBubbleBuilder::Instance());
        set(Kind::Ice, IceBubbleBuilder::Instance());
        set(Kind::LittleSpirit, LittleSpiritBubbleBuilder::Instance());
        set(Kind::Spirit, SpiritBubbleBuilder::Instance());
        set(Kind::FireBall, FireBallBubbleBuilder::Instance());
        set(Kind::Rainbow, RainbowBubbleBuilder::Instance());
        set(Kind::BigBomb, BigBombBubbleBuilder::Instance());
        set(Kind::Switch, SwitchBubbleBuilder::Instance());
        set(Kind::Volcano, VolcanoBubbleBuilder::Instance());
        set(Kind::Smoke, SmokeBubbleBuilder::Instance());
        set(Kind::GemCollect, GemBubbleBuilder::Instance());
        set(Kind::Slate, SlateBubbleBuilder::Instance());
        set(Kind::Iron2, Iron2BubbleBuilder::Instance());
        set(Kind::Iron3, Iron3BubbleBuilder::Instance());
        set(Kind::Wheel, WheelBubbleBuilder::Instance());
        set(Kind::RandomBooster, RandomBoosterBuilder::Instance());
        set(Kind::Chameleon, ChameleonBubbleBuilder::Instance());
        set(Kind::Power, PowerBubbleBuilder::Instance());
        return table;
    }();
    const auto index = static_cast<size_t>(type);
    if (index >= builders.size()) throw std::out_of_range(OutOfRangeMessage(type));
    // May be null for a type inside the range, so callers must test the result before using it.
    return builders[index];
}

bool BubbleDefBuilder::Build(BubbleDef& def) {
    // Checked before the lookup so that GetBuilder does not throw from here; a bad type read from
    // data gives a log entry and false.
    if (static_cast<int>(def.kindType) > BubbleKind::LastIndex) {
        Engine::Log::Exception(OutOfRangeMessage(def.kindType));
        return false;
    }
    const Builder* builder = GetBuilder(def.kindType);
    if (builder == nullptr) {
        // The type is within range at this point, so the message can use its name instead of its
        // number.
        Engine::Log::Exception("No bubble builder for kind " + std::string(BubbleKind::ToString(def.kindType)));
        return false;
    }
    builder->BuildDef(def);
    return true;
}

}  // namespace Morvu::BubbleGameNS
