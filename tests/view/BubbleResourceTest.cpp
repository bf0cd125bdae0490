// The registry of bubble art: colour skins, the remap, random colours, templates, boosters and the blocker.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/render/Sprite.h"
#include "view/BubbleResource.h"
#include "view/BubbleResourceExtensions.h"
#include "view/ColorBubbleView.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Morvu::GameItemName;

// Starts the runtime and fetches the registry for each test. Tests edit its lists in place and
// expect to begin with unedited ones, so a registry that outlived Shutdown would carry a remap or
// an extra template into the next test.
class BubbleResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Init();
        resource = BubbleResource::Instance();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(resource, nullptr);
    }
    void TearDown() override { Engine::Runtime::Shutdown(); }
    // Skins are numbered from 1 as colours are, so Skin(9) is list entry 8. The number must be 1
    // to 9; 0 would turn into a huge index.
    const BubbleColorSkinDesc* Skin(int number) const { return &resource->m_colorSkinDescList[static_cast<size_t>(number - 1)]; }

    BubbleResource* resource = nullptr;
    // As a member it exists before SetUp runs, so errors logged while the registry is being built
    // can be captured too.
    Engine::LogCapture log;
};

TEST_F(BubbleResourceTest, IsBuiltOnceWithNineDistinctSkins) {
    EXPECT_EQ(BubbleResource::Instance(), resource);
    ASSERT_EQ(resource->GetColorNumber(), 9);
    std::set<const Engine::Sprite*> bases;
    for (const BubbleColorSkinDesc& skin : resource->m_colorSkinDescList) {
        ASSERT_NE(skin.baseSprite, nullptr);
        EXPECT_NE(skin.extraPigmentSprite, nullptr);
        EXPECT_NE(skin.gemSprite, nullptr);
        EXPECT_NE(skin.fragileColorSprite, nullptr);
        EXPECT_EQ(skin.GetByIndex(0), skin.baseSprite);
        EXPECT_EQ(skin.GetByIndex(1), skin.extraPigmentSprite);
        EXPECT_EQ(skin.GetByIndex(2), skin.gemSprite);
        // Index 3 is past the end and gives null: the fragile colour sprite is reached through its
        // own getter, not by index.
        EXPECT_EQ(skin.GetByIndex(3), nullptr);
        bases.insert(skin.baseSprite.get());
    }
    // The set drops repeated pointers, so nine entries mean that no two skins share a base sprite.
    EXPECT_EQ(bases.size(), 9u);
    EXPECT_EQ(resource->GetRandomColorSprite(), Skin(9)->baseSprite);
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
}

TEST_F(BubbleResourceTest, AColourOutsideOneToNineShowsThePlaceholderSkin) {
    // Covers both sides of the range, and 9 itself, whose own skin is the placeholder.
    for (int color : {0, 9, 10, 12, 255, -1}) EXPECT_EQ(&resource->GetColorDesc(color), Skin(9)) << color;
    for (int color = 1; color <= 9; ++color) {
        EXPECT_EQ(&resource->GetColorDesc(color), Skin(color));
        EXPECT_EQ(resource->GetColorSprite(color), Skin(color)->baseSprite);
        EXPECT_EQ(resource->GetFragileColorSprite(color), Skin(color)->fragileColorSprite);
    }
}

TEST_F(BubbleResourceTest, APigmentPastTheSkinsIsNotReadButShowsThePlaceholder) {
    // Level files allow pigments 0 to 255.
    for (int pigment : {0, 10, 200, 255}) EXPECT_EQ(resource->GetExtraPigmentSprite(pigment), Skin(9)->extraPigmentSprite) << pigment;
    EXPECT_EQ(resource->GetExtraPigmentSprite(4), Skin(4)->extraPigmentSprite);
    // The position is the colour and the value is the skin: entry 3 holds 7, so pigment 3 shows
    // skin 7. A pigment of 200 lies past the ten entries and falls back to skin 9.
    resource->m_remapColorIndex = {0, 5, 2, 7, 1, 8, 3, 6, 4, 9};
    EXPECT_EQ(resource->GetExtraPigmentSprite(3), Skin(7)->extraPigmentSprite);
    EXPECT_EQ(resource->GetExtraPigmentSprite(200), Skin(9)->extraPigmentSprite);
}

TEST_F(BubbleResourceTest, TheRemapListChoosesTheSkinOnceItHoldsEntries) {
    // With an empty list each colour maps to itself.
    EXPECT_EQ(&resource->GetColorDesc(3), Skin(3));
    EXPECT_EQ(resource->GetMappedColor(3), 3);
    resource->m_remapColorIndex = {0, 5, 2, 7, 1, 8, 3, 6, 4, 9};
    EXPECT_EQ(&resource->GetColorDesc(3), Skin(7));
    EXPECT_EQ(&resource->GetColorDesc(1), Skin(5));
    EXPECT_EQ(&resource->GetColorDesc(0), Skin(9));
    EXPECT_EQ(resource->GetMappedColor(3), 7);
    // A remap entry past the skins stops at the last one.
    resource->m_remapColorIndex = {0, 40, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(&resource->GetColorDesc(1), Skin(9));
}

TEST_F(BubbleResourceTest, RemapColorShufflesOneToEightBetweenZeroAndNine) {
    // A fixed seed gives the same shuffles on every run, so the check for differing orders cannot
    // fail by chance.
    Engine::Random::InitState(7);
    std::set<std::vector<int>> orders;
    for (int round = 0; round < 6; ++round) {
        resource->RemapColor();
        const std::vector<int>& list = resource->m_remapColorIndex;
        ASSERT_EQ(list.size(), 10u);
        EXPECT_EQ(list.front(), 0);
        EXPECT_EQ(list.back(), 9);
        // Sorting a copy without the two fixed ends shows that the middle holds 1 to 8 once each,
        // while the list itself keeps its order for the set below.
        std::vector<int> middle(list.begin() + 1, list.end() - 1);
        std::sort(middle.begin(), middle.end());
        EXPECT_EQ(middle, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        orders.insert(list);
    }
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(BubbleResourceTest, ARandomColorIsNeverThePlaceholder) {
    Engine::Random::InitState(11);
    std::set<int> seen;
    // Comparing the whole set checks two things: nothing outside 1 to 8 is drawn, and each of the
    // eight does turn up. That needs many draws.
    for (int i = 0; i < 2000; ++i) seen.insert(resource->GetRandomColor());
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(BubbleResourceTest, EveryBubbleTypeWithAViewHasATemplateAndALaterDuplicateWins) {
    // LastIndex is itself a valid type, so the loop includes it.
    for (int type = 1; type <= BubbleKind::LastIndex; ++type) {
        BubbleView* view = resource->GetTemplate(static_cast<BubbleKind::Type>(type));
        if (type == static_cast<int>(BubbleKind::Type::BallReward)) {
            EXPECT_EQ(view, nullptr);
            continue;
        }
        ASSERT_NE(view, nullptr) << type;
        EXPECT_EQ(static_cast<int>(view->m_bubbleKind()), type);
        // Templates are kept inactive, so they do not appear in the scene themselves.
        EXPECT_FALSE(view->gameObject()->activeSelf());
    }
    EXPECT_EQ(resource->GetTemplate(BubbleKind::Type::None), nullptr);

    BubbleView* first = resource->GetTemplate(BubbleKind::Type::Color);
    // The copy has the same kind as the first, so both compete for one place in the lookup table.
    auto* later = Engine::GameObject::Instantiate(*first);
    resource->m_bubbleTemplates.push_back(later);
    // The table stands until it is dropped, as when the asset is loaded or edited.
    EXPECT_EQ(resource->GetTemplate(BubbleKind::Type::Color), first);
    // Dropping the table makes the next lookup rebuild it from the list, where the later entry
    // replaces the earlier. Without the reset, a change to m_bubbleTemplates goes unnoticed.
    resource->m_blockTemplateSorted.reset();
    EXPECT_EQ(resource->GetTemplate(BubbleKind::Type::Color), later);
}

TEST_F(BubbleResourceTest, TheFirstBoosterDescriptionOfANameIsTheOneFound) {
    using Name = GameItemName::Name;
    const std::vector<std::pair<Name, BubbleKind::Type>> boosters = {{Name::Bomb, BubbleKind::Type::BigBomb},
                                                                     {Name::Rainbow, BubbleKind::Type::Rainbow},
                                                                     {Name::Fireball, BubbleKind::Type::FireBall},
                                                                     {Name::Lightning, BubbleKind::Type::Lightning}};
    for (const auto& [name, kind] : boosters) {
        const Morvu::BoosterInfo* info = resource->GetBoosterInfo(name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->bubbleDef.kindType, kind);
        EXPECT_FALSE(info->title.empty());
    }
    // A name without a description gives null, so callers have to check before reading it.
    EXPECT_EQ(resource->GetBoosterInfo(Name::Coin), nullptr);
    EXPECT_EQ(resource->GetBoosterInfo(Name::AddBubble), nullptr);

    Morvu::BoosterInfo second = *resource->GetBoosterInfo(Name::Rainbow);
    // Only the unlock level differs from the first entry, so it tells which of the two was found.
    // Here the earlier entry wins, the opposite of the templates.
    second.unlockLevel = 99;
    resource->m_boosterInfo.push_back(second);
    EXPECT_NE(resource->GetBoosterInfo(Name::Rainbow)->unlockLevel, 99);
}

TEST_F(BubbleResourceTest, TheBlockerClosesOnItsFirstFrameAndOpensOnItsLast) {
    // With a single frame, open and closed would show the same sprite.
    ASSERT_GE(resource->m_blockerSprites.size(), 2u);
    EXPECT_EQ(BubbleResourceExtensions::GetBlockerSprite(*resource, true), resource->m_blockerSprites.front());
    EXPECT_EQ(BubbleResourceExtensions::GetBlockerSprite(*resource, false), resource->m_blockerSprites.back());
    EXPECT_NE(resource->m_blockerSprites.front(), resource->m_blockerSprites.back());
    resource->m_blockerSprites.clear();
    // An empty list has no first frame to return, so the result is null.
    EXPECT_EQ(BubbleResourceExtensions::GetBlockerSprite(*resource, true), nullptr);
}

}  // namespace
