// The shot queue: set-up from a level's colours, shot list and move count with the seeded pickers, taking,
// giving back, adding and removing shots, and recolouring when the board's colours change.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "board/BubbleDef.h"
#include "board/ShootBubbleQueue.h"
#include "engine/kernel/GameObject.h"
#include "support/BoardFixture.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Colors = std::vector<uint8_t>;

// The fixture's queue and manager are driven directly, with no round running. A test sets the
// manager's colour lists by hand where the choice of colour depends on the board.
class ShootBubbleQueueTest : public TestSupport::BoardFixture {
protected:
    /// Every shot taken, in order, with the board's colours as they are.
    Colors TakeAll(bool onlyVisible = true) {
        // Taking goes on until the queue returns no shot, so the queue is empty afterwards and a
        // test must call Setup again before it takes more.
        Colors shots;
        while (std::optional<BubbleDef> shot = queue->NextPlayerBubble(onlyVisible)) shots.push_back(shot->color);
        return shots;
    }
    // The list holds the next shot at its back, so reading it backwards gives the order of
    // shooting. Virtual shots do not appear here: until they are taken they exist only as a count.
    Colors PredefinedInShotOrder() const {
        Colors colors;
        for (auto it = queue->m_playerBubbleList.rbegin(); it != queue->m_playerBubbleList.rend(); ++it)
            colors.push_back(it->color);
        return colors;
    }
};

struct SetupCase {
    const char* name;
    Colors bubbleColors;
    Colors shootQueue;
    // Zero stands for unlimited moves, which fills the queue up to 400 shots. A negative count
    // adds no virtual shots.
    int moves;
    int expectedPredefined;
    int expectedVirtual;
};

// WithParamInterface adds the case parameter to a fixture that already brings its own test base.
class ShootQueueSetupTest : public ShootBubbleQueueTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(ShootQueueSetupTest, PredefinedShotsThenVirtualOnesUpToTheMoveCount) {
    const SetupCase& c = GetParam();
    queue->Setup(1985, c.bubbleColors, c.shootQueue, c.moves);
    // The listed shots all stay even when there are fewer moves: 10 listed with 5 moves keeps 10
    // and adds 0 virtual ones, while 25 moves add 15.
    EXPECT_EQ(static_cast<int>(queue->m_playerBubbleList.size()), c.expectedPredefined);
    EXPECT_EQ(queue->m_virtualPlayerBubbleCount, c.expectedVirtual);
    EXPECT_EQ(queue->GetPlayerBubbleCount(), c.expectedPredefined + c.expectedVirtual);
    for (const BubbleDef& shot : queue->m_playerBubbleList) EXPECT_EQ(shot.kindType, BubbleKind::Type::Color);
}

// The unlimited cases differ only in the list: three listed shots leave 397 of the 400 virtual.
// The lambda turns each case name into the test's suffix, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Levels, ShootQueueSetupTest,
    ::testing::Values(SetupCase{"MovesAboveTheList", {1, 2}, Colors(10, 1), 25, 10, 15},
                      SetupCase{"MovesBelowTheList", {1, 2}, Colors(10, 2), 5, 10, 0},
                      SetupCase{"UnlimitedMoves", {1, 2, 3}, {}, 0, 0, 400},
                      SetupCase{"UnlimitedWithAList", {1, 2, 3}, {1, 2, 3}, 0, 3, 397},
                      SetupCase{"NegativeMovesAddNothing", {1}, {1, 1}, -1, 2, 0},
                      SetupCase{"NoListAtAll", {4, 5}, {}, 20, 0, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShootBubbleQueueTest, OnlyColoursOneToEightAreShotColoursAndNoneLeavesColourOne) {
    // 0, 9 and 12 fall out of the range, while the order and the second 3 are kept.
    EXPECT_EQ(ShootBubbleQueue::ShotColors(Colors{0, 3, 9, 12, 3, 8}), (Colors{3, 3, 8}));
    EXPECT_EQ(ShootBubbleQueue::ShotColors(Colors{}), (Colors{1}));
    EXPECT_EQ(ShootBubbleQueue::ShotColors(Colors{0, 9}), (Colors{1}));
    for (const Colors& none : {Colors{}, Colors{0, 9}}) {
        // With no usable level colour the shot colours are just {1}. The listed 4 is in the range
        // but not among them, so it is replaced like the 9: two listed and four virtual shots all
        // come out as 1.
        queue->Setup(7, none, Colors{4, 9}, 6);
        EXPECT_EQ(TakeAll(false), Colors(6, 1));
    }
}

TEST_F(ShootBubbleQueueTest, AListEntryThatIsNoShotColourIsDrawnFromTheShotColours) {
    // The middle shot is a random draw, so several seeds are tried and both level colours are
    // accepted for it.
    for (int seed = 1985; seed < 1995; ++seed) {
        queue->Setup(seed, Colors{3, 5}, Colors{3, 9, 5}, 3);
        const Colors order = PredefinedInShotOrder();
        // The size must be right before the entries are indexed below.
        ASSERT_EQ(order.size(), 3u);
        EXPECT_EQ(order[0], 3);
        EXPECT_TRUE(order[1] == 3 || order[1] == 5) << "seed " << seed;
        EXPECT_EQ(order[2], 5);
    }
}

TEST_F(ShootBubbleQueueTest, TheSameSeedGivesTheSameShotsAndOtherSeedsOthers) {
    // Shot colours of a level without a board filter: one seed always the same run, ten seeds not all alike.
    auto run = [this](int seed) {
        // Six unusable entries force six draws for the list, and 30 moves leave 24 virtual shots,
        // so one run covers the draws made in Setup and those made on taking.
        queue->Setup(seed, Colors{1, 2, 3, 4}, Colors{9, 9, 9, 9, 9, 9}, 30);
        return TakeAll(false);
    };
    std::set<Colors> runs;
    for (int seed = 1985; seed < 1995; ++seed) {
        const Colors first = run(seed);
        EXPECT_EQ(first.size(), 30u);
        // The second run reuses the same queue, so this also shows that Setup leaves nothing of
        // the earlier draws behind.
        EXPECT_EQ(run(seed), first) << "seed " << seed;
        for (const uint8_t color : first) EXPECT_TRUE(color >= 1 && color <= 4);
        runs.insert(first);
    }
    // Two seeds may happen to give the same run, so not all ten need to differ.
    EXPECT_GT(runs.size(), 5u);
}

TEST_F(ShootBubbleQueueTest, ShotsOfShippedLevelsFollowTheirDefinitions) {
    const auto levels = ShippedLevels(0);
    ASSERT_FALSE(levels.empty());
    int checked = 0;
    // Empty slots are skipped without counting towards the eight levels.
    for (size_t i = 0; i < levels.size() && checked < 8; ++i) {
        const auto& level = levels[i];
        if (level == nullptr) continue;
        ++checked;
        queue->Setup(1986, level->bubbleColors, level->shootQueue, level->ballCount);
        const int listed = static_cast<int>(level->shootQueue.size());
        // A list longer than the ball count wins, since listed shots are never cut.
        const int total = level->ballCount == 0 ? 400 : std::max(level->ballCount, listed);
        EXPECT_EQ(queue->GetPlayerBubbleCount(), total) << "level " << i + 1;
        const Colors shotColors = ShootBubbleQueue::ShotColors(level->bubbleColors);
        const Colors order = PredefinedInShotOrder();
        for (int k = 0; k < listed; ++k) {
            const uint8_t listedColor = level->shootQueue[static_cast<size_t>(k)];
            // A listed colour must come out unchanged only if the level's shot colours contain it;
            // otherwise any of those colours will do.
            if (std::find(shotColors.begin(), shotColors.end(), listedColor) != shotColors.end())
                EXPECT_EQ(order[static_cast<size_t>(k)], listedColor) << "level " << i + 1 << " shot " << k;
            else
                EXPECT_NE(std::find(shotColors.begin(), shotColors.end(), order[static_cast<size_t>(k)]), shotColors.end());
        }
    }
    // Without this the test would pass if every slot were empty.
    EXPECT_GT(checked, 0);
}

TEST_F(ShootBubbleQueueTest, VirtualShotsTakeTheVisibleColoursThenTheWholeBoardThenAnyShotColour) {
    queue->Setup(1985, Colors{1, 2, 3, 4}, {}, 20);
    manager->m_visualColors = {2};
    manager->m_onBoardColors = {2, 3};
    // The visible colours win over the wider board list: colour 3 is on the board but must not
    // come.
    for (const uint8_t c : TakeAll(true)) EXPECT_EQ(c, 2);
    queue->Setup(1985, Colors{1, 2, 3, 4}, {}, 20);
    for (const uint8_t c : TakeAll(false)) EXPECT_TRUE(c == 2 || c == 3);
    // Nothing visible: the whole board's colours.
    manager->m_visualColors.clear();
    // The request still asks for visible colours only, so the empty visible list is what widens
    // the choice.
    queue->Setup(1985, Colors{1, 2, 3, 4}, {}, 20);
    for (const uint8_t c : TakeAll(true)) EXPECT_TRUE(c == 2 || c == 3);
    // An empty board: any shot colour; a board of other colours: no candidate, a uniform draw of shot colours.
    for (const Colors& board : {Colors{}, Colors{7, 8}}) {
        manager->m_onBoardColors = board;
        // Forty draws give each of the four colours room to turn up, and the fixed seed keeps the
        // outcome the same on every run.
        queue->Setup(1985, Colors{1, 2, 3, 4}, {}, 40);
        std::set<uint8_t> seen;
        for (const uint8_t c : TakeAll(true)) seen.insert(c);
        EXPECT_EQ(seen, (std::set<uint8_t>{1, 2, 3, 4}));
    }
}

TEST_F(ShootBubbleQueueTest, DecreaseTakesVirtualShotsThenTheLastPredefinedOnesAndReportsTheShortfall) {
    queue->Setup(1985, Colors{1, 2, 3, 4}, Colors{1, 2, 3, 4}, 5);
    ASSERT_EQ(queue->m_virtualPlayerBubbleCount, 1);
    std::vector<int> events;
    queue->m_onPlayerBubbleCountChangeEvent.Add([&](int count) { events.push_back(count); });
    // One virtual shot goes first, then 4 and 3 from the far end of the shot order, so the next
    // shots 1 and 2 stay. Nothing is missing, hence 0.
    EXPECT_EQ(queue->DecreasePlayerBubble(3, true), 0);
    EXPECT_EQ(queue->m_virtualPlayerBubbleCount, 0);
    EXPECT_EQ(PredefinedInShotOrder(), (Colors{1, 2}));
    // The event carries the count that is left, not the number removed.
    EXPECT_EQ(events, (std::vector<int>{2}));
    // Two shots are left for a demand of four, so two are reported missing. The false flag keeps
    // this change silent.
    EXPECT_EQ(queue->DecreasePlayerBubble(4, false), 2);
    EXPECT_EQ(queue->GetPlayerBubbleCount(), 0);
    EXPECT_EQ(queue->DecreasePlayerBubble(1, true), 1);
    // The last call asked for an event but found nothing to remove, so none was sent.
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(ShootBubbleQueueTest, APushedShotIsTheVeryNextOne) {
    queue->Setup(1985, Colors{1, 2}, Colors{1, 2}, 6);
    queue->PushPlayerQueue(ShootBubbleQueue::MakeColorBubble(5), false);
    EXPECT_EQ(queue->GetPlayerBubbleCount(), 7);
    // Colour 5 is not a shot colour of this level, yet a pushed shot comes back unchanged.
    EXPECT_EQ(queue->NextPlayerBubble(true)->color, 5);
    EXPECT_EQ(queue->NextPlayerBubble(true)->color, 1);
    EXPECT_EQ(queue->NextPlayerBubble(true)->color, 2);
}

TEST_F(ShootBubbleQueueTest, ABoardColourChangeRecoloursQueuedShotsOfVanishedColoursInPlace) {
    // Four listed shots for four moves leave no virtual ones, so only the recolouring of the list
    // is seen.
    queue->Setup(1985, Colors{1, 2, 3}, Colors{1, 3, 2, 3}, 4);
    queue->PushPlayerQueue(BubbleDef{}, false);  // a colourless shot, as a displaced booster leaves one
    manager->m_visualColors = {1, 2};
    queue->OnBoardColorChanged(Colors{1, 2});
    const Colors order = PredefinedInShotOrder();
    ASSERT_EQ(order.size(), 5u);
    // The colourless shot stays as it is. Of the listed 1, 3, 2, 3 only the two 3s are redrawn, at
    // positions 2 and 4; the others keep both colour and place.
    EXPECT_EQ(order[0], 0);
    EXPECT_EQ(order[1], 1);
    EXPECT_TRUE(order[2] == 1 || order[2] == 2);
    EXPECT_EQ(order[3], 2);
    EXPECT_TRUE(order[4] == 1 || order[4] == 2);
}

}  // namespace
