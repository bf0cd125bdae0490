/*
 * Checks how the board is scrolled to its resting place: which row is led to which height, how
 * long the glide lasts and what restarts or stops it. A typical test loads a level, shifts the
 * board away from its target, calls TickScrollerEachFrame, requests a focus and then steps frames
 * while m_focusingTarget tells whether the glide still runs. A tall board brings its lowest row to
 * the bottom target, while a short or empty one hangs its top row under the top bar. The expected
 * frame counts rest on 60 frames a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/DeviceStorageUtil.h"
#include "engine/core/Paths.h"
#include "engine/kernel/Application.h"
#include "support/BoardFixture.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Json = nlohmann::ordered_json;

struct GlideCase {
    float distance;
    float seconds;
};

class GlideDurationTest : public ::testing::TestWithParam<GlideCase> {};

TEST_P(GlideDurationTest, GlideLengthGrowsFromAThirdOfASecondToOneSecond) {
    EXPECT_NEAR(BoardScroller::GlideDuration(GetParam().distance), GetParam().seconds, 1e-6f);
}

// The length is held at 0.3 s up to a distance of 1 and at 1 s from a distance of 6, and grows
// linearly between: 3.5 is halfway, so 0.3 + 0.5 * 0.7 = 0.65.
INSTANTIATE_TEST_SUITE_P(Distances, GlideDurationTest,
                         ::testing::Values(GlideCase{0.0f, 0.3f}, GlideCase{0.5f, 0.3f}, GlideCase{1.0f, 0.3f},
                                           GlideCase{3.5f, 0.65f}, GlideCase{6.0f, 1.0f}, GlideCase{10.0f, 1.0f}));

// Builds level text with five bubbles, columns -2 to 2, in each row from the first to the last,
// both included. The colours run 1, 2, 3, 1, 2 along a row.
std::string Rows(int from, int to) {
    Json bubbles = Json::array();
    for (int y = from; y <= to; ++y)
        for (int x = -2; x <= 2; ++x) bubbles.push_back({{"pos", {{"x", x}, {"y", y}}}, {"kindType", 1}, {"color", 1 + (x + 2) % 3}});
    return Json{{"bubbles", bubbles}, {"bubbleColors", {1, 2, 3}}}.dump();
}

class BoardScrollerTest : public TestSupport::BoardFixture {
protected:
    float RowY(int row) const { return board->OffsetPointToWorldPosition({0, row}).y; }
    // Shifts the whole board in world units; a positive value raises it, so that a following glide
    // has a distance to cover.
    void MoveBoard(float dy) {
        Engine::Vector3 p = board->m_boardTransform->position();
        p.y += dy;
        board->m_boardTransform->setPosition(p);
    }
    // Counts the frames until the glide ends, including the one in which it starts. The limit
    // keeps a glide that does not end from hanging the test; the count returned is then the limit
    // itself.
    int GlideFrames(int limit = 600) {
        int frames = 0;
        while (scroller->m_focusingTarget && frames < limit) {
            StepFrames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(BoardScrollerTest, TargetsComeFromTheStageAndTheTopBar) {
    EXPECT_FLOAT_EQ(scroller->m_zeroRowWorldPositionY, stage->m_zeroRowWorldPositionY);
    EXPECT_FLOAT_EQ(scroller->m_bottomRowTargetPositionY, stage->m_zeroRowWorldPositionY + 5.0f * board->m_rowHeight);
    const Engine::Bounds bar = hud->GetTopbarBounds();
    // Rules out an empty bar, for which the next check would say little about the bar's lower
    // edge.
    EXPECT_GT(bar.extents.y, 0.0f);
    EXPECT_FLOAT_EQ(scroller->m_topRowTargetPositionY, bar.center.y - bar.extents.y - 0.5f - 0.4f);
}

TEST_F(BoardScrollerTest, TheDesktopConfigurationSetsTheRowsAboveTheZeroRow) {
    const std::string folder = Morvu::DeviceStorageUtil::GetPublicDataDirectory();
    Engine::Paths::EnsureDirectory(folder);
    // The file has to exist before SetUp runs again below. Row 11 is listed twice, and the
    // expected 7 is the height of the first of those entries.
    TestSupport::TempFolder::WriteText(folder + "/config.json",
                                       R"({"rowToHeightList":[{"row":13,"height":9},{"row":11,"height":7},{"row":11,"height":3}]})");
    Engine::Runtime::Shutdown();
    SetUp();
    EXPECT_FLOAT_EQ(scroller->m_bottomRowTargetPositionY, stage->m_zeroRowWorldPositionY + 7.0f * board->m_rowHeight);
    // On Android the same file has no effect: after Setup the target is back at five rows above
    // the zero row.
    Engine::Application::setPlatform(Engine::PlatformProfile::Android);
    scroller->Setup();
    EXPECT_FLOAT_EQ(scroller->m_bottomRowTargetPositionY, stage->m_zeroRowWorldPositionY + 5.0f * board->m_rowHeight);
    Engine::Application::setPlatform(Engine::PlatformProfile::Desktop);
}

TEST_F(BoardScrollerTest, ABoardRowIsPlacedOnAWorldRow) {
    LoadLevelJson(Rows(0, 3));
    board->m_boardTransform->setLocalPosition({0, 0, 0});
    scroller->SetBoardRowToWorldRow(3, -4);
    EXPECT_NEAR(RowY(3), stage->m_zeroRowWorldPositionY - 4.0f * board->m_rowHeight, 1e-4f);
    // The row stands four rows below the zero row and the bottom target five above it, so the
    // distance is 4 + 5 = 9 rows, positive while the row is below its target.
    EXPECT_NEAR(scroller->GetDistanceToBottomRow(3), 9.0f * board->m_rowHeight, 1e-4f);
}

TEST_F(BoardScrollerTest, LoadingPutsTheTopRowOnTheScreensBottomEdge) {
    LoadLevelJson(Rows(0, 3));
    // Half a row of tolerance: the row's centre has to be near the edge, not exactly on it.
    EXPECT_NEAR(RowY(3), stage->m_worldBounds.min().y, board->m_rowHeight / 2.0f);
}

TEST_F(BoardScrollerTest, ATallBoardGlidesItsLowestRowToTheBottomTargetEasedOut) {
    LoadLevelJson(Rows(0, 14));
    PlaceBoardAtRest();
    EXPECT_NEAR(scroller->GetBoardBottomPosition(), scroller->m_bottomRowTargetPositionY, 1e-4f);
    MoveBoard(10.0f);
    const float start = scroller->GetBoardBottomPosition();
    const float target = scroller->GetBoardBottomRowTargetPosition();
    ASSERT_NEAR(start - target, 10.0f, 1e-3f);
    TickScrollerEachFrame();
    scroller->RequestFocusTargetView();
    ASSERT_TRUE(scroller->m_focusingTarget);
    StepFrames(1);  // the glide starts in this frame
    // The distance of 10 is beyond the 6 at which the length stops growing, so the glide takes one
    // second, or 60 frames after this one.
    EXPECT_NEAR(scroller->m_timeDuration, 1.0f, 1e-6f);
    EXPECT_NEAR(scroller->GetBoardBottomPosition(), start, 1e-4f);
    StepFrames(30);  // half of the glide: the out-quad ease has covered three quarters
    // At half time the ease gives 1 - (1 - 0.5)^2 = 0.75 of the way.
    EXPECT_NEAR(scroller->GetBoardBottomPosition(), start + (target - start) * 0.75f, 2e-3f);
    EXPECT_TRUE(scroller->m_focusingTarget);
    // Brings the count to 59 of 60 frames, so the glide must still be running; the single frame
    // after it ends the glide and clears the target.
    StepFrames(29);
    EXPECT_TRUE(scroller->m_focusingTarget);
    StepFrames(1);
    EXPECT_FALSE(scroller->m_focusingTarget);
    EXPECT_EQ(scroller->m_targetPosition, BoardScroller::kNoTarget);
    EXPECT_NEAR(scroller->GetBoardBottomPosition(), target, 1e-3f);
}

TEST_F(BoardScrollerTest, AShortGlideTakesAThirdOfASecond) {
    LoadLevelJson(Rows(0, 14));
    PlaceBoardAtRest();
    MoveBoard(-0.5f);
    TickScrollerEachFrame();
    scroller->RequestFocusTargetView();
    // One frame starts the glide, and the shortest length, 0.3 s, takes 18 more.
    EXPECT_EQ(GlideFrames(), 1 + 18);
    EXPECT_NEAR(scroller->GetBoardBottomPosition(), scroller->m_bottomRowTargetPositionY, 1e-3f);
}

TEST_F(BoardScrollerTest, AShortBoardHangsItsTopRowUnderTheTopBar) {
    LoadLevelJson(Rows(0, 2));
    TickScrollerEachFrame();
    scroller->RequestFocusTargetView();
    GlideFrames();
    EXPECT_NEAR(RowY(2), scroller->m_topRowTargetPositionY, 1e-3f);
    // Three rows hung from the top do not reach down to the bottom target, which is why the top
    // row decides here.
    EXPECT_GT(RowY(0), scroller->m_bottomRowTargetPositionY);
}

TEST_F(BoardScrollerTest, AnEmptyBoardFocusesOnTheRoofRow) {
    LoadLevelJson(Rows(4, 6));
    // With no bubbles left there is no lowest row, so the position falls back to row 6, the top
    // row of the level as it was loaded.
    manager->ClearBoardContent();
    ASSERT_EQ(board->m_bottomRowY, Board::kInvalidRowY);
    EXPECT_NEAR(scroller->GetBoardBottomPosition(), RowY(6), 1e-4f);
    TickScrollerEachFrame();
    scroller->RequestFocusTargetView();
    GlideFrames();
    EXPECT_NEAR(RowY(6), scroller->m_topRowTargetPositionY, 1e-3f);
}

TEST_F(BoardScrollerTest, AnEmptyLevelHangsRowZeroUnderTheTopBar) {
    LoadLevelJson(R"({"bubbles":[]})");
    TickScrollerEachFrame();
    scroller->RequestFocusTargetView();
    // The longest glide takes 61 frames, so a count below 100 shows that it ended by itself and
    // did not run into the limit of 600.
    EXPECT_LT(GlideFrames(), 100);
    EXPECT_NEAR(RowY(0), scroller->m_topRowTargetPositionY, 1e-3f);
}

TEST_F(BoardScrollerTest, ARequestDuringAGlideChangesNothing) {
    LoadLevelJson(Rows(0, 14));
    PlaceBoardAtRest();
    // A distance of 4 gives a glide of 0.72 s, about 43 frames, so it is still under way when the
    // second request comes after 10.
    MoveBoard(4.0f);
    TickScrollerEachFrame();
    scroller->RequestFocusTargetView();
    StepFrames(10);
    const float startTime = scroller->m_scrollTimeStart;
    const float startPosition = scroller->m_startPosition;
    const float duration = scroller->m_timeDuration;
    scroller->RequestFocusTargetView();
    StepFrames(1);
    // Compared exactly, because the values must be left alone and not worked out afresh.
    EXPECT_EQ(scroller->m_scrollTimeStart, startTime);
    EXPECT_EQ(scroller->m_startPosition, startPosition);
    EXPECT_EQ(scroller->m_timeDuration, duration);
}

TEST_F(BoardScrollerTest, ABoardAtItsTargetStartsNoGlide) {
    LoadLevelJson(Rows(0, 14));
    PlaceBoardAtRest();
    scroller->RequestFocusTargetView();
    EXPECT_FALSE(scroller->m_focusingTarget);
}

TEST_F(BoardScrollerTest, ABoardChangingDuringAGlideRestartsFromWhereItIs) {
    LoadLevelJson(Rows(0, 14));
    PlaceBoardAtRest();
    MoveBoard(6.0f);
    TickScrollerEachFrame();
    scroller->RequestFocusTargetView();
    StepFrames(20);
    const float before = scroller->GetBoardBottomPosition();
    const float worldBefore = board->m_boardTransform->position().y;
    // Removes the whole lowest row in the middle of the glide, so row 1 becomes the lowest and the
    // scroller has to aim at it.
    for (int x = -2; x <= 2; ++x) manager->RemoveBubbleFromBoard(*At(x, 0), false);
    ASSERT_EQ(board->m_bottomRowY, 1);
    StepFrames(1);  // restarts: the board stands where it stood
    EXPECT_EQ(scroller->m_targetRow, 1);
    EXPECT_NEAR(board->m_boardTransform->position().y, worldBefore, 1e-4f);
    // The board has not moved, but its bottom is now measured at row 1, one row height above row
    // 0. The new glide starts from there, and its length follows from the distance that remains.
    EXPECT_NEAR(scroller->m_startPosition, before + board->m_rowHeight, 1e-3f);
    EXPECT_NEAR(scroller->m_timeDuration, BoardScroller::GlideDuration(std::abs(scroller->m_startPosition - scroller->m_targetPosition)), 1e-6f);
    GlideFrames();
    EXPECT_NEAR(RowY(1), scroller->m_bottomRowTargetPositionY, 1e-3f);
}

TEST_F(BoardScrollerTest, ResetStopsTheGlide) {
    LoadLevelJson(Rows(0, 14));
    PlaceBoardAtRest();
    MoveBoard(3.0f);
    TickScrollerEachFrame();
    scroller->RequestFocusTargetView();
    StepFrames(3);
    scroller->ResetState();
    EXPECT_FALSE(scroller->m_focusingTarget);
    EXPECT_EQ(scroller->m_targetPosition, BoardScroller::kNoTarget);
    EXPECT_EQ(scroller->m_targetRow, Board::kInvalidRowY);
    const float y = board->m_boardTransform->position().y;
    // The ticking set up above goes on, so a board that stays exactly in place shows that the
    // reset ended the glide for good.
    StepFrames(5);
    EXPECT_EQ(board->m_boardTransform->position().y, y);
}

}  // namespace
