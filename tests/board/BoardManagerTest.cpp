/*
 * Loads small levels written as JSON and checks what the board manager does with a bubble from the
 * moment it is placed until it is taken off and its parts return to the pools. The helpers build
 * the level text, the fixture loads it, and the tests then read the board's records, the manager's
 * lists, the factory's pools and the log directly. A bubble's record ties together its view,
 * collider, spring and attachments, so many checks follow those links in both directions. Later
 * tests cover colour counts, visible rows, wobble springs and a randomly made board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/BubbleBugController.h"
#include "board/BubbleSmokeController.h"
#include "board/BubbleWing.h"
#include "board/ObjectLayer.h"
#include "board/TimboController.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "play/AttachedBubbleView.h"
#include "play/CollectAttachedBubbleController.h"
#include "support/BoardFixture.h"
#include "board/BubbleBugView.h"
#include "board/BubbleCollider.h"
#include "view/BubbleResource.h"
#include "view/BubbleResourceExtensions.h"
#include "board/BubbleSpring.h"
#include "board/BubbleView.h"
#include "board/CuttleFishView.h"
#include "board/CuttleFishViewState.h"
#include "view/TimboView.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector2Int;
using Tag = BubbleTagDef::Tag;
using Json = nlohmann::ordered_json;

/// One bubble of a level JSON.
Json B(int x, int y, BubbleKind::Type kind = BubbleKind::Type::Color, int color = 1, Tag tags = Tag::None) {
    // The tags key is written only when a tag is set, so a plain bubble's JSON has none. Tests
    // that need more, such as extraPigment or blockerCloseState, add the key to the returned
    // object before passing it on.
    Json b = {{"pos", {{"x", x}, {"y", y}}}, {"kindType", static_cast<int>(kind)}, {"color", color}};
    if (tags != Tag::None) b["tags"] = static_cast<uint32_t>(tags);
    return b;
}

std::string Level(const std::vector<Json>& bubbles, std::vector<int> colors = {1, 2, 3}) {
    // The JSON library turns a braced list of pairs that start with a string into an object, so
    // this gives {"bubbles":[...],"bubbleColors":[...]}. An empty vector still writes
    // "bubbles":[].
    return Json{{"bubbles", bubbles}, {"bubbleColors", colors}}.dump();
}

class BoardManagerTest : public TestSupport::BoardFixture {
protected:
    int PooledCircleColliders() const { return static_cast<int>(factory->m_circleBubbleColliderHolderPool.size()); }
    // Views are pooled by kind, so a returned Wood view does not show in the count for Color.
    int PooledViews(BubbleKind::Type type) const { return static_cast<int>(factory->GetPool(type)->pool.size()); }
    // Positions keep the order of the nailed list, and callers compare whole vectors, so a change
    // in the order of nailing fails these tests as well as a wrong member does.
    std::vector<Vector2Int> Roof() const {
        std::vector<Vector2Int> roof;
        for (OnBoardBubble* bubble : board->m_nailedBubbles) roof.push_back(bubble->pos());
        return roof;
    }
};

TEST_F(BoardManagerTest, LoadLevelDressesEveryBubbleAndFixesTheRoofRow) {
    // Row 2 is the highest row used, so its two bubbles form the roof, while those on rows 1 and 0
    // are left unfixed.
    LoadLevelJson(Level({B(-1, 2, BubbleKind::Type::Color, 2), B(0, 2, BubbleKind::Type::Color, 3), B(0, 1),
                         B(0, 0, BubbleKind::Type::Wood, 0)}));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(board->m_bubbles.Count(), 4);
    EXPECT_EQ(manager->m_levelStartTopRow, 2);
    EXPECT_EQ(Roof(), (std::vector<Vector2Int>{{-1, 2}, {0, 2}}));
    for (OnBoardBubble* bubble : board->m_bubbles) {
        SCOPED_TRACE(Board::PointToString(bubble->pos()));
        BubbleView* view = bubble->bubbleView;
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->m_onBoardBubble, bubble);
        // The view has to point at the definition inside the record, which lives as long as the
        // bubble does, and not at the level's entry.
        EXPECT_EQ(view->m_def, &bubble->def);
        EXPECT_EQ(view->m_bubbleKind(), bubble->def.kindType);
        EXPECT_EQ(view->transform().parent(), board->m_bubbleContainerTransform);
        EXPECT_EQ(view->transform().localPosition(), board->OffsetPointToBoardPosition(bubble->pos()));
        EXPECT_EQ(bubble->boardPosition, board->OffsetPointToBoardPosition(bubble->pos()));
        EXPECT_TRUE(view->gameObject()->activeInHierarchy());
        ASSERT_NE(bubble->bubbleSpring, nullptr);
        // A new spring sleeps with its target on the bubble's own cell, so nothing moves until a
        // force wakes it.
        EXPECT_TRUE(bubble->bubbleSpring->m_isSleep);
        EXPECT_TRUE(bubble->bubbleSpring->m_enableSpring);
        EXPECT_EQ(bubble->bubbleSpring->m_targetPosition, (Engine::Vector2{bubble->boardPosition.x, bubble->boardPosition.y}));
        ASSERT_NE(bubble->bubbleColliderHolder, nullptr);
        BubbleCollider* collider = bubble->bubbleColliderHolder->bubbleCollider;
        EXPECT_EQ(collider->bubble, bubble);
        // The collider is no child of the view. It sits under the physics scene's own transform at
        // the same local position, so moving a view does not drag its collider along.
        EXPECT_EQ(collider->transform().parent(), physics->boardTransform);
        EXPECT_EQ(collider->transform().localPosition(), bubble->boardPosition);
        EXPECT_EQ(collider->gameObject()->layer(), ObjectLayer::s_onboardBubbleLayer);
    }
    // The level's own definitions stay as they were.
    EXPECT_EQ(At(0, 0)->def.kindType, BubbleKind::Type::Wood);
}

TEST_F(BoardManagerTest, BoardCollidersLiveInTheBoardPhysicsWorldAtBoardPositions) {
    LoadLevelJson(Level({B(0, 0), B(3, 1)}));
    PlaceBoardAtRest();
    OnBoardBubble* bubble = At(3, 1);
    // The query below takes the board position as it is, without turning it into a world position,
    // because colliders in this physics scene are placed in board coordinates.
    const Engine::Vector3 p = bubble->boardPosition;
    std::vector<Engine::Collider2D*> hits;
    Engine::ContactFilter2D filter;
    // The filter takes a mask with one bit per layer, so the layer number has to be shifted into
    // place.
    filter.SetLayerMask(1 << ObjectLayer::s_onboardBubbleLayer);
    ASSERT_TRUE(physics->physicsScene.IsValid());
    physics->physicsScene.OverlapCircle({p.x, p.y}, 0.1f, filter, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->GetComponent<BubbleCollider>()->bubble, bubble);
    EXPECT_EQ(hits[0]->physicsScene(), physics->physicsScene);
}

TEST_F(BoardManagerTest, APointOutsideItsRowIsSkippedWithTheLog) {
    // Even rows run from x = -5 to 5 and odd rows from -5 to 4. So (5, 1) is out while (5, 0) is
    // in, and (-6, 2) is out while (-5, 1) is in, which leaves two bubbles.
    LoadLevelJson(Level({B(5, 1), B(5, 0), B(-6, 2), B(-5, 1)}));
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Found invalid point in level (5, 1)",
                                                        "Found invalid point in level (-6, 2)"}));
    EXPECT_EQ(At(5, 1), nullptr);
    EXPECT_NE(At(5, 0), nullptr);
    EXPECT_NE(At(-5, 1), nullptr);
    EXPECT_EQ(board->m_bubbles.Count(), 2);
}

TEST_F(BoardManagerTest, TheSecondBubbleOnACellIsSkippedWithTheBoardsError) {
    // The first bubble keeps the cell with colour 2, the second is dropped, and loading goes on to
    // (1, 0), so two bubbles remain.
    LoadLevelJson(Level({B(0, 0, BubbleKind::Type::Color, 2), B(0, 0, BubbleKind::Type::Color, 3), B(1, 0)}));
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"CreateBlock (0, 0) is Not empty"});
    EXPECT_EQ(At(0, 0)->def.color, 2);
    EXPECT_EQ(board->m_bubbles.Count(), 2);
}

TEST_F(BoardManagerTest, ABubbleWithoutBuilderIsReportedAndTheRestIsBuilt) {
    // The two kinds without a builder stand between two good bubbles, so the check on (3, 0) shows
    // that one failure does not end the loop. The roof then holds just the two that were built.
    LoadLevelJson(Level({B(0, 0), B(1, 0, BubbleKind::Type::None, 0), B(2, 0, BubbleKind::Type::BallReward, 0), B(3, 0)}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "No bubble builder for kind None"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "No bubble builder for kind BallReward"));
    EXPECT_EQ(At(1, 0), nullptr);
    EXPECT_EQ(At(2, 0), nullptr);
    EXPECT_NE(At(0, 0), nullptr);
    EXPECT_NE(At(3, 0), nullptr);
    EXPECT_EQ(Roof().size(), 2u);
}

TEST_F(BoardManagerTest, AnEmptyLevelLeavesNoRoof) {
    LoadLevelJson(Level({}));
    EXPECT_EQ(manager->m_levelStartTopRow, Board::kInvalidRowY);
    EXPECT_TRUE(board->m_nailedBubbles.Empty());
    // False means that the colour lists did not change: they were empty before and an empty board
    // keeps them so.
    EXPECT_FALSE(manager->UpdateBubbleColorStats());
    EXPECT_TRUE(manager->m_onBoardColors.empty());
    EXPECT_TRUE(log.Entries().empty());
}

class RandomColorSeedTest : public BoardManagerTest, public ::testing::WithParamInterface<int> {};

TEST_P(RandomColorSeedTest, RandomColourAndPigmentDifferWhenThePickerHoldsTwoColours) {
    // Colour 9 stands for "pick one at random" both as a colour and as a pigment. The picker here
    // holds 4 and 6, so the loaded record must have one of these in its place.
    Json pigmented = B(0, 0, BubbleKind::Type::Color, 9);
    pigmented["extraPigment"] = 9;
    auto level = ParseLevel(Level({pigmented, B(1, 0, BubbleKind::Type::Color, 9)}, {4, 6}));
    LoadLevel(*level, GetParam());
    const BubbleDef& def = At(0, 0)->def;
    // The cast makes the failure message print a number, since a byte would be printed as a
    // character.
    EXPECT_TRUE(def.color == 4 || def.color == 6) << int(def.color);
    EXPECT_TRUE(def.extraPigment == 4 || def.extraPigment == 6) << int(def.extraPigment);
    // With only two colours to draw from, a bubble of colour 4 must have pigment 6 and the other
    // way round.
    EXPECT_NE(def.color, def.extraPigment);
    const uint8_t second = At(1, 0)->def.color;
    EXPECT_TRUE(second == 4 || second == 6);
    // The level's data keeps its placeholders.
    EXPECT_EQ(level->bubbles[0].color, 9);
    EXPECT_EQ(level->bubbles[0].extraPigment, 9);
}

// The end of Range is left out, so the seeds are 1985 to 1994. Two independent draws from two
// colours would be equal about half the time, so passing all ten by luck has a chance of about 1
// in 1024.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomColorSeedTest, ::testing::Range(1985, 1995));

TEST_F(BoardManagerTest, RandomColoursRepeatForTheSameSeedAndComeFromTheBoardPicker) {
    std::vector<Json> bubbles;
    // Fills the whole of row 0, eleven cells, with random placeholders, which gives the comparison
    // of two loads enough draws to mean something.
    for (int x = -5; x <= 5; ++x) bubbles.push_back(B(x, 0, BubbleKind::Type::Color, 9));
    auto level = ParseLevel(Level(bubbles, {1, 2, 3, 5}));
    const auto colorsOf = [this] {
        std::vector<int> colors;
        for (int x = -5; x <= 5; ++x) colors.push_back(At(x, 0)->def.color);
        return colors;
    };
    LoadLevel(*level, 1990);
    const std::vector<int> first = colorsOf();
    manager->ResetBoard();
    LoadLevel(*level, 1990);
    EXPECT_EQ(colorsOf(), first);
    for (int color : first) EXPECT_TRUE(color == 1 || color == 2 || color == 3 || color == 5) << color;
    // Equal results would also come from a picker that gives one colour forever, so at least two
    // different colours must turn up.
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 1u);
    // The player picker was not drawn from.
    for (const auto& entry : queue->m_playerRandomColor.entries()) EXPECT_EQ(entry.reward, 0);
}

TEST_F(BoardManagerTest, ColourStatsCountTheBoardAndTheVisibleRows) {
    // The scroller's top-row target decides the visible rows; rows from there on up are hidden.
    Json pigmented = B(2, 0, BubbleKind::Type::Color, 3);
    // The pigment counts as a colour of its own: this one bubble puts both 3 and 5 on the lists.
    pigmented["extraPigment"] = 5;
    LoadLevelJson(Level({B(0, 0, BubbleKind::Type::Color, 2), pigmented, B(0, 1, BubbleKind::Type::Wood, 0),
                         B(0, 30, BubbleKind::Type::Color, 7)}));
    PlaceBoardAtRest();
    const int visibleTop = manager->GetVisibleTopRow(false, 1);
    // These two guards keep the test meaningful: the bubble on row 30 must be hidden and row 0
    // must be visible, or the two lists below could not differ in the expected way.
    ASSERT_LT(visibleTop, 30);
    ASSERT_GE(visibleTop, 0);
    EXPECT_TRUE(manager->UpdateBubbleColorStats());
    EXPECT_EQ(manager->m_onBoardColors, (std::vector<uint8_t>{2, 3, 5, 7}));
    EXPECT_EQ(manager->m_visualColors, (std::vector<uint8_t>{2, 3, 5}));
    EXPECT_EQ(manager->m_onBoardColorStats[3], 1);
    // The wood bubble was given colour 0, and it must not add to the count at that index.
    EXPECT_EQ(manager->m_onBoardColorStats[0], 0);
    // Nothing has changed since the last call, so the answer is false. Callers can use the result
    // to tell whether the lists need to be read again.
    EXPECT_FALSE(manager->UpdateBubbleColorStats());
    // This was the only bubble of colour 7. It was hidden, so the board's list alone changes, and
    // that is enough for the next update to return true.
    manager->RemoveBubbleFromBoard(*At(0, 30), false);
    EXPECT_TRUE(manager->UpdateBubbleColorStats());
    EXPECT_EQ(manager->m_onBoardColors, (std::vector<uint8_t>{2, 3, 5}));
}

TEST_F(BoardManagerTest, MarkedBubblesAreNotCounted) {
    LoadLevelJson(Level({B(0, 0, BubbleKind::Type::Color, 2), B(1, 0, BubbleKind::Type::Color, 4)}));
    // The mark is set by hand while the bubble is still on the board, so the count has to look at
    // the mark and not only at who is on the board.
    At(1, 0)->isMarkedTobeRemoved = true;
    manager->UpdateBubbleColorStats();
    EXPECT_EQ(manager->m_onBoardColors, std::vector<uint8_t>{2});
}

TEST_F(BoardManagerTest, AColourWithThreeHundredBubblesStaysInTheColourLists) {
    std::vector<Json> bubbles;
    // Rows 0 to 27 hold 14 * 21 = 294 bubbles and row 28 gives the last 6. The total of 300 is
    // more than a byte can count: it would wrap to 300 - 256 = 44, so the check on the stats fails
    // with a counter that small.
    for (int y = 0; bubbles.size() < 300; ++y)
        for (int x = -5; x <= (y % 2 == 0 ? 5 : 4) && bubbles.size() < 300; ++x) bubbles.push_back(B(x, y, BubbleKind::Type::Color, 3));
    bubbles.push_back(B(0, 40, BubbleKind::Type::Color, 1));
    LoadLevelJson(Level(bubbles));
    ASSERT_EQ(board->m_bubbles.Count(), 301);
    manager->UpdateBubbleColorStats();
    EXPECT_EQ(manager->m_onBoardColorStats[3], 300);
    EXPECT_EQ(manager->m_onBoardColors, (std::vector<uint8_t>{1, 3}));
}

// One row of the layer table: the first three fields go into the level's JSON, and the last is the
// answer expected for them.
struct LayerCase {
    BubbleKind::Type kind;
    Tag tags;
    bool closed;
    bool penetrable;
};

class TargetLayerTest : public BoardManagerTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(TargetLayerTest, PenetrableBubblesWithAnOpenBlockerGetThePenetrableLayer) {
    Json bubble = B(0, 0, GetParam().kind, 1, GetParam().tags);
    bubble["blockerCloseState"] = GetParam().closed;
    LoadLevelJson(Level({bubble}));
    OnBoardBubble* record = At(0, 0);
    const int expected =
        GetParam().penetrable ? ObjectLayer::s_onboardPenetrableBubbleLayer : ObjectLayer::s_onboardBubbleLayer;
    // The rule is asked directly first, then the collider is read, to show that dressing the
    // bubble really applied the same answer.
    EXPECT_EQ(manager->GetTargetBubbleLayer(*record), expected);
    EXPECT_EQ(record->bubbleColliderHolder->bubbleCollider->gameObject()->layer(), expected);
}

// In this table only the Empty kind is penetrable, and a closed blocker makes even that one solid.
// An open blocker changes nothing for it, and a Color bubble is solid with or without a closed
// blocker.
INSTANTIATE_TEST_SUITE_P(Layers, TargetLayerTest,
                         ::testing::Values(LayerCase{BubbleKind::Type::Empty, Tag::None, false, true},
                                           LayerCase{BubbleKind::Type::Empty, Tag::Blocker, false, true},
                                           LayerCase{BubbleKind::Type::Empty, Tag::Blocker, true, false},
                                           LayerCase{BubbleKind::Type::Color, Tag::Blocker, true, false},
                                           LayerCase{BubbleKind::Type::Color, Tag::None, false, false}));

TEST_F(BoardManagerTest, TheLayersHaveTheirProjectNames) {
    // Layer masks are made by shifting these numbers, so a number that belongs to another layer
    // would make queries hit the wrong colliders.
    EXPECT_EQ(Engine::LayerMask::LayerToName(ObjectLayer::s_onboardBubbleLayer), "OnBoardBubble");
    EXPECT_EQ(Engine::LayerMask::LayerToName(ObjectLayer::s_onboardPenetrableBubbleLayer), "OnBoardPenetrableBubble");
    EXPECT_EQ(Engine::LayerMask::LayerToName(ObjectLayer::s_collisionTestLayer), "CollisionTest");
    EXPECT_EQ(Engine::LayerMask::LayerToName(ObjectLayer::s_wallLayer), "Wall");
}

TEST_F(BoardManagerTest, DressingGivesBlockerWingCuttlefishAndTimboTheirViews) {
    Json blocker = B(0, 1, BubbleKind::Type::Color, 2, Tag::Blocker);
    blocker["blockerCloseState"] = true;
    LoadLevelJson(Level({blocker, B(1, 1, BubbleKind::Type::Color, 2, Tag::Wing), B(-1, 0, BubbleKind::Type::Color, 3, Tag::Cuttlefish),
                         B(0, 0, BubbleKind::Type::Color, 1, Tag::Timbo)}));
    OnBoardBubble* withBlocker = At(0, 1);
    ASSERT_NE(withBlocker->blockerViewHolder, nullptr);
    // Hanging under the bubble's view, the blocker follows that view wherever it moves.
    EXPECT_EQ(withBlocker->blockerViewHolder->transform->parent(), &withBlocker->bubbleView->transform());
    EXPECT_EQ(withBlocker->blockerViewHolder->spriteRenderer->sortingOrder(), 16);
    EXPECT_EQ(withBlocker->blockerViewHolder->spriteRenderer->sprite(),
              BubbleResourceExtensions::GetBlockerSprite(*BubbleResource::Instance(), true));

    OnBoardBubble* winged = At(1, 1);
    ASSERT_NE(winged->wing, nullptr);
    EXPECT_EQ(winged->wing->bubble, winged);
    ASSERT_NE(winged->wing->m_renderHolder, nullptr);
    EXPECT_EQ(winged->wing->m_renderHolder->transform->parent(), &winged->bubbleView->transform());
    // The wing's order is two above the blocker's 16, so the two do not share a place in the
    // drawing order.
    EXPECT_EQ(winged->wing->m_renderHolder->spriteRenderer->sortingOrder(), 18);
    EXPECT_EQ(winged->wing->m_renderHolder->spriteRenderer->sprite(), BubbleResource::Instance()->m_wingSprites.front());

    OnBoardBubble* cuttled = At(-1, 0);
    ASSERT_NE(cuttled->cuttleFishState, nullptr);
    ASSERT_NE(cuttled->cuttleFishState->cuttleFishView, nullptr);
    EXPECT_EQ(cuttled->cuttleFishState->cuttleFishView->transform().parent(), &cuttled->bubbleView->transform());
    EXPECT_TRUE(cuttled->IsColorBlocked());

    // A bubble with a timbo holds like the roof, below the roof row too.
    OnBoardBubble* timbo = At(0, 0);
    ASSERT_NE(timbo->timbo, nullptr);
    EXPECT_EQ(timbo->timbo->m_timboView->TimboBubble(), timbo);
    // The list is read through a static call and not from one board's controller, so an exact
    // match also shows that nothing from an earlier test in the same process is left on it.
    EXPECT_EQ(BubbleSystem::TimboController::timboViews(), std::vector<ITimboView*>{timbo->timbo->m_timboView});
    EXPECT_TRUE(timbo->IsNailed());
    // The roof row is row 1 here, and the timbo bubble on row 0 joins it. It comes last in the
    // level but first in this list, so the nailed list does not follow the level's order.
    EXPECT_EQ(Roof(), (std::vector<Vector2Int>{{0, 0}, {0, 1}, {1, 1}}));
}

TEST_F(BoardManagerTest, ASmokeBubbleGetsItsSmokeHolder) {
    LoadLevelJson(Level({B(0, 0, BubbleKind::Type::Smoke, 0)}));
    auto* smoke = bubbleSystem->GetBubbleController<BubbleSystem::BubbleSmokeController>();
    ASSERT_NE(At(0, 0)->smoke, nullptr);
    EXPECT_EQ(At(0, 0)->smoke->gridPoint, (Vector2Int{0, 0}));
    ASSERT_EQ(smoke->m_smokes.size(), 1u);
    // Detaching also has to take the entry off the controller's list, or the controller would keep
    // working with a bubble that has left.
    manager->DetachBubbleOnBoard(*At(0, 0), false);
    EXPECT_TRUE(smoke->m_smokes.empty());
}

TEST_F(BoardManagerTest, DetachingStripsInTheFixedOrderAndLeavesTheView) {
    LoadLevelJson(Level({B(0, 1), B(1, 1), B(0, 0)}));
    OnBoardBubble* bubble = At(0, 1);
    BubbleView* view = bubble->bubbleView;
    const int colliders = PooledCircleColliders();
    manager->DetachBubbleOnBoard(*bubble, false);
    EXPECT_FALSE(bubble->IsNailed());
    EXPECT_EQ(bubble->bubbleSpring, nullptr);
    EXPECT_EQ(manager->m_bubbleSpringPool.size(), 1u);
    EXPECT_EQ(bubble->bubbleColliderHolder, nullptr);
    EXPECT_EQ(PooledCircleColliders(), colliders + 1);
    EXPECT_FALSE(bubble->isOnBoard());
    EXPECT_EQ(bubble->bubbleView, view);
    EXPECT_TRUE(view->gameObject()->activeInHierarchy());
    // Detaching alone leaves the removal mark unset, so the bubble can be put back later.
    // RemoveBubbleFromBoard, used below, sets it.
    EXPECT_FALSE(bubble->isMarkedTobeRemoved);
    // A kept collider stays with its bubble.
    OnBoardBubble* other = At(1, 1);
    manager->RemoveBubbleFromBoard(*other, true);
    EXPECT_NE(other->bubbleColliderHolder, nullptr);
    EXPECT_TRUE(other->isMarkedTobeRemoved);
    // Both bubbles of row 1 are gone now, and the one on row 0 is not nailed in their place: the
    // roof is not worked out anew when it empties.
    EXPECT_EQ(Roof(), std::vector<Vector2Int>{});
}

TEST_F(BoardManagerTest, DetachingABubbleRemovesTheBugOnIt) {
    LoadLevelJson(Level({B(0, 0), B(1, 0)}));
    OnBoardBubble* bubble = At(0, 0);
    auto* bugs = bubbleSystem->m_bubbleBugController;
    // The bug is put together by hand: the controller owns the context, and the raw pointer serves
    // for the links. It has to be on both lists and linked to the bubble in both directions, since
    // detaching must undo each of these.
    bugs->m_contexts.push_back(std::make_unique<BubbleBugContext>());
    BubbleBugContext* bug = bugs->m_contexts.back().get();
    bug->bugView = Engine::GameObject::Create("Spider", &bubble->bubbleView->transform())->AddComponent<BubbleBugView>();
    bug->attachedBubble = bubble;
    bugs->m_bugs.AddLast(bug->node);
    bugs->m_movingBugs.AddLast(bug->movingNode);
    bubble->bubbleBug = bug;
    // Detaching clears bugView, so the object is remembered first. It is destroyed only at the end
    // of the frame, which is why its pending state can still be read below.
    Engine::GameObject* view = bug->bugView->gameObject();
    manager->DetachBubbleOnBoard(*bubble, false);
    EXPECT_EQ(bubble->bubbleBug, nullptr);
    EXPECT_TRUE(bugs->m_bugs.Empty());
    EXPECT_TRUE(bugs->m_movingBugs.Empty());
    EXPECT_EQ(bug->attachedBubble, nullptr);
    EXPECT_EQ(bug->bugView, nullptr);
    EXPECT_TRUE(view->isDestroyPending());
}

TEST_F(BoardManagerTest, DestroyingAViewHandsEveryAttachmentBack) {
    Json blocker = B(0, 0, BubbleKind::Type::Color, 2, Tag::Blocker | Tag::Timbo | Tag::Wing | Tag::Cuttlefish);
    LoadLevelJson(Level({blocker, B(1, 0)}));
    OnBoardBubble* bubble = At(0, 0);
    BubbleView* view = bubble->bubbleView;
    auto* timbo = dynamic_cast<TimboView*>(bubble->timbo->m_timboView);
    CuttleFishView* cuttleFish = bubble->cuttleFishState->cuttleFishView;
    // The item is registered in two places, on the record and in the collect controller's list,
    // and both must let go of it.
    auto* item = Engine::GameObject::Create("Item", &view->transform())->AddComponent<AttachedBubbleView>();
    bubble->attachedBubbleView = item;
    game->m_collectAttachedBubbleController->m_attachedBubbleViewList.push_back(item);

    manager->DestroyBubbleView(*bubble);
    EXPECT_EQ(bubble->bubbleView, nullptr);
    EXPECT_EQ(view->m_onBoardBubble, nullptr);
    EXPECT_FALSE(view->gameObject()->activeSelf());
    // This factory moves a returned view under its own transform, unlike the bare factory, where a
    // view waits under the parent it had.
    EXPECT_EQ(view->transform().parent(), &factory->transform());
    EXPECT_EQ(PooledViews(BubbleKind::Type::Color), 1);
    EXPECT_EQ(bubble->timbo, nullptr);
    EXPECT_TRUE(BubbleSystem::TimboController::timboViews().empty());
    // A returned timbo may be destroyed, waiting for destruction or switched off, and each of
    // these passes. IsAlive is asked first, so the game object is not touched once the view is
    // gone.
    EXPECT_FALSE(timbo->IsAlive() && timbo->gameObject()->activeInHierarchy() && !timbo->gameObject()->isDestroyPending());
    EXPECT_EQ(bubble->blockerViewHolder, nullptr);
    EXPECT_EQ(bubble->wing, nullptr);
    // Blocker and wing draw their sprite holders from one shared pool, so giving back one of each
    // makes two.
    EXPECT_EQ(factory->m_bubbleSpriteRendererHolderPool.size(), 2u);
    EXPECT_EQ(bubble->cuttleFishState, nullptr);
    EXPECT_EQ(factory->m_cuttleFishViewPool.size(), 1u);
    EXPECT_FALSE(cuttleFish->gameObject()->activeSelf());
    EXPECT_EQ(bubble->attachedBubbleView, nullptr);
    EXPECT_TRUE(game->m_collectAttachedBubbleController->m_attachedBubbleViewList.empty());
    EXPECT_EQ(bubble->bubbleColliderHolder, nullptr);
    EXPECT_FALSE(bubble->isOnBoard());
    // Handing the item back with its bubble must not be counted as the player collecting it.
    EXPECT_EQ(game->m_collectAttachedBubbleController->m_collectItemCount, 0);
}

TEST_F(BoardManagerTest, DestroyingTheViewOfADetachedBubbleDoesNotDetachItTwice) {
    LoadLevelJson(Level({B(0, 0), B(1, 0)}));
    OnBoardBubble* bubble = At(0, 0);
    manager->RemoveBubbleFromBoard(*bubble, false);
    // The version changes with removals, so an equal value after the view is destroyed shows that
    // the bubble was not taken off a second time.
    const int version = board->m_bubbleRemoveVersion;
    manager->DestroyBubbleView(*bubble);
    EXPECT_EQ(board->m_bubbleRemoveVersion, version);
    // A second return would put the same spring in the pool twice, and two later bubbles would
    // then share it.
    EXPECT_EQ(manager->m_bubbleSpringPool.size(), 1u);
    EXPECT_EQ(PooledCircleColliders(), 1);
    EXPECT_EQ(board->m_bubbles.Count(), 1);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(BoardManagerTest, PooledViewsAndCollidersServeTheNextBubbles) {
    LoadLevelJson(Level({B(0, 0), B(1, 0)}));
    BubbleView* view = At(0, 0)->bubbleView;
    Engine::Collider2D* collider = At(0, 0)->bubbleColliderHolder->bubbleCollider->GetComponent<Engine::Collider2D>();
    manager->DestroyBubbleView(*At(0, 0));
    // Both the colour and the cell differ from those of the bubble just destroyed, so reuse
    // depends on neither.
    BubbleDef def;
    def.kindType = BubbleKind::Type::Color;
    def.color = 4;
    def.pos = {3, 0};
    manager->CreateOnBoardBubbleWithView(def);
    OnBoardBubble* fresh = At(3, 0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->bubbleView, view);
    // def is a local that ends with this test, so the view must point at the record's copy
    // instead.
    EXPECT_EQ(view->m_def, &fresh->def);
    EXPECT_EQ(fresh->bubbleColliderHolder->bubbleCollider->GetComponent<Engine::Collider2D>(), collider);
    EXPECT_EQ(fresh->bubbleSpring != nullptr, true);
    // The new bubble took the one spring that the destroyed bubble had given back.
    EXPECT_TRUE(manager->m_bubbleSpringPool.empty());
}

TEST_F(BoardManagerTest, ClearBoardContentTakesEveryBubbleOff) {
    LoadLevelJson(Level({B(0, 0), B(1, 0), B(0, 1, BubbleKind::Type::Color, 2, Tag::Timbo)}));
    manager->UpdateBubbleColorStats();
    // The pointers are copied because the reset empties the board's list. The records themselves
    // are still readable afterwards: the board owns them until the next load.
    std::vector<OnBoardBubble*> records(board->m_bubbles.begin(), board->m_bubbles.end());
    // The board is shifted first, because a reset that left its position alone would pass
    // unnoticed from the origin.
    board->m_boardTransform->setLocalPosition({0, 4, 0});
    manager->ResetBoard();
    EXPECT_EQ(board->m_boardTransform->localPosition(), (Engine::Vector3{0, 0, 0}));
    EXPECT_TRUE(board->m_bubbles.Empty());
    EXPECT_TRUE(board->m_nailedBubbles.Empty());
    EXPECT_EQ(board->m_topRowY, Board::kInvalidRowY);
    EXPECT_TRUE(manager->m_onBoardColors.empty());
    EXPECT_TRUE(manager->m_visualColors.empty());
    for (OnBoardBubble* record : records) {
        EXPECT_TRUE(record->isMarkedTobeRemoved);
        EXPECT_EQ(record->bubbleView, nullptr);
    }
    EXPECT_EQ(PooledViews(BubbleKind::Type::Color), 3);
    // The next level starts from the pools and drops the old records.
    LoadLevelJson(Level({B(2, 0)}));
    // The three old records are gone and only the new bubble's remains. It took one of the three
    // pooled views, which leaves two.
    EXPECT_EQ(board->ownedRecordCount(), 1);
    EXPECT_EQ(PooledViews(BubbleKind::Type::Color), 2);
}

TEST_F(BoardManagerTest, AShotAttachesToAFreeCellAndJoinsTheBoard) {
    LoadLevelJson(Level({B(0, 2), B(0, 1)}));
    BubbleDef shot;
    shot.kindType = BubbleKind::Type::Color;
    shot.color = 2;
    BubbleView* view = factory->CreateBubbleViewFromPool(&shot, bubbleSystem->m_rootTransform, true);
    view->transform().setPosition(board->OffsetPointToWorldPosition({0, 0}));
    shot.pos = {0, 0};
    ASSERT_TRUE(manager->AttachPlayerBubbleOnBoard(*view));
    OnBoardBubble* attached = At(0, 0);
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->bubbleView, view);
    EXPECT_EQ(view->m_def, &attached->def);
    EXPECT_EQ(view->transform().parent(), board->m_bubbleContainerTransform);
    // The position went through world space and back, so it is compared with a tolerance.
    EXPECT_NEAR(view->transform().localPosition().y, attached->boardPosition.y, 1e-4f);
    EXPECT_NE(attached->bubbleColliderHolder, nullptr);
    // The level's top row is 2, so a shot that lands on row 0 is held by its neighbours and not by
    // the roof.
    EXPECT_FALSE(attached->IsNailed());

    // The copy keeps the cell (0, 0), which the first shot now fills, so attaching must fail and
    // report it.
    BubbleDef blocked = shot;
    BubbleView* second = factory->CreateBubbleViewFromPool(&blocked, bubbleSystem->m_rootTransform, true);
    EXPECT_FALSE(manager->AttachPlayerBubbleOnBoard(*second));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "AttachPlayerBubbleOnBoard fail"));
}

TEST_F(BoardManagerTest, ABubbleReattachedOnTheRoofRowJoinsTheRoof) {
    LoadLevelJson(Level({B(0, 2), B(1, 2), B(0, 1)}));
    OnBoardBubble* roofBubble = At(1, 2);
    OnBoardBubble* lower = At(0, 1);
    manager->DetachBubbleOnBoard(*roofBubble, false);
    manager->DetachBubbleOnBoard(*lower, false);
    // Row 2 is still the row the level started with as its top, so this bubble is nailed again,
    // while the one from row 1 gets only its collider and spring back.
    ASSERT_TRUE(manager->ReAttachBubbleOnBoard(*roofBubble));
    ASSERT_TRUE(manager->ReAttachBubbleOnBoard(*lower));
    EXPECT_TRUE(roofBubble->IsNailed());
    EXPECT_FALSE(lower->IsNailed());
    EXPECT_NE(lower->bubbleColliderHolder, nullptr);
    EXPECT_NE(lower->bubbleSpring, nullptr);
    // The bubble is already on the board at this point, and a second attempt is refused with
    // false.
    EXPECT_FALSE(manager->ReAttachBubbleOnBoard(*lower));
}

TEST_F(BoardManagerTest, VisibleRowsEndAtTheStageTopOrUnderTheTopBar) {
    std::vector<Json> bubbles;
    // A single column from row 0 to row 29 lets row numbers be compared directly. Colours repeat
    // 1, 2, 3, so colour 3 falls on rows 2, 5, 8 and so on.
    for (int y = 0; y < 30; ++y) bubbles.push_back(B(0, y, BubbleKind::Type::Color, 1 + y % 3));
    LoadLevelJson(Level(bubbles));
    PlaceBoardAtRest();
    const float stageTop = stage->m_boardWorldBounds.center.y + stage->m_boardWorldBounds.extents.y;
    const int underStageTop = board->WorldPositionToOffsetPoint({0, stageTop, 0}).y;
    const int underTopBar = board->WorldPositionToOffsetPoint({0, scroller->m_topRowTargetPositionY, 0}).y;
    EXPECT_EQ(manager->GetVisibleTopRow(true, 0), underStageTop);
    // The second argument is a margin in rows on top of the last visible one. With 100 the result
    // stops at 29, the highest row that has a bubble.
    EXPECT_EQ(manager->GetVisibleTopRow(false, 2), underTopBar + 2);
    EXPECT_EQ(manager->GetVisibleTopRow(true, 100), 29);

    std::vector<OnBoardBubble*> visible;
    At(0, 1)->isMarkedTobeRemoved = true;
    manager->GetVisibleBubbles(visible, false, 0, [](OnBoardBubble* b) { return b->def.color != 3; });
    std::vector<int> rows;
    for (OnBoardBubble* b : visible) rows.push_back(b->pos().y);
    std::vector<int> expected;
    // Row 1 is marked and rows of colour 3 are filtered out, so the list starts 0, 3, 4, 6, 7 and
    // goes up to the row under the top bar.
    for (int y = 0; y <= underTopBar; ++y)
        if (y != 1 && (1 + y % 3) != 3) expected.push_back(y);
    EXPECT_EQ(rows, expected);

    visible.clear();
    // An empty filter lets every colour through. The last argument is the lowest row to take, and
    // since it equals the top one here, a single bubble is left.
    manager->GetVisibleBubbles(visible, false, 0, {}, underTopBar);
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0]->pos().y, underTopBar);

    // The list already holds the bubble of row 5. Asking for that row must not add it twice, and
    // row 1 adds nothing because its bubble is marked. The old entry stays, so the call does not
    // clear the list it is given.
    std::vector<OnBoardBubble*> row{At(0, 5)};
    manager->GetBubblesAtRow(5, row);
    manager->GetBubblesAtRow(1, row);
    EXPECT_EQ(row.size(), 1u);
}

TEST_F(BoardManagerTest, WobbleSpringsMoveShownViewsAndSettleBack) {
    LoadLevelJson(Level({B(0, 0), B(1, 0)}));
    PlaceBoardAtRest();
    OnBoardBubble* bubble = At(0, 0);
    const Engine::Vector3 rest = bubble->boardPosition;
    bubble->bubbleSpring->AddForce({160.0f, 0.0f});
    manager->UpdateVisibleBubbleSpring(kFrame);
    const float moved = bubble->bubbleView->transform().localPosition().x - rest.x;
    EXPECT_GT(moved, 0.0f);
    // The neighbour's spring was never pushed, so its view must be exactly on its cell, with no
    // tolerance.
    EXPECT_EQ(At(1, 0)->bubbleView->transform().localPosition(), At(1, 0)->boardPosition);
    // The limit of 600 steps makes a spring that never settles fail the next check instead of
    // hanging the test.
    for (int i = 0; i < 600 && !bubble->bubbleSpring->m_isSleep; ++i) manager->UpdateVisibleBubbleSpring(kFrame);
    EXPECT_TRUE(bubble->bubbleSpring->m_isSleep);
    // A spring goes to sleep when it is nearly at rest, so the view may stop a little off its
    // cell.
    EXPECT_NEAR(bubble->bubbleView->transform().localPosition().x, rest.x, 0.02f);
    EXPECT_EQ(bubble->bubbleView->transform().localPosition().z, 0.0f);
}

TEST_F(BoardManagerTest, OnlyWokenSpringsOfBubblesOnTheBoardAreSteppedUntilTheySleep) {
    LoadLevelJson(Level({B(0, 0), B(1, 0), B(2, 0)}));
    PlaceBoardAtRest();
    OnBoardBubble* stays = At(0, 0);
    OnBoardBubble* leaves = At(1, 0);
    EXPECT_TRUE(manager->m_awakeSprings->Empty());
    stays->bubbleSpring->AddForce({160.0f, 0.0f});
    leaves->bubbleSpring->AddForce({160.0f, 0.0f});
    // This spring is already awake from the first push. Listing it again would give a count of 3
    // and step it twice per frame.
    stays->bubbleSpring->AddForce({10.0f, 0.0f});
    EXPECT_EQ(manager->m_awakeSprings->Count(), 2u);

    // Off the board, its spring goes back to the pool awake: it no longer moves the view it left.
    BubbleView* leftView = leaves->bubbleView;
    const Engine::Vector3 leftAt = leftView->transform().localPosition();
    manager->RemoveBubbleFromBoard(*leaves, false);
    EXPECT_EQ(manager->m_awakeSprings->Count(), 1u);
    manager->UpdateVisibleBubbleSpring(kFrame);
    EXPECT_GT(stays->bubbleView->transform().localPosition().x, stays->boardPosition.x);
    EXPECT_EQ(leftView->transform().localPosition(), leftAt);
    EXPECT_EQ(At(2, 0)->bubbleView->transform().localPosition(), At(2, 0)->boardPosition);

    // Asleep, it leaves the list: an idle board visits no spring.
    for (int i = 0; i < 600 && !stays->bubbleSpring->m_isSleep; ++i) manager->UpdateVisibleBubbleSpring(kFrame);
    EXPECT_TRUE(stays->bubbleSpring->m_isSleep);
    EXPECT_TRUE(manager->m_awakeSprings->Empty());

    // A pooled spring dressed onto another bubble starts asleep and joins the list again when pushed.
    manager->ResetBoard();
    LoadLevelJson(Level({B(0, 0), B(3, 0)}));
    EXPECT_TRUE(manager->m_awakeSprings->Empty());
    At(3, 0)->bubbleSpring->AddForce({0.0f, 160.0f});
    EXPECT_EQ(manager->m_awakeSprings->Count(), 1u);
    // A board cleared with a spring awake leaves nothing on the list.
    manager->ResetBoard();
    EXPECT_TRUE(manager->m_awakeSprings->Empty());
    LoadLevelJson(Level({B(0, 0)}));
    EXPECT_TRUE(manager->m_awakeSprings->Empty());
    // With an empty list this step must leave the view exactly on its cell.
    manager->UpdateVisibleBubbleSpring(kFrame);
    EXPECT_EQ(At(0, 0)->bubbleView->transform().localPosition(), At(0, 0)->boardPosition);
}

TEST_F(BoardManagerTest, SpringsOfBubblesWithoutAViewAreReset) {
    LoadLevelJson(Level({B(0, 0), B(1, 0)}));
    OnBoardBubble* bubble = At(0, 0);
    BubbleView* view = bubble->bubbleView;
    // The view is taken away by hand while the bubble stays on the board, a state in which the
    // spring has nothing to move.
    factory->RecycleBubble(view);
    bubble->bubbleView = nullptr;
    bubble->bubbleSpring->AddForce({100.0f, 0.0f});
    manager->UpdateVisibleBubbleSpring(kFrame);
    // The update must not follow the null view. It puts the spring to sleep with no speed left, so
    // no old motion shows when a view is attached again.
    EXPECT_TRUE(bubble->bubbleSpring->m_isSleep);
    EXPECT_EQ(bubble->bubbleSpring->m_velocity, (Engine::Vector2{0, 0}));
}

TEST_F(BoardManagerTest, DebugLabelsCountBubblesAndColours) {
    LoadLevelJson(Level({B(0, 0, BubbleKind::Type::Color, 1), B(1, 0, BubbleKind::Type::Color, 2)}));
    // The labels report the sizes of the colour lists, so those are brought up to date first.
    manager->UpdateBubbleColorStats();
    EXPECT_EQ(manager->GetDebugLabels(),
              (std::vector<std::string>{"Bubble Count 2", "OnBoard Color Count 2", "Visual color count 2"}));
}

TEST_F(BoardManagerTest, ARandomBoardFillsThirtyOneRowsWithSmokeOnTwoCells) {
    queue->SetRandomColor(std::vector<uint8_t>{1, 2, 3});
    queue->SetRandom(7);
    manager->LoadLevel_RandomGenerate(nullptr, nullptr);
    // Rows 0 to 30 are 16 even rows of 11 cells and 15 odd rows of 10, which makes 176 + 150 = 326
    // bubbles.
    EXPECT_EQ(board->m_bubbles.Count(), 16 * 11 + 15 * 10);
    EXPECT_EQ(board->m_topRowY, 30);
    EXPECT_EQ(board->m_bottomRowY, 0);
    EXPECT_EQ(manager->m_levelStartTopRow, 30);
    EXPECT_EQ(At(0, 5)->def.kindType, BubbleKind::Type::Smoke);
    EXPECT_EQ(At(0, 15)->def.kindType, BubbleKind::Type::Smoke);
    int nailed = 0;
    // Only bubbles of row 30 are counted, so the check says that the whole top row is nailed and
    // leaves open what else is on the list.
    for (OnBoardBubble* b : board->m_nailedBubbles) nailed += b->pos().y == 30 ? 1 : 0;
    EXPECT_EQ(nailed, 11);
    // This kind of load fills the records only: no bubble has a view yet, so code that runs after
    // it has to allow for null.
    for (OnBoardBubble* b : board->m_bubbles) EXPECT_EQ(b->bubbleView, nullptr);
    // The kinds are drawn at random, so the test asks for a loose lower bound out of the 326 cells
    // and not for exact numbers.
    EXPECT_GT(board->GetKind(BubbleKind::Type::Color).Count(), 50);
    EXPECT_GT(board->GetKind(BubbleKind::Type::Wood).Count(), 50);
}

}  // namespace
