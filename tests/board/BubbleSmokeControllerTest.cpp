// Smoke clouds cover the cells around their smoke bubble and open and close on alternate rounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/Board.h"
#include "board/BubbleControllerManager.h"
#include "board/BubbleSmokeController.h"
#include "board/HexGridExtension.h"
#include "view/SmokeView.h"
#include "ControllerFixture.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector2Int;
using State = SmokeView::State;

// Loads small levels and drives the smoke controller by hand, through stage changes and stepped
// frames. Covered() works out the expected cells apart from the view, so the tests compare two
// separate results.
class BubbleSmokeControllerTest : public TestSupport::ControllerFixture {
protected:
    BubbleSystem::BubbleSmokeController* smokes() const { return Controller<BubbleSystem::BubbleSmokeController>(); }
    // Gives null if the bubble's view is of another type. The cell itself must hold a smoke
    // bubble, since its smoke part is read unchecked.
    SmokeView* Cloud(int x, int y) const { return dynamic_cast<SmokeView*>(At(x, y)->smoke->smokeView); }
    void Stage(int stage) { bubbleSystem->m_bubbleControllerManager->ChangeState(stage, board->m_topRowY); }
    /// An open cloud at (0, 2) and a closed one at (3, 2), settled.
    void LoadOpenAndClosed() {
        // Clouds start open unless "smokeCloseState" is set. The load must be reported complete
        // before settling, because that is what starts the show.
        LoadLevelJson(R"({"bubbles":[
            {"pos":{"x":0,"y":2},"kindType":24},
            {"pos":{"x":3,"y":2},"kindType":24,"smokeCloseState":true}]})");
        bubbleSystem->OnLevelLoadComplete();
        Settle();
    }
    /// Lets a show or hide run out.
    void Settle() { StepFrames(20); }
    /// The cells the rule gives: within two steps, not above the top row, inside their row.
    std::vector<Vector2Int> Covered(Vector2Int smoke) const {
        std::vector<Vector2Int> cells;
        // Distance is measured in cube coordinates, where a hex step counts the same in each
        // direction; the x and y of offset cells do not give it directly.
        const Vector2Int centre = HexGridExtension::OffsetPointToCubePoint(smoke);
        for (int y = smoke.y - 2; y <= smoke.y + 2; ++y) {
            for (int x = smoke.x - 3; x <= smoke.x + 3; ++x) {
                const int d = HexGridExtension::CubePointDistance(centre, HexGridExtension::OffsetPointToCubePoint({x, y}));
                // The loops cover a box wider than the rule, and this line cuts it down. Distance
                // 0 is the smoke bubble's own cell, which gets no piece. There is no lower row
                // limit, only the top row and the row's sides.
                if (d < 1 || d > 2 || y > board->m_topRowY || !Board::IsInRowSpan({x, y})) continue;
                cells.push_back({x, y});
            }
        }
        return cells;
    }
    // Takes copies and sorts them by row, then column, because the order in which a cloud lists
    // its cells does not matter. A duplicate cell still makes the lists differ.
    static bool SameCells(std::vector<Vector2Int> a, std::vector<Vector2Int> b) {
        auto less = [](Vector2Int p, Vector2Int q) { return p.y != q.y ? p.y < q.y : p.x < q.x; };
        std::sort(a.begin(), a.end(), less);
        std::sort(b.begin(), b.end(), less);
        return a == b;
    }
};

TEST_F(BubbleSmokeControllerTest, AnOpenCloudSpreadsOverTheCellsAroundItsSmokeBubble) {
    // The smoke bubble comes before the row above it in the level.
    LoadLevelJson(R"({"bubbles":[{"pos":{"x":0,"y":2},"kindType":24},{"pos":{"x":0,"y":3},"kindType":1,"color":1}]})");
    SmokeView* cloud = Cloud(0, 2);
    // The cloud waits for the end of loading. Laid out earlier, it would take row 2 as the top and
    // miss the cells in row 3.
    EXPECT_FALSE(cloud->gameObject()->activeSelf());
    bubbleSystem->OnLevelLoadComplete();
    EXPECT_TRUE(cloud->gameObject()->activeSelf());
    EXPECT_EQ(cloud->m_state, State::Open);
    // Right after loading the cloud is already Open but still fully transparent: the state gives
    // the goal, m_isAnimating whether it has been reached.
    EXPECT_TRUE(cloud->m_isAnimating);
    EXPECT_FLOAT_EQ(cloud->m_material->color().a, 0.0f);
    Settle();
    EXPECT_FALSE(cloud->m_isAnimating);
    EXPECT_FLOAT_EQ(cloud->m_material->color().a, 1.0f);
    // A full cloud has 18 cells, in rows of 3, 4, 4, 4 and 3. The top row is 3, so the 3 cells in
    // row 4 drop out and 15 remain.
    ASSERT_EQ(cloud->ActivePieceCount(), 15);
    EXPECT_TRUE(SameCells(cloud->m_points, Covered({0, 2})));
    for (int i = 0; i < cloud->ActivePieceCount(); ++i) {
        const SmokeView::Context& piece = cloud->m_contexts[static_cast<size_t>(i)];
        // Piece i belongs to point i, and its position is local to the board.
        EXPECT_EQ(piece.transform->localPosition(), board->OffsetPointToBoardPosition(cloud->m_points[static_cast<size_t>(i)]));
        EXPECT_FLOAT_EQ(piece.renderer->color().a, 1.0f);
    }
    EXPECT_FALSE(smokes()->IsRunning());
}

TEST_F(BubbleSmokeControllerTest, CloudsAtTheSideAndTopEdgesHaveFewerPieces) {
    // The colour bubble at row 10 lifts the top row well above the clouds, so (0, 6), whose cells
    // reach only row 8, keeps all 18 pieces. The other two lose theirs at the sides.
    LoadLevelJson(R"({"bubbles":[
        {"pos":{"x":5,"y":0},"kindType":24},
        {"pos":{"x":-5,"y":3},"kindType":24},
        {"pos":{"x":0,"y":6},"kindType":24},
        {"pos":{"x":0,"y":10},"kindType":1,"color":1}]})");
    bubbleSystem->OnLevelLoadComplete();
    for (const Vector2Int smoke : {Vector2Int{5, 0}, Vector2Int{-5, 3}, Vector2Int{0, 6}}) {
        SmokeView* cloud = Cloud(smoke.x, smoke.y);
        EXPECT_TRUE(SameCells(cloud->m_points, Covered(smoke))) << smoke.x << "," << smoke.y;
        EXPECT_EQ(cloud->ActivePieceCount(), static_cast<int>(Covered(smoke).size()));
    }
    EXPECT_LT(Cloud(5, 0)->ActivePieceCount(), 18);
    EXPECT_LT(Cloud(-5, 3)->ActivePieceCount(), 18);
    EXPECT_EQ(Cloud(0, 6)->ActivePieceCount(), 18);
}

TEST_F(BubbleSmokeControllerTest, APooledCloudOnTheSameCellOfATallerBoardCoversTheNewRows) {
    LoadLevelJson(R"({"bubbles":[{"pos":{"x":0,"y":2},"kindType":24}]})");
    bubbleSystem->OnLevelLoadComplete();
    SmokeView* cloud = Cloud(0, 2);
    // The smoke is in the top row, so the 4 cells of row 3 and the 3 of row 4 are missing: 18 - 7
    // = 11.
    EXPECT_EQ(cloud->ActivePieceCount(), 11);
    manager->ClearBoardContent();
    StepFrames(20);
    LoadLevelJson(R"({"bubbles":[{"pos":{"x":0,"y":5},"kindType":1,"color":1},{"pos":{"x":0,"y":2},"kindType":24}]})");
    bubbleSystem->OnLevelLoadComplete();
    // The same object on the same cell: keeping its old cells would leave it at 11 pieces. With
    // the top row at 5 it needs rows 0 to 4 in full, so they must be worked out again for each
    // level.
    EXPECT_EQ(Cloud(0, 2), cloud);
    EXPECT_EQ(cloud->ActivePieceCount(), 18);
    EXPECT_TRUE(SameCells(cloud->m_points, Covered({0, 2})));
}

TEST_F(BubbleSmokeControllerTest, CloudsCloseAtStageZeroAndReopenAtStageOneOfTheNextRound) {
    LoadOpenAndClosed();
    SmokeView* open = Cloud(0, 2);
    SmokeView* closed = Cloud(3, 2);
    ASSERT_EQ(open->m_state, State::Open);
    ASSERT_EQ(closed->m_state, State::Close);
    EXPECT_FALSE(closed->gameObject()->activeSelf());

    std::vector<std::pair<State, State>> rounds;
    // Stage 0 closes the clouds that are open, and stage 1 opens those that were closed before the
    // round. A cloud closed at stage 0 must stay shut at stage 1 of the same round, or it would
    // never be seen closed between rounds.
    for (int round = 0; round < 3; ++round) {
        Stage(0);
        Settle();
        Stage(1);
        Settle();
        rounds.emplace_back(open->m_state, closed->m_state);
    }
    // The first pair follows from the start: the open cloud closes at stage 0, the closed one
    // opens at stage 1. Each later round swaps the two.
    EXPECT_EQ(rounds, (std::vector<std::pair<State, State>>{
                          {State::Close, State::Open}, {State::Open, State::Close}, {State::Close, State::Open}}));
    EXPECT_FALSE(open->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(open->m_material->color().a, SmokeView::kClosedAlpha);
    EXPECT_FALSE(smokes()->IsRunning());
}

TEST_F(BubbleSmokeControllerTest, ARemovedOpenCloudHoldsTheRoundWhileItCloses) {
    LoadOpenAndClosed();
    SmokeView* open = Cloud(0, 2);
    SmokeView* closed = Cloud(3, 2);

    // A closed cloud has nothing to fade, so it goes to the pool at once and does not hold the
    // round.
    manager->RemoveBubbleFromBoard(*At(3, 2), false);
    EXPECT_FALSE(smokes()->IsRunning());
    EXPECT_EQ(smokes()->m_pool.size(), 1u);
    EXPECT_EQ(closed->m_state, State::None);

    manager->RemoveBubbleFromBoard(*At(0, 2), false);
    // The open cloud has to fade out first. The controller reports itself as running until then,
    // and the cloud joins the pool only at the end.
    EXPECT_TRUE(smokes()->IsRunning());
    EXPECT_EQ(open->m_state, State::Close);
    const int frames = FramesUntil([&] { return !smokes()->IsRunning(); });
    // The range allows for rounding of frame times, and its upper end is what lets Settle() get by
    // with 20 frames.
    EXPECT_GE(frames, 18);
    EXPECT_LE(frames, 20);
    EXPECT_EQ(smokes()->m_pool.size(), 2u);
    EXPECT_TRUE(smokes()->m_smokes.empty());
    EXPECT_FALSE(open->gameObject()->activeSelf());

    // The next smoke bubble takes a pooled cloud.
    BubbleDef def;
    def.kindType = BubbleKind::Type::Smoke;
    def.pos = {0, 2};
    manager->CreateOnBoardBubbleWithView(def);
    // The cloud pooled last is handed out first, which brings the pool from 2 back to 1.
    EXPECT_EQ(At(0, 2)->smoke->smokeView, open);
    EXPECT_EQ(smokes()->m_pool.size(), 1u);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
