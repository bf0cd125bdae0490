// The aim input: press, drag and release in the Up and the Down mode, the cancel zone, the angle clamp, the
// repeated events while the aim rests, the simulated press and the pointer as the mouse drives it. Without a
// camera the world is the screen: one unit is one pixel, and the shot starts at (270, 100).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Input.h"
#include "engine/kernel/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"
#include "play/PlayerAimInput.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector2;
using Mode = PlayerAimInput::DragMode;

constexpr Vector2 kStart{270.0f, 100.0f};

// Gives the point at an angle measured counterclockwise from the positive x axis, seen from the
// shot's start. At(60) lies 100 right and about 173.2 above it, near (370, 273.2), so the expected
// aim is simply the angle that was passed in.
Vector2 At(float degrees, float length = 200.0f) {
    const float r = degrees * 3.14159265f / 180.0f;
    return kStart + Vector2{std::cos(r), std::sin(r)} * length;
}

class PlayerAimInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RuntimeOptions options;
        Engine::Runtime::Init(options);
        Engine::GameObject* object = Engine::GameObject::Create("AimInput");
        Engine::Canvas* canvas = Engine::UIBuilder::CreateCanvas("AimCanvas", &object->transform(), "UI", 0);
        Engine::UIBuilder::CreateImage("AimArea", &canvas->transform(), Engine::RectPlacement::Fill(), {0, 0, 0, 0});
        aim = object->AddComponent<PlayerAimInput>();
        aim->SetStartPosition(kStart);
        // The handler gets a reference, so a copy is stored to keep the state of that moment. The
        // event is static and the lambda captures this fixture, which is why the id is kept:
        // without the removal in TearDown the next test's events would call into a destroyed
        // object.
        m_listener = InputData::s_onAimEvent.Add([this](InputData& input) { events.push_back(input); });
        Engine::Runtime::Frame();
    }
    void TearDown() override {
        InputData::s_onAimEvent.Remove(m_listener);
        Engine::Runtime::Shutdown();
    }

    static Engine::PointerEventData Pointer(Vector2 position, int pointerId = 0, int button = 0) {
        Engine::PointerEventData data;
        data.position = position;
        data.pointerId = pointerId;
        data.button = button;
        return data;
    }
    void Down(Vector2 p, int id = 0) {
        auto data = Pointer(p, id);
        aim->OnPointerDown(data);
    }
    void Drag(Vector2 p, int id = 0) {
        auto data = Pointer(p, id);
        aim->OnDrag(data);
    }
    // Sends the release and then the end of the drag, so that tests counting events also prove
    // that the second call raises nothing more.
    void Up(Vector2 p) {
        auto data = Pointer(p);
        aim->OnPointerUp(data);
        aim->OnEndDrag(data);
    }
    // Needs at least one recorded event, since back() on an empty vector is undefined. Tests that
    // can't be sure of one assert the count first.
    const InputData& Last() const { return events.back(); }
    static void ExpectDir(const InputData& input, float degrees) {
        EXPECT_NEAR(input.dir.x, std::cos(degrees * 3.14159265f / 180.0f), 1e-4f);
        EXPECT_NEAR(input.dir.y, std::sin(degrees * 3.14159265f / 180.0f), 1e-4f);
    }

    PlayerAimInput* aim = nullptr;
    std::vector<InputData> events;
    Engine::ListenerId m_listener = 0;
};

TEST_F(PlayerAimInputTest, APressAboveDragAndReleaseFiresTowardsThePointer) {
    aim->EnableInput();
    Down(At(60));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(Last().isDown);
    EXPECT_TRUE(Last().goodShoot);
    ExpectDir(Last(), 60);
    EXPECT_EQ(aim->pointerData().dragMode, Mode::Up);
    Drag(At(120));
    ExpectDir(Last(), 120);
    EXPECT_TRUE(Last().goodShoot);
    Up(At(120));
    ASSERT_EQ(events.size(), 3u);  // the end of the drag after the release adds nothing
    EXPECT_FALSE(Last().isDown);
    EXPECT_TRUE(Last().goodShoot);
    ExpectDir(Last(), 120);
    EXPECT_EQ(aim->pointerData().dragMode, Mode::None);
}

TEST_F(PlayerAimInputTest, HalfAUnitBelowTheStartThereIsNoAimUntilThePointerRises) {
    // With the clamp on, a missing direction would come out as an aim at the minimum angle, as the
    // zero aim test shows. It is off here so that the raw zero vector can be seen.
    aim->m_clampAngle = false;
    aim->EnableInput();
    Down(kStart + Vector2{0, -0.5f});
    EXPECT_EQ(Last().dir.x, 0.0f);
    EXPECT_EQ(Last().dir.y, 0.0f);
    // No direction is no shot, whatever the clamp says.
    EXPECT_FALSE(Last().goodShoot);
    EXPECT_EQ(aim->pointerData().dragMode, Mode::None);
    // The mode was left open by the press, so the first drag to a point above the start can still
    // choose Up. That differs from a press far below, which settles the mode at once.
    Drag(At(90));
    EXPECT_EQ(aim->pointerData().dragMode, Mode::Up);
    EXPECT_TRUE(Last().goodShoot);
}

TEST_F(PlayerAimInputTest, APressWellBelowTheStartIsTheCancelZoneUntilTheRelease) {
    aim->EnableInput();
    // The press lies 40 right of the start and 200 below it, so the aim points the opposite way,
    // left and up. The direction is valid although the shot is refused, which is why both are
    // checked.
    Down(kStart + Vector2{40, -200});
    EXPECT_EQ(aim->pointerData().dragMode, Mode::Down);
    EXPECT_FALSE(Last().goodShoot);
    // The slingshot aims away from the pull.
    EXPECT_LT(Last().dir.x, 0.0f);
    EXPECT_GT(Last().dir.y, 0.0f);
    // Moving above the start does not leave the Down mode. The mode lasts until the release, so a
    // gesture begun in the cancel zone can't turn into a shot halfway.
    Drag(At(80));
    EXPECT_FALSE(Last().goodShoot);
    Up(At(80));
    EXPECT_FALSE(Last().isDown);
    EXPECT_FALSE(Last().goodShoot);
}

TEST_F(PlayerAimInputTest, DippingBelowTheStartInUpModeGivesAHorizontalAimThatIsNoShot) {
    aim->m_clampAngle = false;
    aim->EnableInput();
    Down(At(45));
    // The pointer is now 30 below the start but 100 to its right. In Up mode the downward part is
    // dropped and the aim lies flat at 0 degrees, which is refused as a shot; rising again to 45
    // degrees makes the same gesture good.
    Drag(kStart + Vector2{100, -30});
    ExpectDir(Last(), 0);
    EXPECT_FALSE(Last().goodShoot);
    Drag(At(45));
    EXPECT_TRUE(Last().goodShoot);
}

// A clamped aim still has a usable direction to show, so the expected angle and the permission to
// shoot are separate values.
struct ClampCase {
    float aimDegrees;
    float expectedDegrees;
    bool goodShoot;
};

class AimClampTest : public PlayerAimInputTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(AimClampTest, TheClampKeepsTheAimOffTheHorizontalAndAClampedAimIsNoShot) {
    EXPECT_TRUE(aim->m_clampAngle);  // on unless the scene turns it off
    EXPECT_EQ(aim->m_minAngle, 10.0f);
    aim->EnableInput();
    Down(At(GetParam().aimDegrees));
    ExpectDir(Last(), GetParam().expectedDegrees);
    EXPECT_EQ(Last().goodShoot, GetParam().goodShoot);
}

// With a minimum of 10 degrees the allowed range is 10 to 170, mirrored about the vertical: 5
// becomes 10 and 175 becomes 170, both without a shot. 10.5 lies just inside, so it passes
// unchanged and fires.
INSTANTIATE_TEST_SUITE_P(Angles, AimClampTest,
                         ::testing::Values(ClampCase{5, 10, false}, ClampCase{175, 170, false}, ClampCase{0, 10, false},
                                           ClampCase{179.5f, 170, false}, ClampCase{10.5f, 10.5f, true},
                                           ClampCase{90, 90, true}));

TEST_F(PlayerAimInputTest, AZeroAimIsClampedAndNeverFires) {
    aim->EnableInput();
    // A press exactly on the start has no length to normalise. The clamp turns it into the
    // right-hand limit of 10 degrees, and the release must not fire along that substitute
    // direction.
    Down(kStart);
    ExpectDir(Last(), 10);
    EXPECT_FALSE(Last().goodShoot);
    Up(kStart);
    EXPECT_FALSE(Last().goodShoot);
}

TEST_F(PlayerAimInputTest, DisablingDuringAnAimEndsItWithoutAShot) {
    aim->EnableInput();
    Down(At(70));
    // Disabling raises one closing event of its own, so listeners aren't left with an aim that
    // never ends. The pointer is still remembered as held, which lets the next EnableInput raise
    // an aim without a new press.
    aim->DisableInput();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(Last().isDown);
    EXPECT_FALSE(Last().goodShoot);
    // Enabling again while the button is still held aims at once.
    aim->EnableInput();
    EXPECT_TRUE(Last().isDown);
    EXPECT_TRUE(Last().goodShoot);
}

TEST_F(PlayerAimInputTest, ASecondPressAndADragOfAnotherPointerAreIgnored) {
    aim->EnableInput();
    Down(At(60));
    Down(At(120), 1);
    Drag(At(150), 1);
    ASSERT_EQ(events.size(), 1u);
    ExpectDir(Last(), 60);
    auto right = Pointer(At(30), 0, 1);
    // Pointer 0 is released first, so that the press that follows is ignored for its button and
    // not because a pointer is already down.
    Up(At(60));
    aim->OnPointerDown(right);
    EXPECT_FALSE(aim->pointerData().pointerDown);
}

TEST_F(PlayerAimInputTest, DisabledInputRaisesNothingButASimulatedPressStillAims) {
    Down(At(60));
    // Disabled input still tracks the pointer and only holds back the events. That tracking is
    // what allows an aim to begin at once when input is enabled under a held button.
    EXPECT_TRUE(aim->pointerData().pointerDown);
    EXPECT_TRUE(events.empty());
    Up(At(60));
    aim->InjectInput(At(100));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(Last().isDown);
    ExpectDir(Last(), 100);
    aim->EndInjectInput();
    EXPECT_FALSE(Last().isDown);
    EXPECT_FALSE(Last().goodShoot);
}

TEST_F(PlayerAimInputTest, ASimulatedPressLiftedAsAFingerFiresOnlyWithInputEnabled) {
    aim->InjectInput(At(80));
    aim->ReleaseInjectInput();
    ASSERT_EQ(events.size(), 2u);  // disabled: the lift ends the aim without a shot
    EXPECT_FALSE(Last().isDown);
    EXPECT_FALSE(Last().goodShoot);
    aim->EnableInput();
    EXPECT_EQ(events.size(), 2u);  // and nothing fires once input comes on
    events.clear();
    aim->InjectInput(At(80));
    aim->InjectInput(At(130));
    aim->ReleaseInjectInput();
    // Three events: the first injection is the press, the second moves the same simulated finger,
    // and the lift fires along the last position, 130 degrees.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_FALSE(Last().isDown);
    EXPECT_TRUE(Last().goodShoot);
    ExpectDir(Last(), 130);
    EXPECT_EQ(aim->pointerData().dragMode, Mode::None);
    // A second lift without a press changes nothing.
    aim->ReleaseInjectInput();
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(PlayerAimInputTest, ARestingAimRepeatsOnEveryThirdFrame) {
    aim->EnableInput();
    Down(At(60));
    std::vector<int> frames;
    const size_t before = events.size();
    for (int i = 0; i < 9; ++i) {
        Engine::Runtime::Frame();
        // Compares the total with the events already accounted for, so a frame is noted when it
        // brought a new event. Nine consecutive frames hold three whose number leaves 2 when
        // divided by 3, whatever frame the test starts on.
        if (events.size() > before + frames.size()) frames.push_back(Engine::Time::frameCount());
    }
    ASSERT_EQ(frames.size(), 3u);
    for (const int frame : frames) EXPECT_EQ(frame % 3, 2);
    Up(At(60));
    const size_t after = events.size();
    // Six frames would hold two repeats if the aim were still alive, so an unchanged count proves
    // that the release stopped them.
    Engine::Runtime::RunFrames(6);
    EXPECT_EQ(events.size(), after);
}

TEST_F(PlayerAimInputTest, LosingTheFocusCancelsTheAim) {
    aim->EnableInput();
    Down(At(60));
    aim->OnApplicationFocusLost();
    EXPECT_FALSE(Last().isDown);
    EXPECT_FALSE(Last().goodShoot);
    EXPECT_EQ(aim->pointerData().dragMode, Mode::None);
}

TEST_F(PlayerAimInputTest, TheMouseDrivesTheAimThroughTheEventSystemFromTheFirstPixel) {
    aim->EnableInput();
    // Injected input is only delivered during a frame, so a Frame call has to follow each
    // injection before its event can be read.
    Engine::Input::InjectPointerDown(At(60));
    Engine::Runtime::Frame();
    ASSERT_FALSE(events.empty());
    ExpectDir(Last(), 60);
    // A move of a few pixels is a drag at once: the press switched the drag threshold off.
    Engine::Input::InjectPointerMove(At(60) + Vector2{-3, 0});
    Engine::Runtime::Frame();
    // Three pixels to the left take the x offset from 100 to 97, and dir.x from 0.5 to about
    // 0.489. A drag threshold would have swallowed the move and left the value at 0.5.
    EXPECT_LT(Last().dir.x, std::cos(60 * 3.14159265f / 180.0f));
    Engine::Input::InjectPointerMove(At(130));
    Engine::Runtime::Frame();
    ExpectDir(Last(), 130);
    Engine::Input::InjectPointerUp(At(130));
    Engine::Runtime::Frame();
    EXPECT_FALSE(Last().isDown);
    EXPECT_TRUE(Last().goodShoot);
    ExpectDir(Last(), 130);
}

}  // namespace
