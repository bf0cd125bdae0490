// Popped bubbles' colliders go back to the pool with their physics bodies parked, out of the board's queries,
// until the next steps give the bodies back; bubbles that take them up before that move the kept bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardPhysicsScene.h"
#include "board/BubbleCollider.h"
#include "board/BubbleColliderHolder.h"
#include "board/OnBoardBubble.h"
#include "board/PhysicsLayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/ShotFixture.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector2Int;

/// Row 0 full and row -1 but its last cell, all of colour 4: a shot of colour 4 into (4, -1) pops them all.
std::string TwoRowsOfOneColour() {
    std::string bubbles;
    auto add = [&](int x, int y) {
        bubbles += std::string(bubbles.empty() ? "" : ",") + R"({"pos":{"x":)" + std::to_string(x) + R"(,"y":)" +
                   std::to_string(y) + R"(},"kindType":1,"color":4})";
    };
    for (int x = -5; x <= 5; ++x) add(x, 0);
    for (int x = -5; x <= 3; ++x) add(x, -1);
    return R"({"bubbles":[)" + bubbles + "]}";
}

/// The full and the null presentation, whose view factories pool colliders each their own way.
class PoppedColliderTest : public TestSupport::ShotFixture, public ::testing::WithParamInterface<bool> {
protected:
    PoppedColliderTest() { m_nullPresentation = GetParam(); }

    Engine::PhysicsWorld& BoardWorld() const { return *Engine::PhysicsWorld::ById(physics->physicsScene.id()); }
    /// The board colliders at a cell's centre (the board's physics scene holds them at board positions).
    std::vector<Engine::Collider2D*> CollidersAt(Vector2Int cell) const {
        const Engine::Vector3 p = board->OffsetPointToBoardPosition(cell);
        std::vector<Engine::Collider2D*> found;
        physics->physicsScene.OverlapCircle({p.x, p.y}, 0.1f, Engine::ContactFilter2D::NoFilter(), found);
        return found;
    }
};

TEST_P(PoppedColliderTest, APopFreesNoBodyInItsFrameAndTheParkedOnesGoAfterIt) {
    LoadRound(TwoRowsOfOneColour());
    Step();
    ASSERT_EQ(CollidersAt({0, 0}).size(), 1u);

    Shoot(Def(BubbleKind::Type::Color, 4), {4, -1});
    // A frame gives back only bodies parked before it, never those of the bubbles it pops.
    int poppingFrames = 0;
    ASSERT_GT(StepUntil([&, bodies = BoardWorld().bodyCount(), parked = BoardWorld().parkedCount()]() mutable {
        const int released = bodies - BoardWorld().bodyCount();
        EXPECT_LE(released, parked);
        poppingFrames += BoardWorld().parkedCount() > parked - released;
        bodies = BoardWorld().bodyCount();
        parked = BoardWorld().parkedCount();
        return board->m_bubbles.Count() == 0 && !bubbleSystem->m_context.isRunning;
    }), 0);
    EXPECT_EQ(BoardText(), "");
    EXPECT_GT(poppingFrames, 2);
    for (Vector2Int cell : {Vector2Int{-5, 0}, Vector2Int{5, 0}, Vector2Int{0, -1}, Vector2Int{4, -1}})
        EXPECT_TRUE(CollidersAt(cell).empty()) << cell.x << "," << cell.y;
    Step();
    EXPECT_EQ(BoardWorld().parkedCount(), 0);
    EXPECT_EQ(BoardWorld().bodyCount(), 0);
}

TEST_P(PoppedColliderTest, ALevelLoadedOverAnotherTakesUpTheBodiesItsResetParked) {
    constexpr int kFirst = 20;
    LoadRound(TwoRowsOfOneColour());
    Step();
    const int bodies = BoardWorld().bodyCount();
    ASSERT_EQ(bodies, kFirst);

    ForgetTraces();
    manager->ResetBoard();
    LoadRound(R"({"bubbles":[{"pos":{"x":-2,"y":0},"kindType":1,"color":1},
                             {"pos":{"x":2,"y":0},"kindType":1,"color":2},
                             {"pos":{"x":0,"y":-1},"kindType":1,"color":3}]})");
    // The reset parked every collider and the load took three of them up again.
    EXPECT_EQ(BoardWorld().bodyCount(), bodies);
    EXPECT_EQ(BoardWorld().parkedCount(), kFirst - 3);
    Step();
    EXPECT_EQ(BoardWorld().bodyCount(), 3);
    EXPECT_EQ(BoardWorld().parkedCount(), 0);
    for (Vector2Int cell : {Vector2Int{-2, 0}, Vector2Int{2, 0}, Vector2Int{0, -1}}) {
        const std::vector<Engine::Collider2D*> found = CollidersAt(cell);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->GetComponent<BubbleCollider>()->bubble, At(cell.x, cell.y));
    }
    for (Vector2Int cell : {Vector2Int{0, 0}, Vector2Int{3, -1}, Vector2Int{-5, 0}})
        EXPECT_TRUE(CollidersAt(cell).empty()) << cell.x << "," << cell.y;
}

INSTANTIATE_TEST_SUITE_P(Presentations, PoppedColliderTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Null" : "Full"; });

}  // namespace
