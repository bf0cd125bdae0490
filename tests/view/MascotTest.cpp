// The theme background's choice and cover layout, and the bear beside the turret: its layout, moods, taps,
// doubt chain and entry slide, on the shipped rig.
#include <gtest/gtest.h>

#include <SDL.h>

#include "board/BubbleGameContext.h"
#include "board/BubbleGameStartParam.h"
#include "board/GameModeContext.h"
#include "board/Stage.h"
#include "data/WindowsCustomBackground.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "play/BubbleTurret.h"
#include "view/Background.h"
#include "view/BearCharacter.h"
#include "view/BubbleHud.h"
#include "view/HudLayout.h"
#include "view/TopBarUI.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector3;
using State = MainCharacter::State;

// The fixed step handed to the runtime, so a number of frames always stands for the same game
// time, whatever the speed of the machine.
constexpr float kFrame = 1.0f / 60.0f;

// Starts a runtime with a fixed time step and builds the least scene that the background and the
// bear need: a stage 11 wide and 20 high around the origin, with a camera that sees its whole
// height.
class MascotFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RuntimeOptions options;
        options.manualDelta = kFrame;
        Engine::Runtime::Init(options);
        root = &Engine::GameObject::Create("Scene")->transform();
        stage = Engine::GameObject::Create("Stage", root)->AddComponent<Stage>();
        stage->m_worldBounds = Engine::Bounds({0, 0, 0}, {11.0f, 20.0f, 0.0f});
        auto* cameraObject = Engine::GameObject::Create("Camera", root);
        cameraObject->setTag("MainCamera");
        cameraObject->transform().setPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Engine::Camera>();
        // The orthographic size is half the visible height, so 10 matches the stage's 20 units,
        // from -10 to 10.
        camera->setOrthographicSize(10.0f);
        stage->m_camera = camera;
    }
    void TearDown() override {
        // The custom picture is static and would carry over into the next test. It is let go
        // before the runtime shuts down.
        Morvu::WindowsCustomBackground::backgroundSprite.reset();
        Engine::Runtime::Shutdown();
    }

    /// A world rectangle from `bottom` to `top`, 2 units wide.
    Engine::RectTransform* WorldRect(const char* name, float bottom, float top) {
        // The rectangle is placed by its centre: from -6 to -3 it is 3 high and sits at -4.5.
        auto* rect = Engine::GameObject::Create(name, root)->AddComponent<Engine::RectTransform>();
        rect->setSizeDelta({2.0f, top - bottom});
        rect->transform().setPosition({0.0f, (bottom + top) / 2.0f, 0.0f});
        return rect;
    }

    Engine::Transform* root = nullptr;
    Stage* stage = nullptr;
    Engine::Camera* camera = nullptr;
};

// Background.

TEST(BackgroundTheme, ThemeIndexWrapsAroundTheEntries) {
    struct Case {
        int themeIndex, entries, expected;
    };
    // Minus one wraps to the last entry, 4 of 5, where C++'s own % would give -1. With no entries
    // there is nothing to divide by, and the answer is -1.
    for (const Case& c : {Case{7, 5, 2}, Case{0, 5, 0}, Case{4, 5, 4}, Case{5, 5, 0}, Case{-1, 5, 4}, Case{3, 1, 0},
                          Case{3, 0, -1}})
        EXPECT_EQ(Background::ThemeEntryIndex(c.themeIndex, c.entries), c.expected)
            << c.themeIndex << " of " << c.entries;
}

TEST(BackgroundTheme, CoverScaleTakesTheLargerRatio) {
    // An 11.25 x 20 picture over an 11 x 18 area: the larger of the two ratios, here the width's.
    EXPECT_FLOAT_EQ(Background::CoverScale({5.625f, 10.0f, 0}, {5.5f, 9.0f, 0}), 5.5f / 5.625f);
    // A wide screen needs the width: the picture grows past the area's height.
    EXPECT_FLOAT_EQ(Background::CoverScale({5.625f, 10.0f, 0}, {9.0f, 9.0f, 0}), 9.0f / 5.625f);
    // The arguments are half sizes. The widths match, a ratio of 1, while the height needs 12 / 10
    // = 1.2, so the height decides here.
    EXPECT_FLOAT_EQ(Background::CoverScale({5.625f, 10.0f, 0}, {5.625f, 12.0f, 0}), 1.2f);
    // A picture without size gives no ratio, so the scale stays at 1 instead of dividing by zero.
    EXPECT_FLOAT_EQ(Background::CoverScale({0, 0, 0}, {5, 5, 0}), 1.0f);
}

// Adds a HUD, a game context and a background wired to both. The top bar's height decides which
// area the picture covers, so tests set it before they call SetupTheme().
class BackgroundFixture : public MascotFixture {
protected:
    void SetUp() override {
        MascotFixture::SetUp();
        hud = HudLayout::Build(root, camera);
        modeContext.currentGameModeType = BubbleGameModeType::Classic;
        modeContext.refScreenHeight = 1920.0f;
        context.startParam = std::make_shared<BubbleGameStartParam>();
        background = Background::Create(root);
        background->m_stage = stage;
        background->m_hud = hud;
        background->m_gameContext = &context;
        // Gives the entries different reds, 0.0 to 0.4, so that the camera's colour tells which
        // one was chosen.
        for (int i = 0; i < 5; ++i)
            background->m_backgrounds[static_cast<size_t>(i)].cameraColor = {0.1f * static_cast<float>(i), 0, 0, 1};
    }
    /// The top bar over the stage's top: `height` world units (20 units are the 1920 reference pixels).
    void TopBar(float height) { hud->m_topUI->SetupTopBar(&modeContext, stage->m_worldBounds, height, 0.0f); }

    BubbleHud* hud = nullptr;
    GameModeContext modeContext;
    BubbleGameContext context;
    Background* background = nullptr;
};

TEST_F(BackgroundFixture, ThemeSevenOfFiveShowsTheThirdPictureAndCameraColour) {
    // 7 % 5 = 2, so the entry at index 2 is expected, whose red is 0.2.
    context.startParam->themeIndex = 7;
    TopBar(3.0f);
    background->SetupTheme(false);
    EXPECT_EQ(background->m_renderer->sprite(), background->m_backgrounds[2].background);
    EXPECT_FLOAT_EQ(camera->backgroundColor().r, 0.2f);
}

TEST_F(BackgroundFixture, LooseTopBarCoversTheStageBelowTheBar) {
    TopBar(3.0f);  // 288 reference pixels: the loose bar
    ASSERT_FALSE(hud->IsTopBarInTightMode());
    background->SetupTheme(false);
    // The area from the stage bottom (-10) to the bar's bottom (7): 11 x 17, centred at -1.5.
    const Engine::Vector2 size = background->m_renderer->sprite()->size();
    // Half sizes again: 11 / 2 = 5.5 across and 17 / 2 = 8.5 up, divided by half the picture's.
    // The larger ratio leaves no gap on either axis.
    const float k = std::max(5.5f / (size.x / 2), 8.5f / (size.y / 2));
    EXPECT_NEAR(background->transform().localPosition().y, -1.5f, 1e-4f);
    EXPECT_NEAR(background->transform().localScale().x, k, 1e-4f);
    EXPECT_NEAR(background->transform().localScale().y, k, 1e-4f);
}

TEST_F(BackgroundFixture, TightTopBarOrBlackThemeCoverTheWholeStage) {
    // A first SetupTheme() puts a sprite on the renderer, so its size can be read before the
    // expected scale is worked out.
    const Engine::Vector2 size = [&] {
        background->SetupTheme(false);
        return background->m_renderer->sprite()->size();
    }();
    const float wholeStage = std::max(5.5f / (size.x / 2), 10.0f / (size.y / 2));

    TopBar(1.0f);  // 96 reference pixels: less than the loose bar needs
    ASSERT_TRUE(hud->IsTopBarInTightMode());
    background->SetupTheme(false);
    EXPECT_NEAR(background->transform().localPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(background->transform().localScale().x, wholeStage, 1e-4f);

    // The bar is high enough to be loose again, so covering the whole stage can now come from the
    // black theme alone.
    TopBar(3.0f);
    context.startParam->blackTheme = true;
    background->SetupTheme(false);
    EXPECT_NEAR(background->transform().localPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(background->transform().localScale().x, wholeStage, 1e-4f);
}

TEST_F(BackgroundFixture, CustomPictureKeepsTheCameraColour) {
    camera->setBackgroundColor({0.5f, 0.5f, 0.5f, 1});
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    auto picture = std::make_shared<Morvu::WindowsCustomBackground::Sprite>();
    // The shared pointer takes over the surface and frees it with SDL's own function when the last
    // owner lets go.
    picture->texture = std::shared_ptr<SDL_Surface>(surface, SDL_FreeSurface);
    // At 100 pixels per unit this is 0.4 x 0.2 units. Over the stage the width needs 11 / 0.4 =
    // 27.5 and the height 20 / 0.2 = 100, so the scale checked at the end is 100.
    picture->rect = Engine::Rect(0, 0, 40, 20);
    Morvu::WindowsCustomBackground::backgroundSprite = picture;

    // Not asked for: the theme's picture.
    background->SetupTheme(false);
    EXPECT_EQ(background->m_renderer->sprite(), background->m_backgrounds[0].background);

    context.startParam->useCustomBackground = true;
    TopBar(1.0f);  // tight: the whole stage
    // The theme's picture above brought its own camera colour, red 0 for entry 0. The grey is set
    // again so the check can tell that a custom picture leaves it alone.
    camera->setBackgroundColor({0.5f, 0.5f, 0.5f, 1});
    background->SetupTheme(false);
    const Engine::Sprite* shown = background->m_renderer->sprite().get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name(), "customBackground");
    EXPECT_FLOAT_EQ(camera->backgroundColor().r, 0.5f);
    // A 0.4 x 0.2 picture over the 11 x 20 stage: the height rules.
    EXPECT_NEAR(background->transform().localScale().x, 100.0f, 1e-3f);
}

// The bear.

TEST(BearLayout, StandsOnTheBarAndRisesWithRoomToSpare) {
    // The spare room is turretTop - barTop - height. The cases fit a rise of half of it, never
    // below the bar and at most 0.5: 4.1 - 1 - 2.5 = 0.6 gives 0.3, and 2 would give 1 but stops
    // at 0.5.
    struct Case {
        float turretTop, barTop, height, expected;
    };
    // Less room than its height: on the bar's edge; 2 units to spare: half a unit up; 0.6 to spare: 0.3 up.
    for (const Case& c : {Case{3.0f, 1.0f, 2.5f, 1.0f}, Case{5.5f, 1.0f, 2.5f, 1.5f}, Case{4.1f, 1.0f, 2.5f, 1.3f},
                          Case{3.5f, 1.0f, 2.5f, 1.0f}})
        EXPECT_NEAR(BearCharacter::StandHeight(c.turretTop, c.barTop, c.height), c.expected, 1e-5f)
            << c.turretTop << " over " << c.barTop;
}

// Creates the bear on its rig and reads what it plays from animation track 0: the current entry
// and the one queued behind it. Tests compare names, since a mood is often a chain of a single
// animation followed by a loop.
class BearFixture : public MascotFixture {
protected:
    void SetUp() override {
        MascotFixture::SetUp();
        bear = BearCharacter::Create(root, {-3.0f, 2.0f, 0.0f}, 5);
        rig = bear->m_skeletalAnimation;
        bear->m_stage = stage;
        Engine::Runtime::Frame();  // Start binds the taps
    }
    // Gives an empty string when nothing plays, so a comparison fails plainly instead of reading a
    // null entry.
    std::string Current() const {
        auto entry = rig->state().GetCurrent(0);
        return entry ? entry->animationName() : std::string();
    }
    // An empty string means that nothing is queued, which the doubt tests use to show that a call
    // added no entry.
    std::string Next() const {
        auto entry = rig->state().GetCurrent(0);
        return entry && entry->next() ? entry->next()->animationName() : std::string();
    }
    // Needs an entry on track 0, so a test starts an animation before asking.
    bool CurrentLoops() const { return rig->state().GetCurrent(0)->loop(); }
    // Adding a half before the cast rounds to the nearest frame; 0.7 s becomes 42 frames even if
    // the division gives slightly less.
    static void Seconds(float seconds) { Engine::Runtime::RunFrames(static_cast<int>(seconds / kFrame + 0.5f)); }
    /// The level controller's call after a round that leaves `shots`.
    void RoundEnds(int shots, bool positiveEffect) {
        // The mood is set before the doubt because the doubt depends on it: with 5 shots the bear
        // is nervous and will not doubt, with 6 it is idle and may.
        bear->PlayAnimation(shots < 6 ? State::Nervours : State::Idle, false);
        if (positiveEffect)
            bear->CancelDoubt();
        else
            bear->PlayDoubtAnimation();
    }

    BearCharacter* bear = nullptr;
    Engine::SkeletonAnimation* rig = nullptr;
};

TEST_F(BearFixture, LayoutTakesTheDefaultOnceAndStandsOverTheBoosterBar) {
    auto* turret = Engine::GameObject::Create("Turret", root)->AddComponent<BubbleTurret>();
    // The turret's top is at -3 and the bar's at -7. With a height of 2 that leaves 4 - 2 = 2
    // spare, and the bear stands at -7 + 0.5 = -6.5.
    turret->m_transform = WorldRect("TurretRect", -6.0f, -3.0f);
    bear->m_turret = turret;
    bear->m_boosterBarRect = WorldRect("Bar", -9.0f, -7.0f);
    bear->m_characterHeight = 2.0f;
    bear->Layout();
    // The turret's top is 4 above the bar: 2 to spare over the bear's height, so half a unit up.
    EXPECT_EQ(bear->m_defaultPosition, (Vector3{-3.0f, 2.0f, 0.0f}));
    EXPECT_NEAR(bear->transform().position().y, -6.5f, 1e-4f);
    EXPECT_NEAR(bear->transform().position().x, -3.0f, 1e-4f);

    // A later layout keeps the first default position.
    turret->m_transform->transform().setPosition({0.0f, -6.5f, 0.0f});  // top at -5: 2 over the bar, none to spare
    bear->Layout();
    EXPECT_EQ(bear->m_defaultPosition, (Vector3{-3.0f, 2.0f, 0.0f}));
    // With no room to spare the bear's place is the bar's edge itself, at -7.
    EXPECT_NEAR(bear->m_inScenePosition.y, -7.0f, 1e-4f);

    // A disabled bear is left where it is, so the position set by hand must survive the layout.
    bear->m_isCharacterEnabled = false;
    bear->transform().setPosition({1, 1, 0});
    bear->Layout();
    EXPECT_EQ(bear->transform().position(), (Vector3{1, 1, 0}));
}

TEST_F(BearFixture, SameStateDoesNothingEvenInstantly) {
    bear->PlayAnimation(State::Idle, true);
    EXPECT_EQ(bear->m_curState, State::Idle);
    EXPECT_EQ(Current(), "idle");
    Seconds(0.5f);
    bear->OnHeadClick();
    EXPECT_EQ(Current(), "surprise");
    // The state is still Idle during a tap's animation, so asking for Idle again is a repeat. If
    // it were carried out, "surprise" would be cut off.
    bear->PlayAnimation(State::Idle, true);
    EXPECT_EQ(Current(), "surprise");
    EXPECT_EQ(Next(), "idle");
}

TEST_F(BearFixture, MoodsPlayTheirChains) {
    bear->PlayAnimation(State::Idle, true);
    bear->PlayAnimation(State::Nervours, false);
    EXPECT_EQ(Current(), "nervous");
    // The opening animation runs once and hands over to the queued loop; were it looping,
    // "nervous_loop" would not get its turn.
    EXPECT_FALSE(CurrentLoops());
    EXPECT_EQ(Next(), "nervous_loop");
    bear->PlayAnimation(State::Win, false);
    EXPECT_EQ(Current(), "win");
    EXPECT_TRUE(CurrentLoops());
    bear->PlayAnimation(State::Fail, false);
    EXPECT_EQ(Current(), "fail");
    EXPECT_EQ(Next(), "fail_loop");
    // Long enough for "fail" to end and the queued loop to take its place.
    Seconds(1.2f);
    EXPECT_EQ(Current(), "fail_loop");

    // Without a fail animation the loop plays at once.
    bear->m_failAnimation.clear();
    // The bear is already in Fail, and a repeated state does nothing, so it has to leave that
    // state before Fail can be played again.
    bear->PlayAnimation(State::Idle, false);
    bear->PlayAnimation(State::Fail, false);
    EXPECT_EQ(Current(), "fail_loop");
    EXPECT_TRUE(CurrentLoops());
}

TEST_F(BearFixture, ReplacedAnimationStopsLoopingAndHurries) {
    bear->PlayAnimation(State::Idle, true);
    // The old entry is kept here because GetCurrent() returns the new one after the change.
    auto idle = rig->state().GetCurrent(0);
    bear->PlayAnimation(State::Win, false);
    // No longer looping and at double speed, the replaced animation comes to its end soon instead
    // of running on beside the new one.
    EXPECT_FALSE(idle->loop());
    EXPECT_FLOAT_EQ(idle->timeScale(), 2.0f);
}

TEST_F(BearFixture, FiveShotsLeftTurnsNervousWithoutDoubt) {
    bear->PlayAnimation(State::Idle, true);
    Seconds(0.5f);
    // RoundEnds() does ask for doubt here, but after the mood has become nervous, and the request
    // is turned down.
    RoundEnds(5, false);
    EXPECT_EQ(bear->m_curState, State::Nervours);
    EXPECT_EQ(Current(), "nervous");
    EXPECT_FALSE(bear->IsPlayingDoubtAnimation());
}

TEST_F(BearFixture, SixShotsLeftStaysIdleAndDoubtsAfterAUselessShot) {
    bear->PlayAnimation(State::Idle, true);
    Seconds(0.5f);
    // Six is not below the limit of six, so the mood stays Idle and the doubt is allowed.
    RoundEnds(6, false);
    EXPECT_EQ(bear->m_curState, State::Idle);
    EXPECT_EQ(Current(), "doubt");
    EXPECT_EQ(Next(), "doubt_loop");
    Seconds(0.7f);
    EXPECT_EQ(Current(), "doubt_loop");
    // Doubting again while in doubt changes nothing.
    RoundEnds(6, false);
    EXPECT_EQ(Current(), "doubt_loop");
    // An empty queue shows that the second request did not append another doubt behind the loop.
    EXPECT_EQ(Next(), "");

    // A useful shot ends the doubt: the loop finishes, doubt_end, then idle.
    RoundEnds(6, true);
    // The doubt is not cut off: its loop flag is cleared so the running pass can finish, and the
    // closing animations wait behind it.
    EXPECT_FALSE(CurrentLoops());
    EXPECT_EQ(Next(), "doubt_end");
    // Kept so that the next cancel can be checked against this very entry; a new "doubt_end" would
    // have the same name.
    auto end = rig->state().GetCurrent(0)->next();
    ASSERT_NE(end->next(), nullptr);
    EXPECT_EQ(end->next()->animationName(), "idle");

    // Cancelling again while doubt_end is already followed by idle does nothing.
    RoundEnds(6, true);
    EXPECT_EQ(rig->state().GetCurrent(0)->next(), end);
    // Idle is still the last entry, so the second cancel did not lengthen the chain.
    EXPECT_EQ(end->next()->next(), nullptr);
    // Leaves time for the rest of the loop and for the whole of "doubt_end" before idle is
    // expected.
    Seconds(1.8f);
    EXPECT_EQ(Current(), "idle");
    // Cancelling without doubt does nothing either.
    bear->CancelDoubt();
    EXPECT_EQ(Current(), "idle");
    EXPECT_EQ(Next(), "");
}

TEST_F(BearFixture, TapsPlayWhileIdleAndNotWithinAFreshAnimation) {
    bear->PlayAnimation(State::Idle, true);
    // Goes through the button's click event, not the handler, so it also checks the binding made
    // when the bear started.
    bear->m_headButton->onClick.Invoke();
    EXPECT_EQ(Current(), "surprise");
    EXPECT_EQ(Next(), "idle");
    Seconds(0.1f);
    bear->m_stomachButton->onClick.Invoke();
    EXPECT_EQ(Current(), "surprise");  // within 0.2 s of the click animation: ignored
    // Now 0.25 s after the first tap, past the 0.2 s limit. Just 0.15 s have gone since the
    // ignored tap, so that one did not start the wait again.
    Seconds(0.15f);
    bear->m_stomachButton->onClick.Invoke();
    EXPECT_EQ(Current(), "laugh");
    Seconds(0.3f);
    bear->m_legButton->onClick.Invoke();
    EXPECT_EQ(Current(), "greeting");
    // Taps change the animation but not the mood, which is why one tap can follow another.
    EXPECT_EQ(bear->m_curState, State::Idle);

    bear->PlayAnimation(State::Nervours, false);
    // By now "nervous" has given way to its loop, so the limit for fresh animations is over and
    // the mood alone must turn the tap away.
    Seconds(1.0f);
    bear->m_headButton->onClick.Invoke();
    EXPECT_EQ(Current(), "nervous_loop");  // a tap while nervous is ignored
}

TEST_F(BearFixture, TapAreasFollowTheBearOnScreen) {
    // The tap areas are placed during a frame, so one has to run before their positions are read,
    // and another after the bear has moved.
    Engine::Runtime::Frame();
    auto* head = bear->m_headButton->GetComponent<Engine::RectTransform>();
    auto* leg = bear->m_legButton->GetComponent<Engine::RectTransform>();
    EXPECT_GT(head->anchoredPosition().y, leg->anchoredPosition().y);
    const float before = head->anchoredPosition().y;
    // Four units down from where the bear was created; the head's area has to follow it down the
    // screen.
    bear->transform().setPosition({-3.0f, -2.0f, 0.0f});
    Engine::Runtime::Frame();
    EXPECT_LT(head->anchoredPosition().y, before);
}

TEST_F(BearFixture, EntrySlidesUpFromBelowTheStageThenGreets) {
    bear->PlayAnimation(State::Idle, true);
    // Moves the rig below the stage and leaves the bear's own transform in place, so local y 0
    // remains the goal of the slide.
    bear->SetupForEntryAnimation();
    // The stage's bottom is at -10; the bear hides its own height below it.
    EXPECT_NEAR(rig->transform().position().y, -10.0f - bear->m_characterHeight, 1e-4f);
    EXPECT_NEAR(rig->transform().position().x, -3.0f, 1e-4f);
    bear->ShowEntryAnimation();
    Engine::Runtime::Frame();
    EXPECT_EQ(Current(), "idle");
    Seconds(0.3f);
    // Halfway through, the slide is still running and the rig still below its goal, so the bear
    // did not jump there.
    EXPECT_TRUE(Engine::Tweens::IsTweening(&rig->transform()));
    EXPECT_LT(rig->transform().localPosition().y, 0.0f);
    Seconds(0.3f);
    EXPECT_NEAR(rig->transform().localPosition().y, 0.0f, 1e-4f);
    // After about 0.6 s the slide is over. The greeting starts on arrival, not before, with idle
    // queued behind it so the bear does not stop on its last pose.
    EXPECT_EQ(Current(), "greeting");
    EXPECT_EQ(Next(), "idle");
}

}  // namespace
