/*
 * Plays the reward collect effect frame by frame and checks its icons, grants, save, sounds and
 * the offer to double the reward by watching a video. A test opens an effect from the template,
 * sets options such as default doubling, calls Collect and then steps frames until the effect
 * destroys itself. An entry is granted once its icons have landed, and one save follows the last
 * grant. The offer tests install a desktop platform before the scene is built, so that they can
 * shorten, refuse or withhold the video. Taps are delivered by calling the click handlers, and the
 * effect acts on them in a later frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DesktopPlatformSupport.h"
#include "core/PlatformSupport.h"
#include "data/DataSave2.h"
#include "data/GameResourceHelper.h"
#include "data/LivesSystem.h"
#include "data/RewardVideoController.h"
#include "engine/core/Log.h"
#include "support/RenderedFrame.h"
#include "CollectEffectFixture.h"

namespace Morvu {
namespace {

class GameItemCollectEffectTest : public Testing::CollectEffectTest {
protected:
    // The lives system must exist before an effect grants lives. The closing frame lets it and the
    // template go through an update first.
    void SetUp() override {
        CollectEffectTest::SetUp();
        lives = Engine::GameObject::Create("Lives")->AddComponent<LivesSystem>();
        effectTemplate = BuildEffectTemplate();
        Frame();
    }

    /// An opened effect, set up as openers do.
    GameItemCollectEffect* OpenEffect(const std::string& videoPage = "") {
        // Tests of the double offer pass a page here. The others leave it empty and also pass
        // false for the offer in Collect.
        GameItemCollectEffect* effect = Open(*effectTemplate);
        effect->Setup(camera, 10 + 50, videoPage);
        return effect;
    }
    GameItemValue Entry(Name name, int value, int minutes = 0) const { return {Item(name), value, minutes}; }
    int Icons(const Watch& watch, Name name) const {
        auto it = watch.icons.find(name);
        return it == watch.icons.end() ? 0 : static_cast<int>(it->second.size());
    }
    // The recorder sits on an object of the effect, so the reference is good only while the effect
    // lives. Tests copy the played list when they need it afterwards.
    static Testing::RecordingClips& Clips(GameItemCollectEffect& effect) {
        return *effect.m_effectTransform->gameObject()->GetComponent<Testing::RecordingClips>();
    }

    LivesSystem* lives = nullptr;
    GameItemCollectEffect* effectTemplate = nullptr;
};

TEST_F(GameItemCollectEffectTest, IconsPerEntryGrantsAndOneSaveAfterTheLastGrant) {
    lives->ResetLivesForDebug();  // finite mode: timed unlimited lives count
    GameItemCollectEffect* effect = OpenEffect();
    effect->Collect({Entry(Name::Coin, 0), Entry(Name::Bomb, 3), Entry(Name::Coin, 50),
                     Entry(Name::UnlimitedLivesTime, 1, 30), Entry(Name::Rainbow, 2, 10), Entry(Name::Fireball, 12)},
                    nullptr, 1.0f, false, false);
    EXPECT_TRUE(effect->m_isShow) << "shown as soon as Collect returns";
    const Watch watch = RunToEnd(effect);
    ASSERT_GT(watch.goneFrame, 0) << "the effect removed itself";

    // An entry of zero still flies one icon and fifty coins are capped at seven, so the two coin
    // entries add up to eight.
    EXPECT_EQ(Icons(watch, Name::Coin), 1 + 7);
    EXPECT_EQ(Icons(watch, Name::Bomb), 3);
    EXPECT_EQ(Icons(watch, Name::UnlimitedLivesTime), 1);
    EXPECT_EQ(Icons(watch, Name::Rainbow), 2);
    EXPECT_EQ(Icons(watch, Name::Fireball), 7);
    // The list holds one label per icon: a single one for the lives entry, and two equal ones for
    // the two rainbows.
    EXPECT_EQ(watch.labels.at(Name::UnlimitedLivesTime), (std::vector<std::string>{"30Min"}));
    EXPECT_EQ(watch.labels.at(Name::Rainbow), (std::vector<std::string>{"10Min", "10Min"}));
    EXPECT_EQ(watch.labels.count(Name::Coin), 0u) << "untimed items show no minutes";

    EXPECT_EQ(Count(Name::Coin), 50);
    EXPECT_EQ(Count(Name::Bomb), 3);
    EXPECT_EQ(Count(Name::Fireball), 12);
    EXPECT_EQ(Count(Name::Rainbow), 0) << "a timed booster adds time only";
    // Two boosters of ten minutes give 2 * 10 * 60 = 1200 seconds, and the count above stays at
    // zero.
    EXPECT_FLOAT_EQ(Time(Name::Rainbow), 2 * 10 * 60);
    EXPECT_EQ(Count(Name::UnlimitedLivesTime), 0);
    // The list gets the coin count at each save, so a single 50 proves both that there was one
    // save and that the coins were in by then.
    EXPECT_EQ(m_coinsAtSave, (std::vector<int>{50})) << "one forced save, after the last grant";
    // Looks into the written file, so the coins are known to have reached the disk and not just
    // the inventory in memory.
    EXPECT_NE(ReadFile(DataFile("inventory.bin")).find("\"dataList\":[0,50,"), std::string::npos);

    // The timed unlimited lives reach the lives system's unlimited time at its next tick.
    GameSystemManager::Instance().OnTick(1.0f);
    // Thirty minutes are 1800 seconds, and the tick that moves them over also uses up one of them,
    // which leaves 1799.
    EXPECT_FLOAT_EQ(lives->m_unlimitedTime, 1800.0f - 1.0f);
    // The inventory's time is emptied by the move, otherwise the next tick would add the same
    // minutes again.
    EXPECT_EQ(Time(Name::UnlimitedLivesTime), 0.0f);
    EXPECT_TRUE(lives->IsUnlimitedLives());
}

TEST_F(GameItemCollectEffectTest, DoubledAmountsAndTheForEverValue) {
    lives->ResetLivesForDebug();
    GameItemCollectEffect* effect = OpenEffect();
    // Comes before Collect, which then works with doubled amounts: 50 coins become 100, still
    // shown as 7 icons, and 2 lives become 4 with 4 icons.
    effect->SetDefaultIsDoubleReward();
    effect->Collect({Entry(Name::Coin, 50), Entry(Name::UnlimitedLivesTime, 1, 30), Entry(Name::Lives, 2),
                     Entry(Name::UnlimitedLivesTime, LivesSystem::kUmlimitedLivesNumber)},
                    nullptr, 1.0f, false, false);
    const Watch watch = RunToEnd(effect);
    EXPECT_EQ(Icons(watch, Name::Coin), 7);
    EXPECT_EQ(Icons(watch, Name::Lives), 4);
    EXPECT_EQ(Icons(watch, Name::UnlimitedLivesTime), 2) << "one icon per unlimited-lives entry";
    // The for-ever entry flies an icon without a label, so two icons give only one text. The timed
    // entry still says 30 although 60 minutes are granted.
    EXPECT_EQ(watch.labels.at(Name::UnlimitedLivesTime), (std::vector<std::string>{"30Min"})) << "minutes undoubled";
    EXPECT_EQ(Count(Name::Coin), 100);
    EXPECT_EQ(Count(Name::Lives), 4);
    EXPECT_FLOAT_EQ(Time(Name::UnlimitedLivesTime), 3600.0f);
    EXPECT_EQ(Count(Name::UnlimitedLivesTime), 0) << "the for-ever value is no count of seconds";
    EXPECT_TRUE(lives->IsUnlimitedLivesForever());
    // The for-ever state is checked in the player's save too, since it has to survive a restart.
    EXPECT_TRUE(GameResourceHelper::GetPlayerDataSave().GetValue<bool>(LivesSystem::kUnlimitedLives, false));
}

TEST_F(GameItemCollectEffectTest, EachEntryIsGrantedWhenItsIconsHaveLanded) {
    GameItemCollectEffect* effect = OpenEffect();
    effect->Collect({Entry(Name::Coin, 3), Entry(Name::Bomb, 2)}, nullptr, 1.0f, false, false);
    Engine::Ref<GameItemCollectEffect> alive(effect);
    int coinGrantFrame = -1, lastCoinLanding = -1;
    // The limit of just under ten seconds ends the loop even if the effect never goes.
    for (int frame = 1; frame < 60 * 10 && alive; ++frame) {
        bool coinInFlight = false;
        for (const auto& child : effect->m_flyObjectContainer->children()) {
            auto* fly = child->GetComponent<GameItemFly>();
            // An icon that has landed can still be active for a while, so m_isDrop decides whether
            // it counts as flying.
            if (fly && child->activeSelf() && fly->itemName() == Name::Coin && !fly->m_isDrop) coinInFlight = true;
        }
        if (coinInFlight) lastCoinLanding = frame;
        // Both values are read before Frame, so a grant shows up in the round after the one that
        // made it. If a coin was last in flight in round 50, the grant must be seen in round 51 or
        // 52.
        if (Count(Name::Coin) == 3 && coinGrantFrame < 0) coinGrantFrame = frame;
        // Until the coins are in, no save may have happened, or it would miss them.
        if (coinGrantFrame < 0) EXPECT_TRUE(m_coinsAtSave.empty());
        Frame();
    }
    EXPECT_GT(coinGrantFrame, lastCoinLanding) << "granted once the last icon has landed";
    EXPECT_LE(coinGrantFrame, lastCoinLanding + 2) << "at the latest on the frame after";
    EXPECT_EQ(m_coinsAtSave, (std::vector<int>{3}));
}

TEST_F(GameItemCollectEffectTest, ShownAtOnceAndHiddenHalfASecondAndAFrameBeforeItGoes) {
    GameItemCollectEffect* effect = OpenEffect();
    // The top bar's image is only a source to build an icon object from. Its sprite is replaced by
    // the coin on the next line.
    Engine::Transform* icon = GameItemCollectEffect::CreateIconObject(*effect->m_topBarTransform->GetComponent<Engine::Image>());
    icon->gameObject()->GetComponent<Engine::SpriteRenderer>()->setSprite(m_icons->GetIcon(Name::Coin));
    effect->Collect({Entry(Name::Coin, 5)}, icon, 2.0f, false, false);
    EXPECT_TRUE(effect->m_isShow);
    // Collect moves the icon under the effect's own container, so the caller no longer has to look
    // after it.
    EXPECT_EQ(icon->parent(), effect->m_iconContainerTransform) << "the effect takes the icon over";
    const Watch watch = RunToEnd(effect);
    ASSERT_GT(watch.isShowOffFrame, 0);
    // One frame plus 30 frames, which is half a second at sixty frames a second.
    EXPECT_EQ(watch.goneFrame - watch.isShowOffFrame, 1 + 30);
}

TEST_F(GameItemCollectEffectTest, AnEmptyRewardShowsTheIconSavesAndCloses) {
    GameItemCollectEffect* effect = OpenEffect();
    Engine::Transform* icon = GameItemCollectEffect::CombineIcon(
        {GameItemCollectEffect::CreateIconObject(*effect->m_coinView->m_dropTargetTransform->GetComponent<Engine::Image>())});
    effect->Collect({}, icon, 1.5f, false, false);
    Testing::RecordingClips& clips = Clips(*effect);
    Engine::Transform* light = effect->m_lightTransform;
    Frame(90);
    EXPECT_TRUE(light->gameObject()->activeSelf()) << "the light turns behind the icon";
    EXPECT_TRUE(effect->m_effectParticleSystem->isPlaying());
    // Copied at frame 90, while the effect is still there, so a clip played later on is not part
    // of the comparison.
    const std::vector<std::string> played = clips.played;
    const Watch watch = RunToEnd(effect);
    EXPECT_GT(watch.goneFrame, 0);
    EXPECT_TRUE(watch.icons.empty());
    // The save is forced even when nothing was granted, and it records zero coins.
    EXPECT_EQ(m_coinsAtSave, (std::vector<int>{0}));
    EXPECT_EQ(played, (std::vector<std::string>{"EffectStart"}));
}

TEST_F(GameItemCollectEffectTest, WithoutAnIconTheLightAndTheStartClipAreSkipped) {
    GameItemCollectEffect* effect = OpenEffect();
    effect->Collect({Entry(Name::Bomb, 1)}, nullptr, 1.0f, false, false);
    Testing::RecordingClips& clips = Clips(*effect);
    Engine::ParticleSystem* particles = effect->m_effectParticleSystem.get();
    Engine::Transform* light = effect->m_lightTransform;
    bool lightSeen = false, particlesSeen = false;
    std::vector<std::string> played;
    Engine::Ref<GameItemCollectEffect> alive(effect);
    // One frame passes before the sampling starts, so whatever state the objects are in on opening
    // is not counted as seen.
    Frame();
    while (alive) {
        lightSeen |= light->gameObject()->activeSelf();
        particlesSeen |= particles->isPlaying();
        // Copied anew in each round because the recorder goes away with the effect. The last copy
        // holds what was played up to its final frame.
        played = clips.played;
        Frame();
    }
    EXPECT_FALSE(lightSeen);
    EXPECT_FALSE(particlesSeen);
    EXPECT_EQ(played, (std::vector<std::string>{"EffectEnd"}));
    EXPECT_EQ(Count(Name::Bomb), 1);
}

TEST_F(GameItemCollectEffectTest, ADoubledCoinEntryShowsTheDoubledHintWhenItsFirstIconLands) {
    GameItemCollectEffect* effect = OpenEffect();
    effect->SetDefaultIsDoubleReward();
    effect->Collect({Entry(Name::Coin, 20)}, nullptr, 1.0f, false, false);
    GameItemCollectAmountHint* hint = effect->m_coinItemCollectAmountHint.get();
    // The hint is hidden by the effect's first update, so the check has to wait one frame.
    Frame();
    EXPECT_FALSE(hint->gameObject()->activeSelf()) << "hidden on the first frame";
    // Waits at most 600 frames, and the assert after it tells a timeout from a hint that appeared.
    for (int i = 0; i < 600 && !hint->gameObject()->activeSelf(); ++i) Frame();
    ASSERT_TRUE(hint->gameObject()->activeSelf());
    // The hint shows the amount that is granted, 2 * 20 = 40, and not the amount of the entry.
    EXPECT_EQ(hint->m_label->text(), "+40");
    RunToEnd(effect);
    EXPECT_EQ(Count(Name::Coin), 40);
}

/// The double offer over the desktop ad network.
class DoubleOfferTest : public GameItemCollectEffectTest {
protected:
    // The platform is installed before the base SetUp, so whatever is created there already meets
    // the desktop one. Ownership moves to PlatformSupport, and network stays as a plain pointer
    // for the tests to set its switches.
    void SetUp() override {
        auto platform = std::make_unique<DesktopPlatformSupport>();
        network = platform.get();
        // A video of one second keeps the tests short.
        network->m_videoSeconds = 1.0f;
        PlatformSupport::SetPlatform(std::move(platform));
        GameItemCollectEffectTest::SetUp();
        Engine::GameObject::Create("RewardVideo")->AddComponent<RewardVideoController>();
        Frame();
    }
    // The scene is taken down while its platform still exists. Clearing the platform afterwards
    // ends the life of what network points to.
    void TearDown() override {
        GameItemCollectEffectTest::TearDown();
        PlatformSupport::SetPlatform(nullptr);
    }
    /// Frames until the offer is on screen and tappable.
    void WaitForOffer(GameItemCollectEffect& effect) {
        auto* offer = effect.m_doubleTransform->gameObject();
        // Being active is not enough, because taps made during the fade are dropped. The offer
        // must be fully opaque and the skip button switched on.
        for (int i = 0; i < 600 && !(offer->activeSelf() && offer->GetComponent<Engine::CanvasGroup>()->alpha() >= 1.0f &&
                                      effect.m_skipDoubleButton->gameObject()->activeSelf());
             ++i)
            Frame();
        ASSERT_TRUE(effect.m_skipDoubleButton->gameObject()->activeSelf());
    }
    // The handlers keep the pointer, so the list must outlive the effect. They are added before
    // Collect so that the first "show" is not missed.
    GameItemCollectEffect* OpenWithOffer(std::vector<std::string>* events = nullptr) {
        GameItemCollectEffect* effect = OpenEffect("collect");
        if (events) {
            effect->m_onShowDoubleVideoEvent.Add([events] { events->push_back("show"); });
            effect->m_onClickDoubleVideoEvent.Add([events] { events->push_back("click"); });
        }
        effect->Collect({Entry(Name::Coin, 20)}, nullptr, 1.0f, true, false);
        return effect;
    }
    DesktopPlatformSupport* network = nullptr;
};

TEST_F(DoubleOfferTest, AWatchedVideoDoublesTheReward) {
    std::vector<std::string> events;
    GameItemCollectEffect* effect = OpenWithOffer(&events);
    WaitForOffer(*effect);
    // The offer reports itself once when it appears, before any tap.
    EXPECT_EQ(events, (std::vector<std::string>{"show"}));
    // The handler only notes the tap. The frame after it raises the click event and starts the
    // video.
    effect->OnDoubleClick();
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"show", "click"}));
    EXPECT_TRUE(RewardVideoController::Instance()->m_isWatchingVideo());
    RunToEnd(effect);
    EXPECT_EQ(Count(Name::Coin), 40);
}

TEST_F(DoubleOfferTest, AVideoThatEarnsNothingLeavesTheRewardSingleEvenWhenDoubledByDefault) {
    // Set before the tap, so the video that the tap asks for is refused and earns nothing.
    network->m_refuseVideo = true;
    GameItemCollectEffect* effect = OpenEffect("collect");
    // Without an offer this would give 40. Once the offer is taken, its outcome decides alone, so
    // a failed video leaves 20.
    effect->SetDefaultIsDoubleReward();
    effect->Collect({Entry(Name::Coin, 20)}, nullptr, 1.0f, true, false);
    WaitForOffer(*effect);
    effect->OnDoubleClick();
    const Watch watch = RunToEnd(effect);
    EXPECT_GT(watch.goneFrame, 0) << watch.frames;
    EXPECT_EQ(Count(Name::Coin), 20);
}

TEST_F(DoubleOfferTest, SkipWinsOverADoubleTapOfTheSameFrame) {
    std::vector<std::string> events;
    GameItemCollectEffect* effect = OpenWithOffer(&events);
    WaitForOffer(*effect);
    // No frame passes between the two taps, so the effect finds both at once. Skip wins although
    // it came second, and neither a click event nor a video follows.
    effect->OnDoubleClick();
    effect->OnSkipDoubleClick();
    RunToEnd(effect);
    EXPECT_EQ(events, (std::vector<std::string>{"show"}));
    EXPECT_EQ(Count(Name::Coin), 20);
}

TEST_F(DoubleOfferTest, TapsBeforeTheOfferHasFadedInAreForgotten) {
    GameItemCollectEffect* effect = OpenWithOffer();
    // Stops as soon as the offer is active, before the fade is over, unlike WaitForOffer.
    for (int i = 0; i < 600 && !effect->m_doubleTransform->gameObject()->activeSelf(); ++i) Frame();
    effect->OnSkipDoubleClick();
    // The frame separates the taps, so each one is tested alone and skip cannot hide the double
    // tap.
    Frame();
    effect->OnDoubleClick();
    WaitForOffer(*effect);
    // Half a second more, in case an early tap was kept and acted on late.
    Frame(30);
    EXPECT_TRUE(effect->m_isShow);
    EXPECT_EQ(effect->m_runningEffectCount, 0) << "still offering: the early taps did not count";
    EXPECT_FALSE(RewardVideoController::Instance()->m_isWatchingVideo());
    // The same handler works now that the fade is over, so the offer was not left deaf by the
    // early taps.
    effect->OnSkipDoubleClick();
    RunToEnd(effect);
    EXPECT_EQ(Count(Name::Coin), 20);
}

TEST_F(DoubleOfferTest, WithoutAVideoThereIsNoOffer) {
    // Must be set before the effect is opened. The offer is then left out, and the reward is still
    // granted once.
    network->m_videoNotReady = true;
    GameItemCollectEffect* effect = OpenWithOffer();
    Engine::Transform* offer = effect->m_doubleTransform;
    bool offered = false;
    Engine::Ref<GameItemCollectEffect> alive(effect);
    while (alive) {
        offered |= offer->gameObject()->activeSelf();
        Frame();
    }
    EXPECT_FALSE(offered);
    EXPECT_EQ(Count(Name::Coin), 20);
}

TEST_F(DoubleOfferTest, TheDelayedSkipButtonTakesTapsOnlyOnceItHasFadedIn) {
    GameItemCollectEffect* effect = OpenEffect("collect");
    effect->Collect({Entry(Name::Coin, 20)}, nullptr, 1.0f, true, true);
    // The skip button is already active at this point but transparent and not interactable, which
    // is why WaitForOffer returns before it can be used.
    WaitForOffer(*effect);
    auto* skipGroup = effect->m_skipDoubleButton->GetComponent<Engine::CanvasGroup>();
    EXPECT_FALSE(skipGroup->interactable());
    EXPECT_EQ(skipGroup->alpha(), 0.0f);
    // Sixty frames are the one-second delay. The next twenty cover the fade, so the button takes
    // taps about 80 frames after the offer is ready.
    Frame(60);
    EXPECT_FALSE(skipGroup->interactable()) << "after the one-second delay it is still fading in";
    Frame(20);
    EXPECT_TRUE(skipGroup->interactable());
    EXPECT_FLOAT_EQ(skipGroup->alpha(), 1.0f);
    effect->OnSkipDoubleClick();
    RunToEnd(effect);
    EXPECT_EQ(Count(Name::Coin), 20);
}

TEST_F(GameItemCollectEffectTest, MidFlightTheIconsAreDrawnAboveTheDimmedScreen) {
    GameItemCollectEffect* effect = OpenEffect();
    effect->Collect({Entry(Name::Coin, 30), Entry(Name::Bomb, 4), Entry(Name::UnlimitedLivesTime, 1, 60)}, nullptr,
                    1.0f, false, false);
    // Chosen so that the top bar has arrived while coins and boosters are still in the air. A
    // change to the effect's timing may need another number here.
    Frame(80);
    const std::string path = (std::filesystem::temp_directory_path() / "morvu_collect_effect.png").string();
    ::Testing::RenderedFrame frame(path);
    ASSERT_TRUE(frame.ok());
    // Below the top bar only the flying icons are bright.
    const Engine::Rect belowBar{0, 0, 540, 960 - 100};
    // The last number is the colour tolerance. The minimum of 200 pixels keeps a few stray ones
    // from passing as icons.
    EXPECT_GT(frame.CountNear(belowBar, kGold, 0.12f), 200) << "coins in flight";
    EXPECT_GT(frame.CountNear(belowBar, kBooster, 0.12f), 200) << "boosters in flight";
    EXPECT_GT(frame.CountNear({0, 960 - 100, 540, 100}, kBar, 0.08f), 1000) << "the top bar has slid in";
    RunToEnd(effect);
}

}  // namespace
}  // namespace Morvu

namespace Morvu {
namespace {

TEST_F(GameItemCollectEffectTest, AShowOfItemsAPurchaseHasGrantedFliesThemAndGrantsNothing) {
    GameItemCollectEffect* effect = OpenEffect();
    // Set before Collect. The icons fly as usual, but the inventory is left alone, since adding
    // the items again would pay the purchase out twice.
    effect->m_displayOnly = true;
    effect->Collect({Entry(Name::Coin, 50), Entry(Name::Bomb, 3)}, nullptr, 1.0f, false, false);
    const Watch watch = RunToEnd(effect);
    ASSERT_GT(watch.goneFrame, 0);
    EXPECT_EQ(Icons(watch, Name::Bomb), 3);
    EXPECT_EQ(Count(Name::Coin), 0);
    EXPECT_EQ(Count(Name::Bomb), 0);
}

}  // namespace
}  // namespace Morvu
