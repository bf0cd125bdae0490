// The hand-outs of the level's start in the game scene the program builds: extra shots, fire elves, the super
// shooter and a booster each play their show, hand out what they show, and the start ends on time.
#include <gtest/gtest.h>

#include <string>

#include "board/BoosterInfo.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleGameStartParam.h"
#include "board/BubbleLevelDef.h"
#include "board/BubbleSystem.h"
#include "board/Board.h"
#include "board/OnBoardBubble.h"
#include "board/PhysicsLayerSettings.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "play/BoosterManager.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "play/ILevelScene.h"
#include "play/PlayerAimInput.h"
#include "shell/BubbleGameScene.h"
#include "shell/BubbleSceneManager.h"
#include "support/RenderedFrame.h"
#include "shell/RewardSceneFixture.h"
#include "view/RewardEffects.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Tag = BubbleTagDef::Tag;

// Four colour bubbles and a wood one on the top row.
constexpr const char* kLevel = R"({"bubbleColors":[1,2],"ballCount":5,"shootQueue":[1,2],"bubbles":[
    {"pos":{"x":-2,"y":0},"kindType":1,"color":1},
    {"pos":{"x":-1,"y":0},"kindType":1,"color":2},
    {"pos":{"x":0,"y":0},"kindType":7,"color":0},
    {"pos":{"x":1,"y":0},"kindType":1,"color":1},
    {"pos":{"x":2,"y":0},"kindType":1,"color":2}]})";

// The three hand-out tests watch their show from inside the condition of a frame loop. The
// condition looks the effect up again in every frame, since it appears and goes during the start,
// notes what it sees once, and ends the loop when the level has started. The fireball test waits
// the start out and calls the scene's show itself.
class RewardEffectSceneTest : public RewardTest::RewardSceneFixture {
protected:
    // The booster goes into the context of the level just started, and has to be there before the
    // caller runs the frames that play the booster show.
    void Start(std::vector<BubbleGamePreBoosterType> preBoosters, bool withBooster) {
        StartLevel(kLevel, std::move(preBoosters));
        if (withBooster) {
            // The bomb booster's bubble.
            BubbleDef bomb;
            bomb.kindType = BubbleKind::Type::BigBomb;
            game->m_gameContext->boosterList.push_back(bomb);
        }
    }
    // Gives back a frame count; the tests take a positive one as success.
    template <typename Done>
    static int RunUntil(Done done, int maxFrames) { return FramesUntil(done, maxFrames); }
};

TEST_F(RewardEffectSceneTest, ExtraShotsFlyToTheTurretOneByOneAndTheStartEndsOnTime) {
    Start({BubbleGamePreBoosterType::FiveColorBubble}, false);
    bool sawFlights = false;
    // -1 means not seen yet, so a frame number is stored at the first sighting and later frames
    // leave it alone.
    int showStart = -1;
    int showEnd = -1;
    const int frames = RunUntil([&] {
        auto* effect = Find<RewardColorBubbleEffect>();
        const int now = Engine::Time::frameCount();
        if (effect != nullptr && showStart < 0) showStart = now;
        if (effect != nullptr && !effect->m_isRewarding && showEnd < 0) showEnd = now;
        // The third flight is launched 0.5 s after the first, so this also asks that the list
        // still holds the first two by then.
        if (effect != nullptr && effect->m_moveEffects.size() >= 3 && !sawFlights) {
            sawFlights = true;
            Picture("reward-shots.png");
        }
        return Started();
    }, 2400);
    ASSERT_GT(frames, 0);
    EXPECT_TRUE(sawFlights);
    // Five from the level's ballCount and five from the pre-booster.
    EXPECT_EQ(game->m_turret->GetBubbleCount(), 5 + 5);
    EXPECT_TRUE(log.ContainsFragment("Target position is ("));
    // The show: 0.85 s in, five flights 0.25 s apart, each under a second; the level starts soon after.
    ASSERT_GE(showStart, 0);
    // A show already over when first seen would give both the same frame and fail here.
    ASSERT_GT(showEnd, showStart);
    // The fifth flight starts at 0.85 + 4 * 0.25 = 1.85 s and ends before 2.85 s; the limit of 3.5
    // s is 210 frames.
    EXPECT_LT(showEnd - showStart, static_cast<int>(3.5f * 60));
    EXPECT_LT(Engine::Time::frameCount() - showEnd, 2 * 60);
}

TEST_F(RewardEffectSceneTest, FireElvesGiveThreeColourBubblesAnElfAndNeverTheWood) {
    Start({BubbleGamePreBoosterType::FireElf}, false);
    bool sawElves = false;
    const int frames = RunUntil([&] {
        // The frames run inside the condition carry the show on, so effect is not used again after
        // them.
        if (auto* effect = Find<RewardFireElfEffect>(); effect != nullptr && effect->m_fireElfs.size() == 3 && !sawElves) {
            sawElves = true;
            Engine::Runtime::RunFrames(20);
            Picture("reward-fire-elves.png");
        }
        return Started();
    }, 2400);
    ASSERT_GT(frames, 0);
    EXPECT_TRUE(sawElves);
    // The level has four colour bubbles, so one has to stay without an elf. Bubbles are counted,
    // not elves: two elves on one bubble would count once.
    int withElf = 0;
    for (OnBoardBubble* bubble : game->m_board()->m_bubbles) {
        const bool elf = BubbleDefExtension::HasAnyTag(bubble->def, Tag::AttachedFireElf);
        if (bubble->def.kindType != BubbleKind::Type::Color) EXPECT_FALSE(elf);
        withElf += elf ? 1 : 0;
    }
    EXPECT_EQ(withElf, 3);
    EXPECT_EQ(Find<RewardFireElfEffect>(), nullptr);
    EXPECT_LT(frames, 10 * 60) << "the start ends on time";
}

TEST_F(RewardEffectSceneTest, TheSuperShooterFliesToTheThirdSlotAndTheBoosterFillsItsButton) {
    Start({BubbleGamePreBoosterType::SuperShoot}, true);
    InventoryBooster* bomb = game->m_boosterManager->GetInventoryBooster(Morvu::GameItemName::Name::Bomb);
    ASSERT_NE(bomb, nullptr);
    bool sawShooter = false;
    bool sawBooster = false;
    const int frames = RunUntil([&] {
        // The effect exists before its shooter moves; the tween on the moved transform marks the
        // flight itself.
        if (auto* effect = Find<RewardSuperShooterEffect>(); effect != nullptr && !sawShooter &&
                                                            Engine::Tweens::IsTweening(effect->m_moveTransform)) {
            sawShooter = true;
            Engine::Runtime::RunFrames(20);
            Picture("reward-super-shooter.png");
        }
        if (auto* effect = Find<RewardBoosterEffect>(); effect != nullptr && !effect->m_moveEffects.empty() && !sawBooster) {
            sawBooster = true;
            // Checked in the first frame a flight is seen: the energy must come with the arrival,
            // not with the launch.
            EXPECT_FALSE(bomb->IsEnergyFull());
            Engine::Runtime::RunFrames(15);
            Picture("reward-booster.png");
        }
        return Started();
    }, 2400);
    ASSERT_GT(frames, 0);
    EXPECT_TRUE(sawShooter);
    EXPECT_TRUE(sawBooster);
    EXPECT_TRUE(bomb->IsEnergyFull());
    EXPECT_LT(frames, 12 * 60) << "the start ends on time";
}

TEST_F(RewardEffectSceneTest, AFireballShotDarkensTheStageAroundTheFireAtTheTurret) {
    Start({}, false);
    ASSERT_GT(RunUntil([&] { return Started() && !game->IsBusy(); }, 2400), 0);
    const Engine::Vector3 muzzle = game->m_turret->GetSlotPosition(0);
    // The picture before the fire is the measure for both later ones, which are read at the same
    // pixel.
    Testing::RenderedFrame before;
    ASSERT_TRUE(before.ok());
    // The show is started through the scene directly rather than by shooting from the turret.
    game->m_scene->OnFireBallShot(nullptr, muzzle, {0.3f, 1.0f});
    Engine::Runtime::RunFrames(20);
    Picture("fireball.png");
    Testing::RenderedFrame during;
    ASSERT_TRUE(during.ok());
    // The sky halfway up the screen is much darker while the fire plays.
    const Engine::Color sky = before.At(before.width() / 2, before.height() / 2);
    const Engine::Color dark = during.At(during.width() / 2, during.height() / 2);
    // The three channels are summed: a sky of 1.5 in total has to fall below 0.75.
    EXPECT_LT(dark.r + dark.g + dark.b, 0.5f * (sky.r + sky.g + sky.b));
    // With the 20 frames above, the darkening has to be gone 140 frames after the call, to within
    // 0.05 of the first sum.
    Engine::Runtime::RunFrames(120);
    Testing::RenderedFrame after;
    const Engine::Color back = after.At(after.width() / 2, after.height() / 2);
    EXPECT_NEAR(back.r + back.g + back.b, sky.r + sky.g + sky.b, 0.05f);
}

}  // namespace
