// The aim preview on small boards: the cells each range kind marks, checked against what the same shot then
// really does on the board; the preview's points against the trajectory's, the reflection limit per shot
// kind, the ghost, the dotted trail's gap and speed, the line drawers, the markers' spin, and the preview
// following the pointer and hiding on release, cancel and flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/BubbleDefBuilder.h"
#include "board/HexGridExtension.h"
#include "board/OnBoardBubble.h"
#include "engine/core/Time.h"
#include "engine/kernel/Display.h"
#include "support/RenderedFrame.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/PointerEventData.h"
#include "play/BubbleEffectIndicator.h"
#include "play/BubbleEffectRangeIndicatorController.h"
#include "play/FlightFixture.h"
#include "play/IndicatorContext.h"
#include "play/PhysicsIndicatorController.h"
#include "play/PlayerAimInput.h"
#include "view/AimPreviewFactory.h"
#include "view/DotShooterIndicatorDrawer.h"
#include "view/LineShooterIndicatorDrawer.h"
#include "view/LineShooterIndicatorDrawerNew.h"
#include "view/BubbleResource.h"
#include "view/ShooterDot.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;
using Kind = BubbleKind::Type;
using Cells = std::vector<Vector2Int>;

// Orders cells from the top row down and from left to right within a row, so that two lists of the
// same cells compare equal however they were collected. Duplicates are kept, so a cell marked
// twice shows up as a difference.
Cells Sorted(Cells cells) {
    std::sort(cells.begin(), cells.end(), [](Vector2Int a, Vector2Int b) { return a.y != b.y ? a.y > b.y : a.x < b.x; });
    return cells;
}

// Comparing text instead of vectors makes a failing test print the cells, such as "(-1,-1)(0,-1)".
// An empty list gives an empty text.
std::string Text(const Cells& cells) {
    std::string text;
    for (const Vector2Int c : cells) text += "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
    return text;
}

// Kind and colour have to be set before Build, which completes the definition from them. Colour 0
// is used for the kinds that have none.
BubbleDef Shot(Kind kind, uint8_t color = 0) {
    BubbleDef def;
    def.kindType = kind;
    def.color = color;
    BubbleDefBuilder::Build(def);
    return def;
}

// Puts a real preview into the flight fixture, so a test can aim with it and then fire the same
// shot through the real flight code. The drawer and range pointers are taken out of the preview
// and are not owned here.
class AimPreviewTest : public TestSupport::FlightFixture {
protected:
    void SetUp() override {
        FlightFixture::SetUp();
        preview = AimPreviewFactory::Create(&game->transform(), game);
        game->m_physicsIndicatorController = preview;
        // The cast is unchecked: it holds only as long as the factory gives the preview a dot
        // drawer.
        drawer = static_cast<DotShooterIndicatorDrawer*>(preview->m_drawer);
        range = preview->m_collisionIndicator;
        Step();
    }
    void Load(const std::string& json) {
        LoadFlightRound(json);
        // The preview starts at the muzzle, the same point the tests fire from. With different
        // starts the previewed and the real path would part even for the same direction.
        preview->SetStartPosition(Muzzle().xy());
    }
    /// The cells under the markers in use.
    Cells Marked(const BubbleEffectRangeIndicatorController& controller) const {
        // Turns the markers' world positions back into cells, so the tests check where the markers
        // really stand, not what the controller meant to mark. With no current indicator the
        // result is empty.
        Cells cells;
        if (const BubbleEffectIndicator* kind = controller.currentIndicator())
            for (const Engine::Transform* marker : kind->indicatorList())
                cells.push_back(board->WorldPositionToOffsetPoint(marker->position()));
        return Sorted(cells);
    }
    // The filled cells of the board from the bottom row up. The callers take this before firing,
    // because afterwards the board no longer tells which cells held a bubble.
    Cells Occupied() const {
        Cells cells;
        for (int y = board->m_bottomRowY; y <= board->m_topRowY; ++y)
            for (int x = -Board::sMaxBubbleInRowHalf; x <= Board::sMaxBubbleInRowHalf; ++x)
                if (!board->IsCellEmpty({x, y})) cells.push_back({x, y});
        return cells;
    }
    Cells Popped() const {
        Cells cells;
        for (const TestSupport::BubbleTrace& trace : Traces())
            if (trace.poppedFrame >= 0) cells.push_back(trace.pos);
        return Sorted(cells);
    }
    // Reads the ghost's own switch, not whether its parents are active too.
    bool GhostShown() const {
        return drawer->m_gridHintBubbleTransform->gameObject()->activeSelf();
    }

    PhysicsIndicatorController* preview = nullptr;
    DotShooterIndicatorDrawer* drawer = nullptr;
    BubbleEffectRangeIndicatorController* range = nullptr;
};

// The range kinds' cell rules, from a landing cell given directly. Row 0 is the top row; the landing cell
// (0, -1) sits under (0, 0) and (1, 0).
struct RangeCase {
    std::string name;
    std::string bubbles;
    Kind shotKind;
    uint8_t shotColor;
    Vector2Int target;
    /// The bubble the path ends on, when it ends on one.
    bool hasHit;
    Vector2Int hit;
    Cells expected;
};

class RangeRuleTest : public AimPreviewTest, public ::testing::WithParamInterface<RangeCase> {};

// Feeds a separate controller with a context filled in by hand, so no trajectory is involved and a
// failure points at the cell rule itself. The controller keeps a pointer to the context: values
// written after SetContext are seen by the next RefreshData.
TEST_P(RangeRuleTest, MarksTheCellsOfItsKind) {
    const RangeCase& c = GetParam();
    Load(R"({"bubbleColors":[1,2],"ballCount":20,"bubbles":[)" + c.bubbles + "]}");
    IndicatorContext context;
    BubbleEffectRangeIndicatorController* controller = AimPreviewFactory::CreateRangeIndicator(&game->transform(), game);
    controller->SetContext(&context);
    Step();
    const BubbleDef shot = Shot(c.shotKind, c.shotColor);
    context.bubbleToShoot = &shot;
    context.hasTargetCell = true;
    context.targetCellPoint = c.target;
    context.hasHitCell = c.hasHit;
    context.hitCellPoint = c.hit;
    controller->StartShow();
    controller->RefreshData();
    EXPECT_EQ(Text(Marked(*controller)), Text(Sorted(c.expected)));

    // Without a target cell nothing is marked.
    context.hasTargetCell = false;
    // Target cell is the one condition taken away. In the case with a hit cell that cell is still
    // set, and it must not be enough to mark a row.
    controller->RefreshData();
    EXPECT_TRUE(Marked(*controller).empty());
}

/// The cells within two steps of `centre` that lie on the board: row at most 0 and within the row.
Cells BombOracle(Vector2Int centre) {
    Cells cells;
    for (int y = centre.y - 2; y <= std::min(centre.y + 2, 0); ++y)
        for (int x = -5; x <= 5; ++x) {
            // Even rows run from -5 to 5, odd ones from -5 to 4. The remainder is compared with 0
            // because it is -1, not 1, for negative odd rows. The centre gets no exception: (5,
            // -1) lies one past its row's end, so it is not in the list itself.
            const bool inRow = (y % 2 == 0) ? x <= 5 : x <= 4;
            const int d = HexGridExtension::CubePointDistance(HexGridExtension::OffsetPointToCubePoint({x, y}),
                                                              HexGridExtension::OffsetPointToCubePoint(centre));
            if (inRow && d <= 2) cells.push_back({x, y});
        }
    return cells;
}

// A whole row from left to right. With the default half an even row has 11 cells and an odd one
// 10; a half of 7 gives 15 in an even row.
Cells Row(int y, int half = 5) {
    Cells cells;
    for (int x = -half; x <= ((y % 2 == 0) ? half : half - 1); ++x) cells.push_back({x, y});
    return cells;
}

// Expected cells leave out the landing cell for colour shots. One neighbour of the colour makes
// only two with the shot, so nothing is marked; two connected ones make three and are marked. For
// lightning the hit cell decides: landing in row -2 on a bubble in row -1 marks row -1, while
// without a hit the landing row is marked. Case names become test names, so they must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RangeRuleTest,
    ::testing::Values(
        RangeCase{"ColourNextToOneOfItsColourMarksNoGroup",
                  R"({"pos":{"x":0,"y":0},"kindType":1,"color":1},{"pos":{"x":3,"y":0},"kindType":1,"color":2})",
                  Kind::Color, 1, {0, -1}, false, {}, {}},
        RangeCase{"ColourNextToTwoConnectedMarksBoth",
                  R"({"pos":{"x":-1,"y":0},"kindType":1,"color":1},{"pos":{"x":0,"y":0},"kindType":1,"color":1},)"
                  R"({"pos":{"x":3,"y":0},"kindType":1,"color":2})",
                  Kind::Color, 1, {0, -1}, false, {}, {{-1, 0}, {0, 0}}},
        RangeCase{"ColourSkipsACloudedBubbleOfItsColour",
                  R"({"pos":{"x":0,"y":0},"kindType":1,"color":1},{"pos":{"x":1,"y":0},"kindType":1,"color":1,"tags":128},)"
                  R"({"pos":{"x":2,"y":0},"kindType":1,"color":1})",
                  Kind::Color, 1, {0, -1}, false, {}, {}},
        RangeCase{"RainbowMarksTheCloudedBubbleToo",
                  R"({"pos":{"x":0,"y":0},"kindType":1,"color":1},{"pos":{"x":1,"y":0},"kindType":1,"color":1,"tags":128},)"
                  R"({"pos":{"x":2,"y":0},"kindType":1,"color":1},{"pos":{"x":-3,"y":0},"kindType":1,"color":2})",
                  Kind::Rainbow, 0, {0, -1}, false, {}, {{0, 0}, {1, 0}, {2, 0}}},
        RangeCase{"ColourSkipsAFragileNeighbourOfAnotherColourButMarksABomb",
                  R"({"pos":{"x":0,"y":0},"kindType":31,"fragileColor":2},{"pos":{"x":1,"y":0},"kindType":11})",
                  Kind::Color, 1, {0, -1}, false, {}, {{1, 0}}},
        RangeCase{"ColourMarksAFragileNeighbourOfItsColour",
                  R"({"pos":{"x":0,"y":0},"kindType":31,"fragileColor":1},{"pos":{"x":3,"y":0},"kindType":1,"color":2})",
                  Kind::Color, 1, {0, -1}, false, {}, {{0, 0}}},
        RangeCase{"RainbowMarksTheFragileNeighbourOfAnotherColour",
                  R"({"pos":{"x":0,"y":0},"kindType":31,"fragileColor":2},{"pos":{"x":1,"y":0},"kindType":11})",
                  Kind::Rainbow, 0, {0, -1}, false, {}, {{0, 0}, {1, 0}}},
        RangeCase{"BigBombAtTheTopRowMarksNothingAboveIt", R"({"pos":{"x":3,"y":0},"kindType":1,"color":2})",
                  Kind::BigBomb, 0, {0, 0}, false, {}, BombOracle({0, 0})},
        RangeCase{"BigBombAtTheRowsEndMarksNothingOutsideIt", R"({"pos":{"x":-3,"y":0},"kindType":1,"color":2})",
                  Kind::BigBomb, 0, {5, -1}, false, {}, BombOracle({5, -1})},
        RangeCase{"LightningOnABubbleMarksTheBubblesRow",
                  R"({"pos":{"x":0,"y":0},"kindType":1,"color":2},{"pos":{"x":0,"y":-1},"kindType":1,"color":1})",
                  Kind::Lightning, 0, {0, -2}, true, {0, -1}, Row(-1)},
        RangeCase{"LightningAtTheTopMarksTheLandingRow", R"({"pos":{"x":3,"y":0},"kindType":1,"color":2})",
                  Kind::Lightning, 0, {0, -2}, false, {}, Row(-2)},
        RangeCase{"AColourlessShotOfNoKindMarksNothing", R"({"pos":{"x":0,"y":0},"kindType":1,"color":1})",
                  Kind::Empty, 0, {0, -1}, false, {}, {}}),
    [](const auto& info) { return info.param.name; });

// The preview against the shot itself: what the range marks is what the real shot then takes off the board.
struct MatchCase {
    std::string name;
    Kind shotKind;
    uint8_t shotColor;
    Vector2 dir;
};

// Three full rows in stripes of four colours, so that no group of three touches another of its colour.
std::string StripedBoard() {
    std::string bubbles;
    for (int y = 0; y >= -2; --y)
        for (const Vector2Int cell : Row(y)) {
            // Adding 8 keeps the remainder from going negative at x -5, and each row down shifts
            // the stripes by two. So (0, 0) gets colour 1, (1, 0) gets 2 and (0, -1) below them
            // gets 3: no two neighbours share a colour, and what pops is the work of the booster
            // alone.
            const int color = 1 + ((cell.x + 8 + 2 * (-y)) % 4);
            if (!bubbles.empty()) bubbles += ",";
            bubbles += R"({"pos":{"x":)" + std::to_string(cell.x) + R"(,"y":)" + std::to_string(y) +
                       R"(},"kindType":1,"color":)" + std::to_string(color) + "}";
        }
    return R"({"bubbleColors":[1,2,3,4],"ballCount":20,"bubbles":[)" + bubbles + "]}";
}

class RangeMatchesShotTest : public AimPreviewTest, public ::testing::WithParamInterface<MatchCase> {};

// Aims first and notes the marked cells that hold a bubble, then hides the preview, fires the same
// shot in the same direction and compares with what popped. Marks on empty cells are left out,
// since nothing can pop there.
TEST_P(RangeMatchesShotTest, TheMarkedBubblesAreTheOnesTheShotPops) {
    const MatchCase& c = GetParam();
    Load(StripedBoard());
    const Cells before = Occupied();
    const BubbleDef shot = Shot(c.shotKind, c.shotColor);
    preview->OnInput(c.dir, true, &shot);
    ASSERT_TRUE(preview->context().hasTargetCell);
    Cells expected;
    for (const Vector2Int cell : Marked(*range))
        if (std::find(before.begin(), before.end(), cell) != before.end()) expected.push_back(cell);
    // Without this, a preview that marks nothing and a shot that pops nothing would agree and
    // pass.
    ASSERT_FALSE(expected.empty());
    preview->OnInput(c.dir, false, &shot);

    FireFrom(shot, Muzzle(), c.dir);
    // A negative result means the shot did not land, and then there is nothing to compare.
    ASSERT_GE(FramesUntilLanded(), 0);
    ASSERT_TRUE(RunRound());
    Cells popped;
    // Keeps only cells filled before the shot, which drops the fired bubble itself from the
    // comparison.
    for (const Vector2Int cell : Popped())
        if (std::find(before.begin(), before.end(), cell) != before.end()) popped.push_back(cell);
    EXPECT_EQ(Text(popped), Text(Sorted(expected)));
}

INSTANTIATE_TEST_SUITE_P(Shots, RangeMatchesShotTest,
                         ::testing::Values(MatchCase{"BigBombStraightUp", Kind::BigBomb, 0, {0.0f, 1.0f}},
                                           MatchCase{"BigBombAtAnAngle", Kind::BigBomb, 0, {0.3f, 0.954f}},
                                           MatchCase{"LightningStraightUp", Kind::Lightning, 0, {0.0f, 1.0f}},
                                           MatchCase{"FireBallStraightUp", Kind::FireBall, 0, {0.0f, 1.0f}},
                                           MatchCase{"FireBallAtAnAngle", Kind::FireBall, 0, {0.2f, 0.98f}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AimPreviewTest, AColourShotMarksTheGroupItThenBursts) {
    // A pair of colour 1 under the roof of colour 2: the shot into the pair bursts the pair.
    Load(R"({"bubbleColors":[1,2],"ballCount":20,"bubbles":[
        {"pos":{"x":-1,"y":0},"kindType":1,"color":2},{"pos":{"x":0,"y":0},"kindType":1,"color":2},
        {"pos":{"x":1,"y":0},"kindType":1,"color":2},{"pos":{"x":-1,"y":-1},"kindType":1,"color":1},
        {"pos":{"x":0,"y":-1},"kindType":1,"color":1}]})");
    // With the shot the pair makes three of colour 1, enough to burst. The slight lean to the left
    // sends it towards the pair at (-1, -1) and (0, -1).
    const BubbleDef shot = Shot(Kind::Color, 1);
    const Vector2 dir{-0.05f, 1.0f};
    preview->OnInput(dir.Normalized(), true, &shot);
    EXPECT_EQ(Text(Marked(*range)), "(-1,-1)(0,-1)");
    preview->OnInput(dir, false, &shot);
    FireFrom(shot, Muzzle(), dir.Normalized());
    ASSERT_GE(FramesUntilLanded(), 0);
    ASSERT_TRUE(RunRound());
    Cells popped;
    for (const Vector2Int cell : Popped())
        if (cell.y == -1 && cell.x <= 0) popped.push_back(cell);
    EXPECT_EQ(Text(popped), "(-1,-1)(0,-1)");
}

class WideBoardTest : public AimPreviewTest {
protected:
    void SetUp() override {
        // The row width is a static setting of Board, so it has to be in place before the base
        // SetUp builds the fixture on it.
        Board::SetCellNumberInRow(15);
        AimPreviewTest::SetUp();
    }
};

TEST_F(WideBoardTest, LightningMarksTheWholeRowItStrikes) {
    std::string bubbles;
    // Fifteen cells from -7 to 7 in repeating colours 1, 2, 3, so no neighbours match. A rule that
    // still used the usual half of 5 would leave two cells unmarked at either end.
    for (const Vector2Int cell : Row(0, 7)) {
        if (!bubbles.empty()) bubbles += ",";
        bubbles += R"({"pos":{"x":)" + std::to_string(cell.x) + R"(,"y":0},"kindType":1,"color":)" +
                   std::to_string(1 + (cell.x + 7) % 3) + "}";
    }
    Load(R"({"bubbleColors":[1,2,3],"ballCount":20,"bubbles":[)" + bubbles + "]}");
    const BubbleDef shot = Shot(Kind::Lightning);
    preview->OnInput({0.0f, 1.0f}, true, &shot);
    EXPECT_EQ(Text(Marked(*range)), Text(Row(0, 7)));
    preview->OnInput({0.0f, 1.0f}, false, &shot);
    FireFrom(shot, Muzzle(), {0.0f, 1.0f});
    ASSERT_GE(FramesUntilLanded(), 0);
    ASSERT_TRUE(RunRound());
    // Popped is not filtered here: the struck row must go completely and nothing besides it may be
    // listed.
    EXPECT_EQ(Text(Popped()), Text(Row(0, 7)));
}

// The path, the reflection limit and the ghost.

constexpr const char* kTopRow = R"({"bubbleColors":[1,2],"ballCount":20,"bubbles":[
    {"pos":{"x":-3,"y":0},"kindType":1,"color":1},{"pos":{"x":3,"y":0},"kindType":1,"color":2}]})";

// reflections counts the bounces on the previewed path. target and ghost are separate because a
// shot can have a landing cell without showing the ghost.
struct LimitCase {
    std::string name;
    Kind kind;
    uint8_t color;
    Vector2 dir;
    int reflections;
    bool target;
    bool ghost;
};

class ReflectionLimitTest : public AimPreviewTest, public ::testing::WithParamInterface<LimitCase> {};

// Compares the preview point by point with a path asked for directly, using the same start,
// direction and limit. It then checks the numbers written in the case, so a mistake shared by both
// paths is still noticed.
TEST_P(ReflectionLimitTest, ThePreviewFollowsTheTrajectoryUpToItsKindsLimit) {
    const LimitCase& c = GetParam();
    Load(kTopRow);
    const BubbleDef shot = Shot(c.kind, c.color);
    const Vector2 dir = c.dir.Normalized();
    preview->OnInput(dir, true, &shot);
    Step();

    BubblePathResult expected;
    BubblePathUtil::GetMovePath(*game, Muzzle(), Vector3(dir), PhysicsIndicatorController::ReflectionLimit(shot),
                                expected);
    const IndicatorContext& context = preview->context();
    // Stops the test on different lengths, because the loop below uses one index for both lists.
    ASSERT_EQ(context.collisionPoints.size(), expected.path.size());
    for (size_t i = 0; i < expected.path.size(); ++i) {
        EXPECT_NEAR(context.collisionPoints[i].x, expected.path[i].x, 1e-5f);
        EXPECT_NEAR(context.collisionPoints[i].y, expected.path[i].y, 1e-5f);
    }
    // The path holds its start, one point for each bounce and its end, so two bounces make four
    // points.
    EXPECT_EQ(static_cast<int>(context.collisionPoints.size()) - 2, c.reflections);
    EXPECT_EQ(context.hasTargetCell, c.target);
    EXPECT_EQ(GhostShown(), c.ghost);
    if (c.ghost) {
        const Engine::Transform& ghost = *drawer->m_gridHintBubbleTransform;
        const Vector3 centre = board->OffsetPointToWorldPosition(context.targetCellPoint);
        EXPECT_NEAR(ghost.position().x, centre.x, 1e-4f);
        EXPECT_NEAR(ghost.position().y, centre.y, 1e-4f);
        // The ghost is scaled to the cell's diameter, not its radius.
        EXPECT_FLOAT_EQ(ghost.localScale().x, 2.0f * game->m_gameContext->cellRadius);
    }
}

// The two slanted colour shots both bounce twice, but the flatter one is still short of a landing
// cell when its limit is reached, so it has neither target nor ghost. The fireball at an angle
// ends at the wall without a bounce. Fireball and lightning straight up do have a target and still
// show no ghost.
INSTANTIATE_TEST_SUITE_P(
    Shots, ReflectionLimitTest,
    ::testing::Values(LimitCase{"ColourStraightUp", Kind::Color, 1, {0.0f, 1.0f}, 0, true, true},
                      LimitCase{"ColourOffBothWalls", Kind::Color, 1, {0.85f, 0.53f}, 2, true, true},
                      LimitCase{"ColourPastTheSecondReflection", Kind::Color, 1, {0.966f, 0.259f}, 2, false, false},
                      LimitCase{"FireBallNeverReflects", Kind::FireBall, 0, {0.6f, 0.8f}, 0, false, false},
                      LimitCase{"FireBallUpShowsNoGhost", Kind::FireBall, 0, {0.0f, 1.0f}, 0, true, false},
                      LimitCase{"LightningShowsNoGhost", Kind::Lightning, 0, {0.0f, 1.0f}, 0, true, false},
                      LimitCase{"BigBombShowsTheGhost", Kind::BigBomb, 0, {0.0f, 1.0f}, 0, true, true}),
    [](const auto& info) { return info.param.name; });

// The drawer gets a context filled in by hand. The hint stays switched on throughout, so the
// occupied cell is the only reason left for the ghost to hide.
TEST_F(AimPreviewTest, TheGhostHidesOverAnOccupiedCell) {
    Load(kTopRow);
    IndicatorContext context;
    drawer->SetContext(&context);
    const BubbleDef shot = Shot(Kind::Color, 1);
    context.bubbleToShoot = &shot;
    context.collisionPoints = {{0, 0}, {0, 1}};
    context.hasTargetCell = true;
    context.showTargetCellHint = true;
    drawer->StartDraw();
    context.targetCellPoint = {0, -1};
    drawer->OnDraw();
    Step();
    EXPECT_TRUE(GhostShown());
    // kTopRow has a bubble at (3, 0), while (0, -1) was empty. Only a frame runs after this, with
    // no new OnDraw: the drawer reads the target again by itself.
    context.targetCellPoint = {3, 0};
    Step();
    EXPECT_FALSE(GhostShown());
}

// The dotted trail.

TEST_F(AimPreviewTest, DotsStandAGapApartAndFlowAtTheirSpeed) {
    Load(kTopRow);
    // kTopRow leaves the middle free, so the shot straight up gives a long trail with plenty of
    // dots to measure.
    const BubbleDef shot = Shot(Kind::Color, 2);
    preview->OnInput({0.0f, 1.0f}, true, &shot);
    Step();
    const float total = drawer->line().totalDistance();
    // A reference to the drawer's own queue, so the checks further down see the dots of the
    // current frame. The front is the dot nearest the muzzle and distance grows towards the back.
    const std::deque<ShooterDot*>& dots = drawer->dots();
    ASSERT_GT(dots.size(), 10u);
    // The first frame fills from the end back to the first offset.
    EXPECT_NEAR(dots.back()->distance, total - DotShooterIndicatorDrawer::kDefaultDotGap, 1e-4f);
    EXPECT_GE(dots.front()->distance, drawer->firstDotOffset);
    for (size_t i = 1; i < dots.size(); ++i)
        EXPECT_NEAR(dots[i]->distance - dots[i - 1]->distance, DotShooterIndicatorDrawer::kDefaultDotGap, 1e-4f);
    const float first = dots.front()->distance;
    // Holds on to the dot itself, because after a step the front of the queue may be a different
    // one.
    const ShooterDot* firstDot = dots.front();
    Step();
    EXPECT_NEAR(firstDot->distance - first, DotShooterIndicatorDrawer::kDefaultDotMoveSpeed * kFrame, 1e-5f);
    // Each dot stands on the path: straight up from the muzzle here.
    for (const ShooterDot* dot : dots) {
        EXPECT_NEAR(dot->transform().position().x, Muzzle().x, 1e-4f);
        EXPECT_NEAR(dot->transform().position().y, Muzzle().y + dot->distance, 1e-3f);
    }
    // Dots are tinted with the shot's colour.
    EXPECT_EQ(firstDot->m_spriteRenderer->color(), BubbleResource::Instance()->GetColorDesc(2).color);
    // Over time no two dots drift closer than the gap and none passes the end.
    Steps(90);
    // Here the spacing is only checked from below: later dots need not stand exactly a gap apart
    // as those of the first frame do.
    for (size_t i = 1; i < dots.size(); ++i) EXPECT_GE(dots[i]->distance - dots[i - 1]->distance, 0.2f - 1e-3f);
    EXPECT_LE(dots.back()->distance, total);
}

// The line drawers.

TEST_F(AimPreviewTest, TheLineDrawersDrawOneLinePerSegment) {
    Load(kTopRow);
    LineShooterIndicatorDrawer* lines = AimPreviewFactory::CreateLineDrawer(&game->transform());
    LineShooterIndicatorDrawerNew* fading = AimPreviewFactory::CreateFadingLineDrawer(&game->transform());
    Step();
    IndicatorContext context;
    lines->SetContext(&context);
    fading->SetContext(&context);
    const BubbleDef shot = Shot(Kind::Color, 3);
    context.bubbleToShoot = &shot;
    lines->StartDraw();
    fading->StartDraw();

    // The drawers keep renderers they do not need and switch them off, so the length of the list
    // says nothing; the active ones have to be counted.
    const auto activeLines = [](const std::vector<Engine::LineRenderer*>& list) {
        return std::count_if(list.begin(), list.end(),
                             [](const Engine::LineRenderer* l) { return l->gameObject()->activeSelf(); });
    };
    const auto activeCorners = [fading] {
        return std::count_if(fading->cornerEffects().begin(), fading->cornerEffects().end(),
                             [](const auto& e) { return e.transform->gameObject()->activeSelf(); });
    };
    // Three segments with two corners. The line drawer uses two intermediate renderers and a
    // separate one for the last segment; the fading drawer has all three in one list and puts an
    // effect on both corners.
    context.collisionPoints = {{0, -8}, {4, -4}, {-4, 4}, {0, 8}};
    lines->OnDraw();
    fading->OnDraw();
    EXPECT_EQ(activeLines(lines->m_intermediaLineRenderers), 2);
    // Position 0 is the far end of a segment: the second one runs from (4, -4) to (-4, 4) and
    // gives -4, the last one ends at y 8.
    EXPECT_EQ(lines->m_intermediaLineRenderers[1]->GetPosition(0).x, -4.0f);
    EXPECT_EQ(lines->m_endLineRenderer->GetPosition(0).y, 8.0f);
    EXPECT_EQ(fading->activeLineCount(), 3);
    EXPECT_EQ(activeCorners(), 2);
    // The fading line goes from opaque at the turret to 1 % at the end, in the colour's indicator colour.
    const Engine::Color indicator = BubbleResource::Instance()->GetColorDesc(3).indicatorColor;
    EXPECT_FLOAT_EQ(fading->lineRenderers()[0]->startColor().a, 1.0f);
    EXPECT_NEAR(fading->lineRenderers()[2]->endColor().a, 0.01f, 1e-5f);
    // Opacity falls with the distance along the whole path, not per segment. The segments measure
    // about 5.66, 11.31 and 5.66, so the second starts after a quarter of 22.63 and its opacity
    // there is 1 - 0.99 * 0.25 = 0.7525.
    EXPECT_NEAR(fading->lineRenderers()[1]->startColor().a, 1.0f - 0.99f * std::sqrt(32.0f) / fading->lineLength(),
                1e-5f);
    EXPECT_FLOAT_EQ(fading->lineRenderers()[1]->startColor().r, indicator.r);

    // Going from three segments to one must switch the surplus lines and corners off, or the old
    // path would stay on the screen.
    context.collisionPoints = {{0, -8}, {0, 8}};
    lines->OnDraw();
    fading->OnDraw();
    EXPECT_EQ(activeLines(lines->m_intermediaLineRenderers), 0);
    EXPECT_EQ(fading->activeLineCount(), 1);
    EXPECT_EQ(activeCorners(), 0);

    // A colourless booster pulses through the booster gradient.
    const BubbleDef booster = Shot(Kind::BigBomb);
    context.bubbleToShoot = &booster;
    fading->OnDraw();
    // The sine runs from -1 to 1 and is mapped to the gradient's range of 0 to 1. No step may come
    // between OnDraw and this line: with another time the gradient would be read at another place.
    const Engine::Color pulse =
        fading->m_boosterModeGradient.Evaluate((std::sin(Engine::Time::time()) + 1.0f) / 2.0f);
    EXPECT_FLOAT_EQ(fading->lineRenderers()[0]->startColor().g, pulse.g);

    lines->StopDraw();
    fading->StopDraw();
    EXPECT_FALSE(lines->m_endLineRenderer->gameObject()->activeSelf());
    EXPECT_EQ(activeLines(fading->lineRenderers()), 0);
}

// The markers.

TEST_F(AimPreviewTest, MarkersSpinAQuarterTurnClockwiseInHalfASecond) {
    Load(kTopRow);
    const BubbleDef shot = Shot(Kind::BigBomb);
    preview->OnInput({0.0f, 1.0f}, true, &shot);
    // A reference to the indicator's live list, so the loop after the thirty frames sees the
    // markers in use by then.
    const std::vector<Engine::Transform*>& markers = range->currentIndicator()->indicatorList();
    ASSERT_FALSE(markers.empty());
    Steps(30);
    // Negative angles turn clockwise. The indicator holds one angle for its markers, which is why
    // both it and the markers are compared with -90.
    EXPECT_NEAR(range->currentIndicator()->rotation(), -90.0f, 1e-3f);
    for (const Engine::Transform* marker : markers) EXPECT_NEAR(marker->localRotationZ(), -90.0f, 1e-3f);
    // A refresh keeps the angle; markers go back to the pool and come out again.
    preview->OnInput({0.05f, 1.0f}, true, &shot);
    for (const Engine::Transform* marker : range->currentIndicator()->indicatorList())
        EXPECT_NEAR(marker->localRotationZ(), -90.0f, 1e-3f);
}

// Following the pointer, and hiding.

class AimPreviewInputTest : public AimPreviewTest {
protected:
    // Gives the fixture a real turret, which these tests need for its queue, slots and the shot on
    // release.
    BubbleTurret* AddTurret(Engine::Transform& parent) override { return BubbleTurret::Create(&parent); }
    // Order matters here: the turret is placed before its layout is made, and its slots are filled
    // and at rest before the first slot's position is read. That position replaces the muzzle as
    // the start for both aim and preview, so they agree. Input is enabled last, once everything it
    // touches is ready.
    void SetUp() override {
        AimPreviewTest::SetUp();
        turret->m_shootBubbleQueue->m_boardManager = manager;
        turret->transform().setPosition(Muzzle());
        turret->SetupLayout();
        aim = Engine::GameObject::Create("AimInput", &game->transform())->AddComponent<PlayerAimInput>();
        game->m_aimInput = aim;
        Load(kTopRow);
        const std::vector<uint8_t> colors{1, 2};
        turret->SetupShootQueue(1985, colors, colors, 10);
        turret->FillSlots();
        StepUntil([this] { return !turret->IsBusy(); });
        start = turret->GetSlotPosition(0).xy();
        aim->SetStartPosition(start);
        preview->SetStartPosition(start);
        aim->EnableInput();
        Step();
    }
    // Goes through the camera so that the aim gets screen coordinates, as from a real pointer,
    // while the tests can think in world positions.
    Engine::PointerEventData Pointer(Vector2 world) const {
        const Vector3 screen = Engine::Camera::main()->WorldToScreenPoint(Vector3(world));
        Engine::PointerEventData data;
        data.position = {screen.x, screen.y};
        return data;
    }
    /// The preview's path is the trajectory of the aim's current direction.
    void ExpectPathOfCurrentAim() {
        BubblePathResult expected;
        BubblePathUtil::GetMovePath(*game, Vector3(start), Vector3(aim->inputData().dir), 2, expected);
        const std::vector<Vector2>& points = preview->context().collisionPoints;
        ASSERT_EQ(points.size(), expected.path.size());
        EXPECT_NEAR(points.back().x, expected.path.back().x, 1e-5f);
        EXPECT_NEAR(points.back().y, expected.path.back().y, 1e-5f);
    }

    PlayerAimInput* aim = nullptr;
    Vector2 start{};
};

TEST_F(AimPreviewInputTest, ThePreviewFollowsThePointerEveryFrameAndHidesOnCancel) {
    aim->InjectInput(start + Vector2{1.0f, 4.0f});
    EXPECT_FALSE(drawer->IsDrawing());  // not before the aim has been held 0.1 s
    // Eight frames outlast the 0.1 s hold while the pointer keeps moving, from 1 to -0.75 beside
    // the start, so moving must not begin the wait again.
    for (int frame = 0; frame < 8; ++frame) {
        Step();
        aim->InjectInput(start + Vector2{1.0f - 0.25f * static_cast<float>(frame), 4.0f});
    }
    ASSERT_TRUE(drawer->IsDrawing());
    EXPECT_TRUE(range->m_isShow());
    for (int frame = 0; frame < 6; ++frame) {
        aim->InjectInput(start + Vector2{-1.0f + 0.4f * static_cast<float>(frame), 4.0f});
        // Checked before the next step: the preview has to follow within the call that moves the
        // pointer, not a frame later.
        EXPECT_EQ(preview->context().dir, aim->inputData().dir);
        ExpectPathOfCurrentAim();
        Step();
    }
    aim->EndInjectInput();
    EXPECT_FALSE(drawer->IsDrawing());
    EXPECT_FALSE(range->m_isShow());
    EXPECT_FALSE(GhostShown());
    EXPECT_FALSE(drawer->dotRootTr->gameObject()->activeSelf());
    // Ending injected input is a cancel: the preview goes and no shot is fired.
    EXPECT_FALSE(movement->IsRunning());
}

TEST_F(AimPreviewInputTest, AReleaseShootsAndThePreviewStaysHiddenWhileTheShotFlies) {
    Engine::PointerEventData press = Pointer(start + Vector2{0.2f, 5.0f});
    aim->OnPointerDown(press);
    // Held for ten frames so the aim counts as held and the release is a shot.
    for (int frame = 0; frame < 10; ++frame) {
        Step();
        aim->OnDrag(press);
    }
    ASSERT_TRUE(drawer->IsDrawing());
    aim->OnPointerUp(press);
    // The shot starts inside OnPointerUp, with no frame in between, and the preview is gone by the
    // same moment.
    EXPECT_TRUE(movement->IsRunning());
    EXPECT_FALSE(drawer->IsDrawing());
    EXPECT_FALSE(range->m_isShow());
    EXPECT_FALSE(GhostShown());

    // Aiming again while the shot is in the air shows nothing.
    aim->OnPointerDown(press);
    // Ends early when the shot lands, because from then on aiming may show the preview again.
    for (int frame = 0; frame < 10 && movement->IsRunning(); ++frame) {
        Step();
        aim->OnDrag(press);
        EXPECT_FALSE(drawer->IsDrawing());
    }
}

}  // namespace

namespace {

// What the screen shows while aiming: the dots off a wall, the ghost in the landing cell, the group's markers.
TEST_F(AimPreviewTest, TheFrameShowsTheDotsTheGhostAndTheMarkers) {
    std::string bubbles;
    for (const Vector2Int cell : Row(0)) {
        if (!bubbles.empty()) bubbles += ",";
        // The four cells from -5 to -2 get colour 1, the rest alternate between 2 and 3. The group
        // of the shot's colour is therefore on the left, where the shot arrives after its bounce.
        const int color = cell.x <= -2 ? 1 : 2 + (cell.x + 5) % 2;
        bubbles += R"({"pos":{"x":)" + std::to_string(cell.x) + R"(,"y":0},"kindType":1,"color":)" + std::to_string(color) + "}";
    }
    bubbles += R"(,{"pos":{"x":-4,"y":-1},"kindType":1,"color":1},{"pos":{"x":4,"y":-1},"kindType":11})";
    Load(R"({"bubbleColors":[1,2,3],"ballCount":20,"bubbles":[)" + bubbles + "]}");
    const BubbleDef shot = Shot(Kind::Color, 1);
    const Vector2 dir = Vector2{-0.42f, 0.91f}.Normalized();
    preview->OnInput(dir, true, &shot);
    Steps(20);
    // Aims again after twenty frames, so the picture shows a trail already flowing and a preview
    // just refreshed.
    preview->OnInput(dir, true, &shot);
    Step();
    ASSERT_EQ(preview->context().collisionPoints.size(), 3u) << "one bounce off the left wall";
    ASSERT_TRUE(GhostShown());
    ASSERT_FALSE(Marked(*range).empty());

    const char* dir_ = std::getenv("MORVU_PICTURE_DIR");
    // An unset or empty variable puts the picture into the test's own folder.
    const std::string path = (dir_ != nullptr && *dir_ != '\0' ? std::string(dir_) : m_root.path()) + "/aim_preview.png";
    ASSERT_TRUE(Engine::Display::SaveFramePng(path));
    Testing::RenderedFrame frame(path);
    ASSERT_TRUE(frame.ok());
    Engine::Camera* camera = Engine::Camera::main();
    // A dot in the middle of the trail shows the shot's colour.
    const ShooterDot* dot = drawer->dots()[drawer->dots().size() / 2];
    const Vector3 dotScreen = camera->WorldToScreenPoint(dot->transform().position());
    const Engine::Color colour = BubbleResource::Instance()->GetColorDesc(1).color;
    // Looks at a square of 6 by 6 pixels around the dot and asks for at least 5 near the colour,
    // which leaves room for soft edges and blending.
    EXPECT_GT(frame.CountNear({dotScreen.x - 3, dotScreen.y - 3, 6, 6}, colour, 0.25f), 4);
}

}  // namespace
