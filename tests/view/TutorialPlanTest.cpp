// Which tutorial steps the start of each shipped level shows, from the shipped booster descriptions and the
// shipped game configuration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/BoosterInfo.h"
#include "data/GameConfig.h"
#include "data/GameDataConfig.h"
#include "support/BoardFixture.h"
#include "engine/core/Paths.h"
#include "view/TutorialManager.h"
#include "view/TutorialPanel.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Steps = std::vector<std::string>;

class TutorialPlanTest : public TestSupport::BoardFixture {
protected:
    // Keys the configured entries by their levelIndex; emplace keeps the first entry when two
    // share an index. Without a loaded configuration the map is empty, so a loop over the result
    // checks nothing unless the test first asserts that it holds something.
    static std::map<int, Morvu::GameConfig::BubbleTutorials> ShippedExplains() {
        std::map<int, Morvu::GameConfig::BubbleTutorials> explains;
        Morvu::GameDataConfig* config = Morvu::GameDataConfig::DefaultInstance();
        if (config != nullptr && config->GetConfig() != nullptr)
            for (const auto& entry : config->GetConfig()->bubbleGame.bubbleExplainList) explains.emplace(entry.levelIndex, entry);
        return explains;
    }
};

TEST_F(TutorialPlanTest, EveryShippedLevelShowsTheStepsOfItsNumber) {
    const Steps swipe{"Tutorial_Swipe"}, swap{"Tutorial_SwapBubble"}, reflection{"Tutorial_Reflection"},
        gems{"Tutorial_CollectableBubble"}, energy{"Tutorial_EnergyBooster_Unlock"}, booster{"Tutorial_BoosterExplain"},
        bubble{"Tutorial_BubbleExplain"};
    // By level number (counted from 1); every other level shows none.
    const std::map<int, Steps> expected{
        {1, swipe},   {3, swap},    {4, reflection}, {6, energy},  {7, gems},    {9, booster},
        {12, energy}, {13, bubble}, {15, {"Tutorial_BoosterExplain", "Tutorial_BubbleExplain"}},
        {17, bubble}, {19, bubble}, {21, bubble},    {25, bubble}, {27, bubble}, {29, bubble},
        {31, bubble}, {33, bubble}, {40, bubble},    {42, bubble}, {44, bubble}, {51, bubble}, {54, bubble},
        {57, bubble}, {61, bubble}, {66, bubble}, {71, bubble}, {73, bubble}, {76, bubble}, {81, bubble},
        {91, bubble}};
    const auto levels = ShippedLevels(0);
    // The floor keeps a failed or short load from passing: with no levels, the loop below would
    // have nothing to compare.
    ASSERT_GE(levels.size(), 100u);
    const auto explains = ShippedExplains();
    ASSERT_FALSE(explains.empty());
    for (int index = 0; index < static_cast<int>(levels.size()); ++index) {
        // The index counts from 0 and the table from 1: index 14 looks up level 15 and expects the
        // booster step before the bubble step, since comparing vectors also compares order.
        const auto found = expected.find(index + 1);
        const Steps want = found != expected.end() ? found->second : Steps{};
        EXPECT_EQ(TutorialManager::StartupSteps(index, Morvu::BoosterInfoTable::Shipped(), explains), want)
            << "level " << index + 1;
    }
}

// Without its own text the explanation falls back to the general "a new kind of bubble" line.
TEST_F(TutorialPlanTest, EveryExplainedBubbleHasItsOwnText) {
    std::ifstream file(Engine::Paths::sourceAssetsPath() + "/terms/en.json");
    // With exceptions turned off, a missing or malformed file gives a discarded value, for which
    // is_object is false, so the assertion ends the test before any term is looked up.
    const nlohmann::json english = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(english.is_object());
    const auto explains = ShippedExplains();
    ASSERT_FALSE(explains.empty());
    for (const auto& [level, entry] : explains) {
        const std::string term = "Tutorial_Explain_" + entry.iconName;
        // The term must be tested with contains first, because operator[] on a const json object
        // requires the key to exist.
        EXPECT_TRUE(english.contains(term) && !english[term].get<std::string>().empty()) << "level " << level << ": " << term;
    }
}

TEST_F(TutorialPlanTest, OnlyTheFirstBoosterOfAnUnlockLevelIsExplained) {
    std::vector<Morvu::BoosterInfo> boosters(2);
    boosters[0].boosterName = Morvu::GameItemName::Name::Lightning;
    boosters[0].unlockLevel = 2;
    boosters[1].boosterName = Morvu::GameItemName::Name::Bomb;
    boosters[1].unlockLevel = 2;
    // Both boosters unlock at level 2 and the first in the vector wins. Comparing addresses shows
    // that the result points into the vector passed in, so it is valid only as long as that vector
    // is.
    EXPECT_EQ(TutorialManager::UnlockedAt(boosters, 2), &boosters[0]);
    // UnlockedAt takes a level number but StartupSteps an index, so index 1 is level 2 here. The
    // empty explanation map leaves the boosters to supply the step.
    EXPECT_EQ(TutorialManager::StartupSteps(1, boosters, {}), Steps{"Tutorial_BoosterExplain"});
    EXPECT_EQ(TutorialManager::UnlockedAt(boosters, 3), nullptr);
}

TEST_F(TutorialPlanTest, EveryExplainedBubbleHasItsIconInTheStreamingFolder) {
    for (const auto& [level, entry] : ShippedExplains()) {
        const std::string address = Tutorial_BubbleExplain::IconAddress(Engine::Paths::streamingAssetsPath(), entry.iconName);
        ASSERT_EQ(address.rfind("file://", 0), 0u) << address;
        EXPECT_TRUE(std::filesystem::exists(address.substr(7))) << "level " << level << ": " << address;
    }
    EXPECT_EQ(Tutorial_BubbleExplain::IconAddress("jar:file:///app.apk!/assets", "Ice"),
              "jar:file:///app.apk!/assets/BubbleTutorials/Ice.png");
}

}  // namespace
