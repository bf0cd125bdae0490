// The controller framework's stage switches: at stage 0 of every round the lasers turn, the modified bubbles
// flip, and the blockers, black holes and chameleons of the visible rows change state; at stage 1 the wheels
// of the visible rows turn. A shot that pops nothing switches stage 0 on frame 1 and stage 1 on frame 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <set>

#include "SpecialFixture.h"
#include "board/BlackHoleController.h"
#include "board/BoardManager.h"
#include "board/BubbleBlockerController.h"
#include "board/BubbleBugController.h"
#include "board/BubbleSmokeController.h"
#include "board/BubbleController.h"
#include "board/BubbleWingController.h"
#include "board/DirectionalLaserController.h"
#include "board/IChangeState.h"
#include "board/ModifiedBubbleController.h"
#include "board/ObjectLayer.h"
#include "board/TimboController.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "view/BlackHoleBubbleView.h"
#include "board/BubbleCollider.h"
#include "board/BubbleColliderHolder.h"
#include "view/BubbleResource.h"
#include "board/BubbleSpriteRendererHolder.h"
#include "view/DirectionalLaserBubbleView.h"
#include "view/ModifiedBubbleView.h"

namespace {

using namespace SpecialTest;
using Laser = BubbleSystem::DirectionalLaserController;

/// A stage switcher that notes the order in which the switchers of a stage were called.
class OrderRecorder : public BubbleSystem::BubbleController, public BubbleSystem::IChangeState {
public:
    bool ChangeBubbleState(int stage, int) override {
        // Each recorder keeps its own list, so it shows which stages reached its place among the
        // controllers, and in what order.
        m_calls.push_back(stage);
        return true;
    }
    std::vector<int> m_calls;
};

class StageSwitchTest : public SpecialFixture {
protected:
    /// The frames of a quiet round, shot to frame of completion, on the small board and on the tall one: stage 0
    /// on frame 1, stage 1 on frame 2, then the end waits for the board's glide to the new shot.
    static constexpr int kQuietRound = 5;
    // The glide accounts for the difference: on the tall board the round takes 22 - 5 = 17 frames
    // more.
    static constexpr int kTallQuietRound = 22;

    /// Fires a shot that pops nothing into an empty corner of the board and runs its round.
    void QuietRound(Vector2Int cell = {5, -1}) {
        // Colour 4 does not occur in the rows that Row builds, so the shot finds no match. Callers
        // that play several rounds pass separate cells.
        Shoot(Def(Kind::Color, 4), cell);
        // A fatal assertion leaves only this helper, so the calling test carries on with its own
        // checks after a round that failed to complete.
        ASSERT_TRUE(RunRound());
    }

    /// A board taller than the stage: rows 0 to -21, full, with `extra` in place of the bubbles on their cells.
    static std::string TallLevel(const std::vector<Json>& extra) {
        // Even rows hold 11 bubbles (x from -5 to 5) and odd rows 10 (x from -5 to 4), 231 cells
        // over the 22 rows. The parity test also works for negative rows: -21 & 1 is 1.
        std::vector<Json> bubbles;
        for (int y = 0; y >= -21; --y)
            for (const Json& bubble : Row(y, -5, (y & 1) != 0 ? 4 : 5)) {
                // Compares the pos members as JSON objects, so each entry of extra needs one. B
                // builds them all with x before y, which matters because ordered JSON objects
                // compare in order.
                const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const Json& e) {
                    return e["pos"] == bubble["pos"];
                });
                // The row's own bubble is left out so that no cell appears twice in the level once
                // extra is appended.
                if (!replaced) bubbles.push_back(bubble);
            }
        return Level(Join(bubbles, extra));
    }

    int ColliderLayer(const OnBoardBubble& bubble) const {
        return bubble.bubbleColliderHolder->bubbleCollider->gameObject()->layer();
    }
};

TEST_F(StageSwitchTest, LaserDirectionsAndDegrees) {
    // The four values fit 360 - 60 x rotation: 0 gives 360, 3 gives 180, 4 gives 120 and 5 gives
    // 60.
    EXPECT_EQ(Laser::RotationToDegree(0), 360);
    EXPECT_EQ(Laser::RotationToDegree(3), 180);
    EXPECT_EQ(Laser::RotationToDegree(4), 120);
    EXPECT_EQ(Laser::RotationToDegree(5), 60);
    std::set<int> drawn;
    // Forty draws give each of the four directions ample chance to turn up. Comparing whole sets
    // fails on a missing direction as well as on a stray one.
    for (int i = 0; i < 40; ++i) drawn.insert(Laser::NextRotation());
    EXPECT_EQ(drawn, (std::set<int>{0, 3, 4, 5}));
}

TEST_F(StageSwitchTest, EveryLaserTurnsToANewDirectionAtStageZeroWhateverItsRow) {
    LoadRound(TallLevel({B(0, 0, Kind::DirectionalLaser, 0, Tag::None, {{"rotation", 0}}),
                         B(0, -20, Kind::DirectionalLaser, 0, Tag::None, {{"rotation", 4}})}));
    // Precondition of the test: row 0 lies above the visible rows, so the upper laser shows that
    // the turn does not depend on visibility.
    ASSERT_LT(manager->GetVisibleTopRow(true, 1), 0);
    OnBoardBubble* top = At(0, 0);
    OnBoardBubble* bottom = At(0, -20);
    // A fixed seed makes the sequence of directions the same on every run.
    Laser::s_prn().SetRandom(99);
    for (int round = 0; round < 6; ++round) {
        const int before[2] = {top->def.rotation, bottom->def.rotation};
        // The six shots land at x = -5, -3, -1, 1, 3 and 5, below the last full row. The gaps of
        // one cell keep shots of the same colour from touching and forming a match.
        QuietRound({-5 + 2 * round, -22});
        int index = 0;
        for (OnBoardBubble* laser : {top, bottom}) {
            const int rotation = laser->def.rotation;
            // The rotation must differ from the one before the round, so the draw cannot simply
            // repeat the current direction.
            EXPECT_NE(rotation, before[index++]);
            EXPECT_EQ((std::set<int>{0, 3, 4, 5}.count(rotation)), 1u);
        }
    }
    // The view's rotating part turns to the new direction in 0.25 s.
    Steps(16);
    auto* view = dynamic_cast<DirectionalLaserBubbleView*>(bottom->bubbleView);
    ASSERT_NE(view, nullptr);
    // Rotation 0 is given as 360 degrees; the remainder makes it 0, to compare with an angle in
    // the range from 0 up to 360.
    const float degrees = static_cast<float>(Laser::RotationToDegree(bottom->def.rotation) % 360);
    // Adding a full turn before the remainder brings negative angles into the same range: -60
    // becomes 300, while 360 becomes 0.
    const float shown = std::fmod(view->m_ctrlTransform->localRotationZ() + 360.0f, 360.0f);
    EXPECT_NEAR(shown, degrees, 0.01f);
}

TEST_F(StageSwitchTest, TheLevelLoadStartsTheLaserIdleAnimation) {
    LoadRound(Level(Join(Row(0, -2, 2), {B(0, -1, Kind::DirectionalLaser)})));
    auto* view = dynamic_cast<DirectionalLaserBubbleView*>(At(0, -1)->bubbleView);
    ASSERT_NE(view, nullptr);
    // The animation is attached by hand after the level was loaded, so it is still idle until the
    // load notification is sent again below.
    auto* animation = view->gameObject()->AddComponent<Engine::Animation>();
    animation->setClip(std::make_shared<Engine::AnimationClip>("idle", 1.0f, Engine::WrapMode::Loop));
    view->m_idleAnimation = animation;
    EXPECT_FALSE(animation->IsPlaying());
    bubbleSystem->OnLevelLoadComplete();
    EXPECT_TRUE(animation->IsPlaying());
}

TEST_F(StageSwitchTest, AVisibleBlockerOpensAndClosesWithItsColliderLayer) {
    LoadRound(Level(Join(Row(0, -2, 2), {B(0, -1, Kind::Empty, 0, Tag::Blocker, {{"blockerCloseState", true}})})));
    OnBoardBubble* blocker = At(0, -1);
    ASSERT_NE(blocker->blockerViewHolder, nullptr);
    // A closed blocker sits on the ordinary layer of board bubbles, so a flight is stopped by it.
    EXPECT_EQ(ColliderLayer(*blocker), ObjectLayer::s_onboardBubbleLayer);

    Shoot(Def(Kind::Color, 4), {5, -1});
    Step();
    // Open at once, on the layer the flight passes through; the overlay shows the frames toward open.
    EXPECT_FALSE(blocker->def.blockerCloseState);
    EXPECT_EQ(ColliderLayer(*blocker), ObjectLayer::s_onboardPenetrableBubbleLayer);
    ASSERT_TRUE(RunRound());
    // The state and the layer change at once but the overlay is animated, so its sprite is checked
    // only after these frames. The last sprite is the open one, the first the closed one.
    Steps(10);
    const auto& frames = BubbleResource::Instance()->m_blockerSprites;
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(blocker->blockerViewHolder->spriteRenderer->sprite(), frames.back());

    // A second round switches the blocker back. The opposite corner keeps this shot away from the
    // first one.
    QuietRound({-5, -1});
    Steps(10);
    EXPECT_TRUE(blocker->def.blockerCloseState);
    EXPECT_EQ(ColliderLayer(*blocker), ObjectLayer::s_onboardBubbleLayer);
    EXPECT_EQ(blocker->blockerViewHolder->spriteRenderer->sprite(), frames.front());
}

TEST_F(StageSwitchTest, BlockersAndBlackHolesAboveTheVisibleRowsKeepTheirState) {
    LoadRound(TallLevel({B(0, 0, Kind::Color, 1, Tag::Blocker, {{"blockerCloseState", true}}),
                         B(2, 0, Kind::BlackHole, 0, Tag::AutoSwitchAbsorbState, {{"blackHoleCloseState", true}}),
                         B(0, -20, Kind::Color, 1, Tag::Blocker, {{"blockerCloseState", true}}),
                         B(2, -20, Kind::BlackHole, 0, Tag::AutoSwitchAbsorbState, {{"blackHoleCloseState", true}})}));
    // Both rows hold the same pair with the same closed states, so the row is the only thing that
    // can explain a difference. One quiet round opens the pair in row -20 alone.
    QuietRound({5, -22});
    Steps(20);
    EXPECT_TRUE(At(0, 0)->def.blockerCloseState);
    EXPECT_TRUE(At(2, 0)->def.blackHoleCloseState);
    EXPECT_FALSE(At(0, -20)->def.blockerCloseState);
    EXPECT_FALSE(At(2, -20)->def.blackHoleCloseState);
}

TEST_F(StageSwitchTest, ABlackHoleShrinksSwitchesAndGrowsBack) {
    LoadRound(Level(Join(Row(0, -2, 2),
                         {B(0, -1, Kind::BlackHole, 0, Tag::AutoSwitchAbsorbState | Tag::Blocker,
                            {{"blackHoleCloseState", true}, {"blockerCloseState", true}})})));
    OnBoardBubble* hole = At(0, -1);
    auto* view = dynamic_cast<BlackHoleBubbleView*>(hole->bubbleView);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->m_renderer, nullptr);
    // The scale is read from the renderer's own transform, which the switch animates, and not from
    // the root of the view.
    Engine::Transform& renderer = view->m_renderer->transform();

    Shoot(Def(Kind::Color, 4), {5, -1});
    Step();
    // One bubble with both tags is switched by both controllers in the same stage.
    EXPECT_FALSE(hole->def.blackHoleCloseState);
    EXPECT_FALSE(hole->def.blockerCloseState);
    Steps(6);
    // Frame 7: the hole is at its smallest. Twelve frames later, on frame 19, it has its full size
    // again.
    EXPECT_NEAR(renderer.localScale().x, BubbleSystem::BlackHoleController::kShrunkScale, 1e-4f);
    Steps(12);
    EXPECT_NEAR(renderer.localScale().x, 1.0f, 1e-4f);
    // The switch does not hold the round.
    EXPECT_EQ(testGame->m_roundCompletedCount, 1);
    // The round ends on frame 5, before the hole has even finished shrinking on frame 7.
    EXPECT_EQ(SinceShot(testGame->m_roundCompletedFrame), kQuietRound);
}

TEST_F(StageSwitchTest, ABlackHoleRemovedDuringItsSwitchSnapsBackWithoutARebuild) {
    // The hole starts open here, since no close state is given, so stage 0 closes it.
    LoadRound(Level(Join(Row(0, -2, 2), {B(0, -1, Kind::BlackHole, 0, Tag::AutoSwitchAbsorbState)})));
    OnBoardBubble* hole = At(0, -1);
    auto* view = dynamic_cast<BlackHoleBubbleView*>(hole->bubbleView);
    Engine::Transform& renderer = view->m_renderer->transform();
    // The quiet round ends on frame 5, which leaves the hole in the middle of its shrinking when
    // it is removed.
    QuietRound();
    // Taken off the board with its view kept while the switch waits.
    manager->RemoveBubbleFromBoard(*hole, false);
    Steps(10);
    // An exact comparison: the scale is set back to 1 and does not merely come close to it by
    // growing.
    EXPECT_EQ(renderer.localScale().x, 1.0f);
    // The state switched at stage 0 stays switched; removal ends the animation but does not undo
    // the change.
    EXPECT_TRUE(hole->def.blackHoleCloseState);
}

TEST_F(StageSwitchTest, ModifiedBubblesFlipOneFrameAfterStageZeroAndHoldTheRound) {
    LoadRound(Level(Join(Row(0, -2, 2), {B(0, -1, Kind::Modified, 0, Tag::None, {{"modifiedAddState", true}})})));
    OnBoardBubble* modified = At(0, -1);
    auto* view = dynamic_cast<ModifiedBubbleView*>(modified->bubbleView);
    ASSERT_NE(view, nullptr);
    auto* controller = bubbleSystem->GetBubbleController<BubbleSystem::ModifiedBubbleController>();
    Shoot(Def(Kind::Color, 4), {5, -1});
    Step();
    EXPECT_TRUE(controller->IsRunning());
    // On frame 1 the controller is already running but the bubble still has its old state; the
    // flip follows on frame 2.
    EXPECT_TRUE(modified->def.modifiedAddState);
    Step();
    EXPECT_FALSE(modified->def.modifiedAddState);
    // Half-way the view is squeezed to half its size; at the end it is whole again.
    Steps(8);
    // This is frame 10, 9 of the 18 frames into the flip. The wide tolerance allows for the scale
    // being sampled at whole frames.
    EXPECT_NEAR(view->CahcedMainRendererTransform()->localScale().x, 0.5f, 0.06f);
    while (controller->IsRunning() && SinceShot(Engine::Time::frameCount()) < 60) Step();
    const int runningUntil = SinceShot(Engine::Time::frameCount());
    // 0.3 s: 18 frames after the one in which stage 0 started it.
    EXPECT_EQ(runningUntil, 1 + 18);
    EXPECT_EQ(view->CahcedMainRendererTransform()->localScale().x, 1.0f);
    ASSERT_TRUE(RunRound());
    // What follows stage 0 moves back by the length of the flip: 5 + 18 = 23.
    EXPECT_EQ(SinceShot(testGame->m_roundCompletedFrame), kQuietRound + 18);
    // Still false at the end, so the round flipped the bubble once and not back again.
    EXPECT_FALSE(modified->def.modifiedAddState);
}

TEST_F(StageSwitchTest, ModifiedBubblesAboveTheVisibleRowsStillHoldTheRound) {
    LoadRound(TallLevel({B(0, 0, Kind::Modified, 0, Tag::None, {{"modifiedAddState", true}})}));
    QuietRound({5, -22});
    EXPECT_TRUE(At(0, 0)->def.modifiedAddState);
    // The bubble in row 0 keeps its state, yet the 18 frames are waited for all the same: 22 + 18
    // = 40.
    EXPECT_EQ(SinceShot(testGame->m_roundCompletedFrame), kTallQuietRound + 18);
}

TEST_F(StageSwitchTest, TheOlderFlipShrinksFlipsAndGrowsBack) {
    LoadRound(Level(Join(Row(0, -2, 2), {B(0, -1, Kind::Modified, 0, Tag::None, {{"modifiedAddState", true}})})));
    OnBoardBubble* modified = At(0, -1);
    auto* controller = bubbleSystem->GetBubbleController<BubbleSystem::ModifiedBubbleController>();
    Engine::Transform* main = dynamic_cast<ModifiedBubbleView*>(modified->bubbleView)->CahcedMainRendererTransform();
    // Runs the routine directly, without a shot or a stage. The state flips as soon as it starts,
    // before a single frame has passed.
    bubbleSystem->StartRoutine(controller->SwitchStateCoOld(std::list<OnBoardBubble*>{modified}));
    EXPECT_FALSE(modified->def.modifiedAddState);
    EXPECT_TRUE(controller->IsRunning());
    Steps(7);
    EXPECT_NEAR(main->localScale().x, 0.5f, 1e-4f);
    // The controller stops counting as running once the shrinking is done; growing back to full
    // size goes on without holding a round.
    EXPECT_FALSE(controller->IsRunning());
    Steps(10);
    EXPECT_NEAR(main->localScale().x, 1.0f, 1e-4f);
}

TEST_F(StageSwitchTest, TheManagerHandsTheVisibleChameleonsAndWheelsToTheirControllers) {
    LoadRound(TallLevel({B(0, -18, Kind::Color, 1, Tag::Chameleon), B(2, -19, Kind::Color, 2, Tag::Chameleon),
                         B(0, 0, Kind::Color, 1, Tag::Chameleon), B(-2, -18, Kind::Wheel), B(-2, 0, Kind::Wheel)}));
    // The recorders take the lists without changing a bubble, so the round keeps the quiet length
    // of 22 frames and the cells can be compared afterwards.
    auto* chameleons = Install<ChameleonRecorder>();
    auto* wheels = Install<WheelRecorder>();
    QuietRound({5, -22});
    EXPECT_EQ(SinceShot(testGame->m_roundCompletedFrame), kTallQuietRound);
    ASSERT_EQ(chameleons->m_calls.size(), 1u);
    // One call carries the visible chameleons of both rows together. The one at 0,0 is missing
    // because row 0 is above the visible rows.
    EXPECT_EQ(chameleons->m_calls[0], (std::vector<Vector2Int>{{0, -18}, {2, -19}}));
    ASSERT_EQ(wheels->m_calls.size(), 1u);
    EXPECT_EQ(wheels->m_calls[0], (std::vector<Vector2Int>{{-2, -18}}));
}

TEST_F(StageSwitchTest, AStageWithNothingToSwitchCallsNoController) {
    LoadRound(Level(Row(0, -2, 2)));
    auto* chameleons = Install<ChameleonRecorder>();
    auto* wheels = Install<WheelRecorder>();
    QuietRound();
    // With no chameleon or wheel on the board their controllers are not called at all, rather than
    // being handed an empty list.
    EXPECT_TRUE(chameleons->m_calls.empty());
    EXPECT_TRUE(wheels->m_calls.empty());
    EXPECT_EQ(SinceShot(testGame->m_roundCompletedFrame), kQuietRound);
}

TEST_F(StageSwitchTest, TheSwitchersOfAStageRunInListOrder) {
    LoadRound(Level(Row(0, -2, 2)));
    auto* first = Install<OrderRecorder>(0);
    // Install limits the index to the size of the list, so 100 means the end. This recorder names
    // no controller to replace, so the index is used as given.
    auto* last = Install<OrderRecorder>(100);
    QuietRound();
    // Each recorder is called once per stage, with stage 0 before stage 1, although this level has
    // nothing to switch.
    EXPECT_EQ(first->m_calls, (std::vector<int>{0, 1}));
    EXPECT_EQ(last->m_calls, (std::vector<int>{0, 1}));
    // The list in its fixed order, as far as its controllers exist.
    const auto& list = bubbleSystem->m_bubbleControllerList;
    auto indexOf = [&](const BubbleSystem::BubbleController* controller) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == controller) return static_cast<int>(i);
        // A controller missing from the list gives -1, which fails the comparison below because no
        // position before it is lower than -1.
        return -1;
    };
    const std::vector<const BubbleSystem::BubbleController*> order = {
        bubbleSystem->m_bubbleBugController,
        bubbleSystem->m_volcanoController,
        bubbleSystem->GetBubbleController<BubbleSystem::BubbleSmokeController>(),
        bubbleSystem->m_colorBubbleController,
        bubbleSystem->m_directionalLaserController,
        bubbleSystem->m_modifiedBubbleController,
        bubbleSystem->GetBubbleController<BubbleSystem::BubbleBlockerController>(),
        bubbleSystem->GetBubbleController<BubbleSystem::BlackHoleController>(),
        bubbleSystem->m_wingController,
        bubbleSystem->m_wheelController,
        bubbleSystem->m_timboController};
    // Starts below the first index so that a controller at position 0 would pass too.
    int previous = -1;
    for (const BubbleSystem::BubbleController* controller : order) {
        // Controllers that do not exist are skipped; the others must still stand in rising order,
        // though not directly next to each other.
        if (controller == nullptr) continue;
        const int at = indexOf(controller);
        EXPECT_GT(at, previous);
        previous = at;
    }
    // Since null entries are skipped above, these two checks make sure that at least these
    // controllers really took part in the comparison.
    EXPECT_NE(bubbleSystem->m_modifiedBubbleController, nullptr);
    EXPECT_NE(bubbleSystem->m_directionalLaserController, nullptr);
}

}  // namespace
