// Random level colouring and the stepwise build, with a frame time of 1/60 s: open colours (9) are picked
// from the colours around each bubble and the shot colours, with one generator seeded by the level's seed.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "board/BubbleFinder.h"
#include "board/OnBoardBubble.h"
#include "board/RandomizeLevel.h"
#include "engine/core/Random.h"
#include "board/BubbleGameContext.h"
#include "support/ShotFixture.h"
#include "board/BubbleView.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector2Int;

// Stands for an open colour in both def.color and def.extraPigment. It must be gone from a bubble
// once the colouring is through, so the tests compare against it.
constexpr uint8_t kOpen = BubbleDef::kRandomColorIndex;

/// The colours of every bubble: cell -> (colour, extra pigment, fragile colour).
using ColorMap = std::map<std::pair<int, int>, std::tuple<int, int, int>>;

// The reference parameters stay references inside the suspended coroutine, so the caller has to
// keep the colouring, the board, the queue, the finder and done alive until done turns true.
Engine::Routine RunColouring(RandomizeLevel& colouring, Board& board, ShootBubbleQueue& queue, int32_t seed,
                             BubbleFinder& finder, bool& done) {
    co_await colouring.RandomizeCo(board, queue, seed, finder);
    done = true;
}

// The level and done are held by reference across the frames of the build, so both must outlive
// the routine. No seed is passed in, since the build finds it by itself.
Engine::Routine RunBuild(BoardManager& manager, const BubbleLevelDef& level, ShootBubbleQueue& queue, bool& done) {
    co_await manager.LoadLevelAsync(level, queue);
    done = true;
}

class RandomizeLevelTest : public TestSupport::ShotFixture {
protected:
    /// Puts a record on the board as the stepwise build does: open colours stay open.
    OnBoardBubble* Put(int x, int y, uint8_t color, uint8_t extraPigment = 0, BubbleKind::Type type = BubbleKind::Type::Color) {
        BubbleDef def;
        def.kindType = type;
        def.pos = {x, y};
        def.color = color;
        def.extraPigment = extraPigment;
        return manager->CreateOnBoardBubble(def);
    }
    // Resets the queue before giving it colours and a seed, so that a repeated run starts from the
    // same state. ClearBoard does not touch the queue, which is why the tests call both before
    // each run.
    void ShotColors(std::vector<uint8_t> colors, int32_t seed = kDefaultSeed) {
        queue->ResetState();
        queue->SetRandomColor(colors);
        queue->SetRandom(seed);
    }
    /// Runs the colouring to its end; the frames it took.
    int Colour(int32_t seed) {
        RandomizeLevel colouring;
        bool done = false;
        // StartRoutine runs the coroutine up to its first wait at once, so a colouring that never
        // waits would give 0 frames here. The count covers the steps needed after that.
        bubbleSystem->StartRoutine(RunColouring(colouring, *board, *queue, seed, *finder, done));
        int frames = 0;
        // The cap of 600 frames turns a colouring that never ends into a failed expectation
        // instead of a hanging test.
        while (!done && frames < 600) {
            Step();
            ++frames;
        }
        EXPECT_TRUE(done);
        return frames;
    }
    // Keyed by cell, so two snapshots compare equal whatever order the board holds its bubbles in.
    ColorMap Colors() const {
        ColorMap colors;
        for (const OnBoardBubble* bubble : board->m_bubbles)
            colors[{bubble->pos().x, bubble->pos().y}] = {bubble->def.color, bubble->def.extraPigment, bubble->def.fragileColor};
        return colors;
    }
    /// Rows 0 to 2 full of open bubbles, every fourth with an open extra pigment.
    void PutOpenRows() {
        // The counter runs on across the rows. Row 0 has 11 cells (0 to 10), row 1 has 10 (11 to
        // 20) and row 2 has 11 (21 to 31), so 8 of the 32 bubbles get an open pigment. In row 1
        // the first of them is number 12, at x = -4.
        int i = 0;
        for (int y = 0; y <= 2; ++y)
            for (int x = -5; x <= (y % 2 == 0 ? 5 : 4); ++x, ++i) Put(x, y, kOpen, i % 4 == 0 ? kOpen : 0);
    }
    // Pointers that Put returned earlier must not be used after this, so the tests that loop over
    // seeds put their bubbles anew in each pass.
    void ClearBoard() {
        ForgetTraces();
        manager->ResetBoard();
        board->ReleaseRemovedBubbles();
    }
};

// There is no Step between starting the routine and checking done, so the colouring has to finish
// without a single wait. The second bubble carries the fixed pigment 3 to show that pigments are
// left alone too.
TEST_F(RandomizeLevelTest, ABoardWithoutOpenColoursEndsAtOnceAndStaysAsItWas) {
    ShotColors({1, 2, 3});
    Put(0, 0, 1);
    Put(1, 0, 2, 3);
    const ColorMap before = Colors();
    RandomizeLevel colouring;
    bool done = false;
    bubbleSystem->StartRoutine(RunColouring(colouring, *board, *queue, 5, *finder, done));
    EXPECT_TRUE(done);
    EXPECT_EQ(Colors(), before);
    // The flag marks bubbles whose colour was drawn, so fixed ones must not carry it.
    for (const OnBoardBubble* bubble : board->m_bubbles) EXPECT_FALSE(bubble->isRandomColor);
}

struct AroundCase {
    // Becomes the test's name suffix, so it must be made of letters and digits and differ between
    // cases.
    const char* name;
    /// The colours of the neighbours of the open bubble at (0, 0), from (-1, 0), (1, 0), (-1, 1), (0, 1) on.
    std::vector<uint8_t> around;
    std::set<int> allowed;
};

class AroundColourTest : public RandomizeLevelTest, public ::testing::WithParamInterface<AroundCase> {};

// The shot colours offer 1 to 6 while each case allows two or three of them. A draw that ignored
// the neighbours would therefore soon land outside the allowed set: with neighbours 1 and 2, a 5
// is a failure.
TEST_P(AroundColourTest, AnOpenBubbleTakesAColourFromAround) {
    const AroundCase& c = GetParam();
    // Paired by index with the case's list, which can hold at most six colours. A shorter list
    // leaves the last cells empty: two colours fill just (-1, 0) and (1, 0).
    const Vector2Int cells[] = {{-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {-1, -1}, {0, -1}};
    std::set<int> seen;
    for (int32_t seed = 1; seed <= 12; ++seed) {
        ClearBoard();
        ShotColors({1, 2, 3, 4, 5, 6}, seed);
        OnBoardBubble* open = Put(0, 0, kOpen);
        for (size_t i = 0; i < c.around.size(); ++i) Put(cells[i].x, cells[i].y, c.around[i]);
        Colour(seed);
        EXPECT_TRUE(open->isRandomColor);
        EXPECT_EQ(c.allowed.count(open->def.color), 1u) << c.name << " seed " << seed << " gave " << int(open->def.color);
        seen.insert(open->def.color);
    }
    // Every seed-given colour comes from the allowed set, and more than one of them is used.
    EXPECT_GT(seen.size(), 1u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AroundColourTest,
    ::testing::Values(AroundCase{"TwoNeighboursOfTwoColours", {1, 2}, {1, 2}},
                      AroundCase{"FourNeighboursOfThreeColours", {1, 2, 3, 1}, {1, 2, 3}},
                      AroundCase{"SixNeighboursOfThreeColours", {4, 5, 6, 4, 5, 6}, {4, 5, 6}}),
    [](const ::testing::TestParamInfo<AroundCase>& info) { return std::string(info.param.name); });

// Neighbours of colours 1 and 2 leave room for two different draws. Comparing the two results
// alone would also pass if one of them had stayed open, hence the checks against kOpen.
TEST_F(RandomizeLevelTest, AnOpenColourAndAnOpenPigmentDifferWhereTheNeighbourhoodAllows) {
    for (int32_t seed = 1; seed <= 12; ++seed) {
        ClearBoard();
        ShotColors({1, 2, 3}, seed);
        OnBoardBubble* open = Put(0, 0, kOpen, kOpen);
        Put(-1, 0, 1);
        Put(1, 0, 2);
        Colour(seed);
        EXPECT_NE(open->def.color, open->def.extraPigment) << "seed " << seed;
        EXPECT_NE(open->def.color, kOpen);
        EXPECT_NE(open->def.extraPigment, kOpen);
    }
}

// The queue gets the same default seed in all three runs, so the seed handed to Colour is the one
// thing that changes. Two runs with 77 must match cell for cell, and 78 must differ somewhere.
TEST_F(RandomizeLevelTest, AWholeOpenBoardIsColouredFromTheShotColoursTheSameWayForTheSameSeed) {
    ShotColors({2, 4, 6, 8});
    PutOpenRows();
    const int frames = Colour(77);
    // A frame after the set-up and one at the end.
    EXPECT_EQ(frames, 2);
    const ColorMap first = Colors();
    for (const auto& [cell, colors] : first) {
        const auto [color, pigment, fragile] = colors;
        EXPECT_EQ(std::set<int>({2, 4, 6, 8}).count(color), 1u) << cell.first << "," << cell.second;
        // Pigment 0 means that the bubble has none, which holds for three bubbles out of four
        // here, so it is left out of the comparison.
        if (pigment != 0) {
            EXPECT_NE(pigment, color);
        }
        EXPECT_EQ(fragile, 0);
    }

    ClearBoard();
    ShotColors({2, 4, 6, 8});
    PutOpenRows();
    Colour(77);
    EXPECT_EQ(Colors(), first);

    ClearBoard();
    ShotColors({2, 4, 6, 8});
    PutOpenRows();
    Colour(78);
    EXPECT_NE(Colors(), first);
}

TEST_F(RandomizeLevelTest, TheNeighbourhoodLimitTable) {
    struct Row {
        int n, r, s, expected;
    };
    // Some rows differ in one input to show its effect. Going from {6, 6, 0} to {6, 3, 0} raises
    // the limit from 2 to 3, and going from {2, 2, 0} to {2, 2, 1} raises it from 1 to 2.
    const Row rows[] = {{6, 6, 0, 2}, {6, 3, 0, 3}, {4, 1, 1, 4}, {3, 1, 0, 2}, {3, 3, 2, 3},
                        {2, 1, 0, 2}, {2, 2, 0, 1}, {2, 2, 1, 2}, {1, 1, 0, 1}, {1, 1, 1, 2}};
    for (const Row& row : rows)
        EXPECT_EQ(RandomizeLevel::CalculateMaxFillColorCount(row.n, row.r, row.s), row.expected)
            << row.n << " " << row.r << " " << row.s;
}

TEST_F(RandomizeLevelTest, TheStepwiseBuildColoursTheRecordsBeforeItDressesThem) {
    auto level = ParseLevel(R"({"bubbleColors":[1,2,3],"bubbles":[
        {"pos":{"x":0,"y":0},"kindType":1,"color":9},
        {"pos":{"x":1,"y":0},"kindType":1,"color":9,"extraPigment":9},
        {"pos":{"x":0,"y":1},"kindType":1,"color":2},
        {"pos":{"x":5,"y":1},"kindType":1,"color":3}]})");
    ASSERT_NE(level, nullptr);
    SetupShotColors(*level, 31);
    bool done = false;
    // The build waits before it places anything, so the board is still empty right after the start
    // and the records come with the first step.
    bubbleSystem->StartRoutine(RunBuild(*manager, *level, *queue, done));
    EXPECT_TRUE(board->m_bubbles.Empty());
    Step();
    // The records stand, open and without views; the short row's column 5 is refused.
    ASSERT_EQ(board->m_bubbles.Count(), 3);
    EXPECT_TRUE(log.Contains("Found invalid point in level (5, 1)"));
    EXPECT_EQ(At(0, 0)->def.color, kOpen);
    EXPECT_EQ(At(0, 0)->bubbleView, nullptr);
    while (!done) Step();
    for (const OnBoardBubble* bubble : board->m_bubbles) {
        ASSERT_NE(bubble->bubbleView, nullptr);
        EXPECT_NE(bubble->def.color, kOpen);
        EXPECT_NE(bubble->def.extraPigment, kOpen);
        // The view has to show the drawn colour. Had it been dressed before the colouring, it
        // could still hold the open one.
        EXPECT_EQ(bubble->bubbleView->m_def->color, bubble->def.color);
    }
    EXPECT_NE(At(1, 0)->def.color, At(1, 0)->def.extraPigment);
    EXPECT_EQ(At(0, 1)->def.color, 2);
    // Row 1 is the highest row with a bubble placed, so the bubble there is nailed and those in
    // row 0 are not.
    EXPECT_EQ(manager->m_levelStartTopRow, 1);
    EXPECT_TRUE(At(0, 1)->IsNailed());
    EXPECT_FALSE(At(0, 0)->IsNailed());
    // The level itself keeps its open colours.
    EXPECT_EQ(level->bubbles[0].color, kOpen);
}

TEST_F(RandomizeLevelTest, TheStepwiseBuildDrawsWithTheLevelSeed) {
    auto level = ParseLevel(R"({"bubbleColors":[1,2,3,4,5],"bubbles":[
        {"pos":{"x":-1,"y":0},"kindType":1,"color":9},{"pos":{"x":0,"y":0},"kindType":1,"color":9},
        {"pos":{"x":1,"y":0},"kindType":1,"color":9},{"pos":{"x":2,"y":0},"kindType":1,"color":9},
        {"pos":{"x":-1,"y":1},"kindType":1,"color":9},{"pos":{"x":0,"y":1},"kindType":1,"color":9},
        {"pos":{"x":1,"y":1},"kindType":1,"color":9}]})");
    ASSERT_NE(level, nullptr);
    // The seed enters through SetupShotColors alone, and the levelSeed check below shows that it
    // reached the game context. The board and the queue are set up anew for each build, so nothing
    // carries over from the one before.
    const auto build = [&](int32_t seed) {
        ClearBoard();
        SetupShotColors(*level, seed);
        bool done = false;
        bubbleSystem->StartRoutine(RunBuild(*manager, *level, *queue, done));
        while (!done) Step();
        return Colors();
    };
    const ColorMap first = build(1234);
    EXPECT_EQ(game->m_gameContext->levelSeed, 1234);
    EXPECT_EQ(build(1234), first);
    EXPECT_NE(build(4321), first);
}

TEST_F(RandomizeLevelTest, TheRandomBoardRepeatsForTheSameSeeds) {
    // Two sources of chance are set back before each run: the engine's global generator and the
    // queue's own seed. Leaving out either could let the second board differ.
    const auto generate = [&] {
        ClearBoard();
        Engine::Random::InitState(99);
        ShotColors({1, 2, 3}, 5);
        manager->LoadLevel_RandomGenerate(nullptr, nullptr);
        // Kinds and tags are listed in the board's own order, so the order in which the bubbles
        // were made has to repeat as well.
        std::vector<std::pair<int, int>> kinds;
        for (const OnBoardBubble* bubble : board->m_bubbles)
            kinds.push_back({static_cast<int>(bubble->def.kindType), static_cast<int>(bubble->def.tags)});
        return std::make_pair(kinds, Colors());
    };
    const auto first = generate();
    EXPECT_EQ(generate(), first);
}

}  // namespace
