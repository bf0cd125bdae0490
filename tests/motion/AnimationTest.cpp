/*
 * Drives clips through real frames and checks the poses they write, the events they raise and the
 * moments they stop. The fixture tests put a player on an object, start a clip and step the game
 * with Frames, where one frame moves a clip by 0.1 s, so each expected number is a frame count
 * times 0.1. Events land in one list as name@frame, which checks their order and timing together.
 * The binding tests compare a ClipBinding, which keeps the targets it found, with fresh look-ups
 * after the tree or the clip has changed. The last tests cover the stop count and its journal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "MotionFixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"

using namespace Engine;

namespace {

// The events are added out of time order on purpose, at 0.3, 0 and 0.5 s, so a test that expects
// them in time order also checks that the order of adding does not matter. The scale runs from 0
// to 1 in 0.5 s, so each 0.1 s frame adds 0.2. The empty path means the object that carries the
// player.
std::shared_ptr<AnimationClip> PopClip(WrapMode wrap = WrapMode::Once) {
    auto clip = std::make_shared<AnimationClip>("Pop", 0.5f, wrap);
    clip->SetCurve("", "localScale.x", AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f));
    clip->AddEvent(0.3f, "OnPop");
    clip->AddEvent(0.0f, "OnStart");
    clip->AddEvent(0.5f, "OnEnd");
    return clip;
}

class AnimationTest : public MotionTest {
protected:
    // The clip is added but not made the default, so Play without a name does nothing on this
    // player. The listener captures the fixture and belongs to this one player: a copy of the
    // object does not report into the list.
    Animation* MakePlayer(std::shared_ptr<AnimationClip> clip) {
        GameObject* go = MakeObject("Animated");
        auto* player = go->AddComponent<Animation>();
        player->AddClip(std::move(clip));
        player->onEvent.Add([this](const AnimationEvent& e) {
            events.push_back(e.functionName + "@" + std::to_string(Time::frameCount()));
        });
        return player;
    }
    std::vector<std::string> events;
};

// Playing starts in frame 1, so the first step is frame 2. The time is then 0.2 s after frame 3,
// which gives a scale of 0.2 / 0.5 = 0.4, and 0.5 s in frame 6, where the clip ends. The event at
// time 0 is raised by the first step, not by Play. Ending rewinds the state's time to 0 but leaves
// the last pose on the object.
TEST_F(AnimationTest, PlaysOnceWithEventsOnTimeAndStopsAtTheEnd) {
    Animation* player = MakePlayer(PopClip());
    Frames(1);
    player->Play("Pop");
    EXPECT_TRUE(player->IsPlaying("Pop"));
    Frames(2);  // frames 2 and 3
    EXPECT_NEAR(player->transform().localScale().x, 0.4f, 1e-4f);
    Frames(3);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->transform().localScale().x, 1.0f);  // its last pose
    EXPECT_EQ(player->GetState("Pop")->time, 0.0f);
    const std::vector<std::string> expected = {"OnStart@2", "OnPop@4", "OnEnd@6"};
    EXPECT_EQ(events, expected);
}

// Played before frame 1, the clip ends in frame 5. The wait must see that in the same frame; a
// result of 6 would mean that routines look at the player before it has moved.
TEST_F(AnimationTest, RoutineWaitingWhileAClipPlaysEndsOnTime) {
    Animation* player = MakePlayer(PopClip());
    int resumedAt = -1;
    struct Waiter : Component {};
    auto* owner = player->gameObject()->AddComponent<Waiter>();
    player->Play("Pop");
    // The lambda takes its pointers as parameters because a coroutine copies those into its own
    // frame. Captures would live in the temporary lambda, which is gone by the time the routine
    // resumes. The local resumedAt must outlive the routine, and does, since the frames run inside
    // this test.
    owner->StartRoutine([](Animation* p, int* out) -> Routine {
        co_await WaitWhile([p] { return p->IsPlaying(); });
        *out = Time::frameCount();
    }(player, &resumedAt));
    Frames(10);
    EXPECT_EQ(resumedAt, 5);
}

// With a length of 0.4 s the clip wraps in frames 4 and 8, and the event at time 0 is raised again
// there. The event at 0.2 s comes in frames 2, 6 and 10. The first event at time 0 comes with the
// first step, in frame 1.
TEST_F(AnimationTest, LoopingClipRaisesItsEventsEveryLoop) {
    auto clip = std::make_shared<AnimationClip>("Pulse", 0.4f, WrapMode::Loop);
    clip->AddEvent(0.2f, "Beat");
    clip->AddEvent(0.0f, "Loop");
    Animation* player = MakePlayer(clip);
    player->Play("Pulse");
    Frames(10);
    const std::vector<std::string> expected = {"Loop@1", "Beat@2", "Loop@4", "Beat@6", "Loop@8", "Beat@10"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(player->IsPlaying("Pulse"));
}

TEST_F(AnimationTest, PingPongRaisesTurningEventsOnce) {
    auto clip = std::make_shared<AnimationClip>("Swing", 0.4f, WrapMode::PingPong);
    clip->SetCurve("", "localPosition.x", AnimationCurve::Linear(0.0f, 0.0f, 0.4f, 4.0f));
    clip->AddEvent(0.4f, "Far");
    clip->AddEvent(0.0f, "Near");
    Animation* player = MakePlayer(clip);
    player->Play("Swing");
    Frames(6);
    EXPECT_NEAR(player->transform().localPosition().x, 2.0f, 1e-4f);  // on the way back
    Frames(6);
    const std::vector<std::string> expected = {"Near@1", "Far@4", "Near@8", "Far@12"};
    EXPECT_EQ(events, expected);
}

// Eight frames are 0.8 s, well past the 0.5 s end. Unlike a clip that plays once, this one still
// counts as playing, and the further frames must not raise the end event again: three events in
// all.
TEST_F(AnimationTest, ClampForeverHoldsTheEndWhilePlaying) {
    Animation* player = MakePlayer(PopClip(WrapMode::ClampForever));
    player->Play("Pop");
    Frames(8);
    EXPECT_TRUE(player->IsPlaying("Pop"));
    EXPECT_EQ(player->transform().localScale().x, 1.0f);
    EXPECT_EQ(events.size(), 3u);
}

// The second Play of the same clip comes after two frames. One more frame then gives 0.3 s; a
// restart would give 0.1 s. Playing another clip does stop the first, and Stop without a name
// stops whatever plays.
TEST_F(AnimationTest, PlayingAnotherClipStopsTheFirstAndReplayingDoesNotRestart) {
    Animation* player = MakePlayer(PopClip());
    auto other = std::make_shared<AnimationClip>("Hide", 1.0f);
    player->AddClip(other);
    player->Play("Pop");
    Frames(2);
    player->Play("Pop");
    Frames(1);
    EXPECT_NEAR(player->GetState("Pop")->time, 0.3f, 1e-5f);
    player->Play("Hide");
    EXPECT_FALSE(player->IsPlaying("Pop"));
    EXPECT_TRUE(player->IsPlaying("Hide"));
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(AnimationTest, UnknownClipIsLoggedAndNothingPlays) {
    // The capture is created before the call that logs, as it can only hold what is logged while
    // it exists.
    LogCapture capture;
    Animation* player = MakePlayer(PopClip());
    player->Play("Nope");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "The animation state Nope could not be played because it couldn't be found!"));
    EXPECT_FALSE(player->IsPlaying());
    player->Play();  // no default clip: nothing
    EXPECT_FALSE(player->IsPlaying());
}

// A time scale of 0 makes the normal step move nothing, yet the clip still counts as playing.
// Moving it by hand uses the unscaled time, which runs on during the pause.
TEST_F(AnimationTest, PausedGameHoldsClipsUntilTheirTimeIsMovedByHand) {
    Animation* player = MakePlayer(PopClip());
    player->Play("Pop");
    Time::setTimeScale(0.0f);
    Frames(3);
    EXPECT_EQ(player->GetState("Pop")->time, 0.0f);
    // What a panel's helper does while the game is paused: move the playing clip by the unscaled time.
    for (int i = 0; i < 3; ++i) {
        // The frame comes first so that the unscaled delta is that of a fresh frame.
        // AdvanceClipTime moves the time and Sample writes the pose, in that order, or the pose
        // would lag one step behind. Three steps reach 0.3 s, hence a scale of 0.6, and pass the
        // events at 0 and 0.3 s but not the one at 0.5 s.
        Frames(1);
        player->AdvanceClipTime("Pop", Time::unscaledDeltaTime());
        player->Sample();
    }
    EXPECT_NEAR(player->transform().localScale().x, 0.6f, 1e-4f);
    EXPECT_EQ(events.size(), 2u);
}

// Setting the default clip also adds it under its name, which is why the name is changed before
// setClip. SampleClipEnd writes the final pose without starting the clip, so the object can be put
// in its finished state at once. Play without a name then starts the default.
TEST_F(AnimationTest, SampleClipEndAndDefaultClip) {
    GameObject* go = MakeObject("Panel");
    auto* player = go->AddComponent<Animation>();
    auto show = PopClip();
    show->name = "Show";
    player->setClip(show);
    EXPECT_TRUE(player->HasClip("Show"));
    player->SampleClipEnd("Show");
    EXPECT_EQ(go->transform().localScale().x, 1.0f);
    EXPECT_FALSE(player->IsPlaying());
    player->Play();
    EXPECT_TRUE(player->IsPlaying("Show"));
}

// The component is found through its interface, and the call must give the same object as a direct
// cast. Used only through that interface, moving by 0.25 s of 0.5 s gives half the scale, with no
// frame run in between.
TEST_F(AnimationTest, PanelsFindItAsTheirClipPlayer) {
    Animation* player = MakePlayer(PopClip());
    IClipPlayer* clips = player->gameObject()->GetComponent<IClipPlayer>();
    ASSERT_EQ(clips, static_cast<IClipPlayer*>(player));
    clips->Play("Pop");
    EXPECT_TRUE(clips->IsPlaying("Pop"));
    clips->AdvanceClipTime("Pop", 0.25f);
    clips->Sample();
    EXPECT_NEAR(player->transform().localScale().x, 0.5f, 1e-5f);
}

// The object is switched off before the component is added, so that clip and flag are both set by
// the time it is first enabled. Enabling starts the default clip at once, without waiting for a
// frame.
TEST_F(AnimationTest, PlaysAutomaticallyWhenEnabled) {
    GameObject* go = MakeObject("Dot");
    go->SetActive(false);
    auto* player = go->AddComponent<Animation>();
    player->setClip(PopClip(WrapMode::Loop));
    player->playAutomatically = true;
    EXPECT_FALSE(player->IsPlaying());
    go->SetActive(true);
    EXPECT_TRUE(player->IsPlaying("Pop"));
}

// Switching the object off neither stops the clip nor moves it: ten frames, twice the clip's
// length, leave the time at 0 while IsPlaying stays true. Code that waits for the clip to finish
// would go on waiting while the object is inactive.
TEST_F(AnimationTest, InactiveObjectHoldsItsClip) {
    Animation* player = MakePlayer(PopClip());
    player->Play("Pop");
    player->gameObject()->SetActive(false);
    Frames(10);
    EXPECT_TRUE(player->IsPlaying("Pop"));
    EXPECT_EQ(player->GetState("Pop")->time, 0.0f);
}

// Copying takes the clips along but not the listeners, so the copy plays through its whole clip
// without adding to the event list. The states are separate too: playing the copy leaves the
// original stopped.
TEST_F(AnimationTest, CopiesOfATemplateCarryTheClips) {
    Animation* original = MakePlayer(PopClip());
    GameObject* copy = GameObject::Instantiate(*original->gameObject());
    auto* player = copy->GetComponent<Animation>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->HasClip("Pop"));
    player->Play("Pop");
    Frames(6);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(copy->transform().localScale().x, 1.0f);
    EXPECT_TRUE(events.empty());  // the original's listeners stay with the original
    EXPECT_FALSE(original->IsPlaying());
}

// Play without a name has to reach the state now held under the default's name. A state remembered
// from when the default was set would go wrong in each step here: it would belong to the template,
// to the replaced clip or to one already removed.
TEST_F(AnimationTest, TheDefaultClipPlaysTheStateHeldNowThroughCopiesReplacementsAndRemoval) {
    LogCapture capture;
    GameObject* go = MakeObject("Number");
    auto* player = go->AddComponent<Animation>();
    auto rise = std::make_shared<AnimationClip>("Rise", 0.5f);
    player->setClip(rise);
    // A copy plays its own state, not its template's.
    auto* copy = GameObject::Instantiate(*go)->GetComponent<Animation>();
    copy->Play();
    EXPECT_TRUE(copy->IsPlaying("Rise"));
    EXPECT_FALSE(player->IsPlaying());
    // A clip added under the default's name replaces its state: the default plays the new one.
    player->AddClip(std::make_shared<AnimationClip>("Rise", 2.0f));
    player->Play();
    EXPECT_TRUE(player->IsPlaying("Rise"));
    EXPECT_EQ(player->GetState("Rise")->length(), 2.0f);
    Frames(10);  // a second: well past the first clip's half second, within the new one's two
    EXPECT_TRUE(player->IsPlaying());
    // With a second clip the default still stops the other, and the other stops it.
    player->AddClip(std::make_shared<AnimationClip>("Fade", 1.0f));
    player->Play("Fade");
    EXPECT_FALSE(player->IsPlaying("Rise"));
    player->Play();
    EXPECT_TRUE(player->IsPlaying("Rise"));
    EXPECT_FALSE(player->IsPlaying("Fade"));
    // Removed, the default no longer plays, and says so.
    player->Stop();
    player->RemoveClip("Fade");
    player->RemoveClip("Rise");
    player->Play();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "The animation state Rise could not be played because it couldn't be found!"));
}

// The clip is sampled directly, with no player and no frames. Paths lead down from the given root
// by child names, and the curve for the missing path is passed over without disturbing the others.
TEST(AnimationClip, SamplesChildPathsActiveFlagsAndRegisteredProperties) {
    Log::SetEcho(false);
    Runtime::Init();
    GameObject* root = GameObject::Create("Root");
    GameObject* body = GameObject::Create("Body", &root->transform());
    GameObject* head = GameObject::Create("Head", &body->transform());
    float tint = -1.0f;
    // This form of property gets the object and the value, and returns whether it could set it.
    // Here it accepts only the object named Head, so the captured value also shows that the path
    // led to the right object.
    AnimationClip::RegisterProperty("test.tint", [&](GameObject& object, float v) {
        if (object.name() != "Head") return false;
        tint = v;
        return true;
    });
    AnimationClip clip("Nod", 1.0f);
    clip.SetCurve("Body/Head", "localEulerAngles.z", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 90.0f));
    clip.SetCurve("Body", "localPosition.y", AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 3.0f));
    // Infinite tangents between two keys make a step: the flag reads 1 until 0.5 s and 0 from
    // there on, with no values in between. The sample at 0.25 s therefore leaves the head active
    // and the one at 0.75 s switches it off.
    const float step = std::numeric_limits<float>::infinity();
    clip.SetCurve("Body/Head", "active", AnimationCurve({Keyframe(0.0f, 1.0f, 0.0f, step), Keyframe(0.5f, 0.0f, step, 0.0f)}));
    clip.SetCurve("Body/Head", "test.tint", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    clip.SetCurve("Missing/Part", "localPosition.x", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    // At a quarter of the clip the angle is 90 * 0.25 = 22.5, the height 1 + 2 * 0.25 = 1.5 and
    // the registered value 0.25.
    clip.SampleAnimation(*root, 0.25f);
    EXPECT_NEAR(head->transform().localRotationZ(), 22.5f, 1e-4f);
    EXPECT_NEAR(body->transform().localPosition().y, 1.5f, 1e-4f);
    EXPECT_TRUE(head->activeSelf());
    EXPECT_NEAR(tint, 0.25f, 1e-5f);
    clip.SampleAnimation(*root, 0.75f);
    EXPECT_FALSE(head->activeSelf());
    Runtime::Shutdown();
}

// Bad entries are dropped one at a time and logged with the clip's name, while the rest of the
// clip is still read. No length is given, so it comes from the last key, 0.75 s. Events end up
// sorted by time: the one at 0.25 s comes first although it is written last. A missing time drops
// an event, but a name of the wrong type only leaves the name empty. A file that cannot be opened
// gives null.
TEST(AnimationClip, ReadFromJson) {
    LogCapture capture;
    Log::SetEcho(false);
    auto clip = AnimationClip::FromJson(nlohmann::json::parse(R"({
        "name": "EffectStart", "wrapMode": "Loop",
        "curves": [{"path": "", "property": "localScale.y", "keys": [[0, 0], [0.75, 2]]}, {"keys": []}],
        "events": [{"time": 0.5, "functionName": "OnPopCardEvent", "intParameter": 2}, {"functionName": "NoTime"},
                   {"time": 0.25, "functionName": 7}]})"));
    EXPECT_EQ(clip->name, "EffectStart");
    EXPECT_EQ(clip->wrapMode, WrapMode::Loop);
    EXPECT_FLOAT_EQ(clip->length, 0.75f);  // the last key
    ASSERT_EQ(clip->curves.size(), 1u);
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0].functionName, "");  // a mistyped name reads empty
    EXPECT_EQ(clip->events[1].functionName, "OnPopCardEvent");
    EXPECT_EQ(clip->events[1].intParameter, 2);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "AnimationClip 'EffectStart': skipped a curve without a property"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "AnimationClip 'EffectStart': skipped an event without a time"));
    EXPECT_EQ(AnimationClip::Load("/nonexistent/clip.json"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "AnimationClip: cannot open /nonexistent/clip.json"));
}

}  // namespace

namespace {
/// A root with a target "Body" and a spare child, and an object named "Body" outside the root.
struct BoundTree {
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    GameObject* spare = nullptr;
    GameObject* outside = nullptr;
};

/// The objects the clip should set after a change: the one "Body" stands for, and the one "Body/Hand" does.
struct Expected {
    GameObject* body = nullptr;
    GameObject* hand = nullptr;
};
}  // namespace

// Each case samples once so that the binding has its targets, changes the tree, then samples again
// at another time. A binding that trusted its old targets would write 0.75 to the wrong object or
// miss the new one. The two times differ so that an object set by the second sample can be told
// from one that still holds the first pose.
TEST(ClipBinding, FindsTheRightTargetsAfterTheHierarchyChanges) {
    struct Case {
        const char* name;
        std::function<Expected(BoundTree&)> change;
    };
    const std::vector<Case> cases = {
        {"nothing changes", [](BoundTree& t) { return Expected{t.body, nullptr}; }},
        {"the target is renamed",
         [](BoundTree& t) {
             t.body->setName("Gone");
             return Expected{};
         }},
        {"another child takes the name",
         [](BoundTree& t) {
             t.body->setName("Gone");
             t.spare->setName("Body");
             return Expected{t.spare, nullptr};
         }},
        {"the target moves away",
         [](BoundTree& t) {
             t.body->transform().SetParent(nullptr);
             return Expected{};
         }},
        {"an object from elsewhere moves in",
         [](BoundTree& t) {
             t.body->setName("Gone");
             t.outside->transform().SetParent(&t.root->transform());
             return Expected{t.outside, nullptr};
         }},
        {"a new child of the name is put first",
         [](BoundTree& t) {
             GameObject* first = GameObject::Create("Body", &t.root->transform());
             first->transform().SetAsFirstSibling();
             return Expected{first, nullptr};
         }},
        {"a child is added under the target",
         [](BoundTree& t) { return Expected{t.body, GameObject::Create("Hand", &t.body->transform())}; }},
        {"the target is destroyed",
         [](BoundTree& t) {
             DestroyImmediate(t.body);
             t.body = nullptr;
             return Expected{};
         }},
    };
    // One clip serves all the cases, while the runtime, the tree and the binding are made anew for
    // each. What a case did to the tree therefore cannot reach the next one.
    Log::SetEcho(false);
    AnimationClip clip("Reach", 1.0f);
    clip.SetCurve("Body", "localPosition.x", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    clip.SetCurve("Body/Hand", "localPosition.y", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Init();
        BoundTree t;
        t.root = GameObject::Create("Root");
        t.body = GameObject::Create("Body", &t.root->transform());
        t.spare = GameObject::Create("Spare", &t.root->transform());
        // This object has the target's name but stands outside the root. It must stay at 0 unless
        // a case moves it in, which shows that names are looked up below the root and not in the
        // whole scene.
        t.outside = GameObject::Create("Body");
        ClipBinding binding;
        binding.Sample(clip, *t.root, 0.25f);
        ASSERT_NEAR(t.body->transform().localPosition().x, 0.25f, 1e-5f);
        const Expected expected = c.change(t);
        binding.Sample(clip, *t.root, 0.75f);
        // The bound targets take the new pose; everything else keeps what it had.
        for (GameObject* object : {t.body, t.spare, t.outside}) {
            if (object == nullptr) continue;
            SCOPED_TRACE(object->name());
            // Only the first target took the 0.25 pose; the spare and the outside object were
            // never set and still read 0. A target that was renamed or moved away keeps its 0.25.
            const float before = object == t.body ? 0.25f : 0.0f;
            EXPECT_NEAR(object->transform().localPosition().x, object == expected.body ? 0.75f : before, 1e-5f);
        }
        // Checked apart from the loop above because a case may create its target during the
        // change, such as the child put first, and that object is not in the tree's fields. The
        // hand's curve ends at 2, so at 0.75 it reads 1.5.
        if (expected.body != nullptr) {
            EXPECT_NEAR(expected.body->transform().localPosition().x, 0.75f, 1e-5f);
        }
        if (expected.hand != nullptr) {
            EXPECT_NEAR(expected.hand->transform().localPosition().y, 1.5f, 1e-5f);
        }
        Runtime::Shutdown();
    }
}

// This form of property has two parts: one finds the component on an object, the other sets the
// value on it. That lets a binding keep the component found, so it has to notice when the
// component appears later, or is destroyed and another takes its place.
TEST(ClipBinding, AComponentPropertyFollowsItsComponentComingAndGoing) {
    struct Tint : Component {
        float value = -1.0f;
    };
    AnimationClip::RegisterProperty(
        "test.boundTint", [](GameObject& object) -> Component* { return object.GetComponent<Tint>(); },
        [](Component& component, float v) { static_cast<Tint&>(component).value = v; });
    Log::SetEcho(false);
    Runtime::Init();
    GameObject* root = GameObject::Create("Root");
    GameObject* body = GameObject::Create("Body", &root->transform());
    AnimationClip clip("Glow", 1.0f);
    clip.SetCurve("Body", "test.boundTint", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    ClipBinding binding;
    binding.Sample(clip, *root, 0.25f);  // nothing to set yet
    auto* tint = body->AddComponent<Tint>();
    binding.Sample(clip, *root, 0.5f);
    EXPECT_NEAR(tint->value, 0.5f, 1e-5f);
    // A second one, found first once the first is gone.
    auto* second = body->AddComponent<Tint>();
    Destroy(tint);
    // The frame lets the destruction take effect before the next sample, so that the finder now
    // returns the second component. A binding still holding the first would write to a destroyed
    // object and leave the second at -1.
    Runtime::Frame();
    binding.Sample(clip, *root, 0.75f);
    EXPECT_NEAR(second->value, 0.75f, 1e-5f);
    Runtime::Shutdown();
}

// The original plays first so that its player has already found its own child when it is copied.
// If the copy took those targets over, it would move the original's child: that one must still
// have exactly the height held at the stop, and the copy's child must reach 1.
TEST_F(AnimationTest, ACopyOfAPlayedTemplateAnimatesItsOwnChild) {
    auto clip = std::make_shared<AnimationClip>("Lift", 0.5f);
    clip->SetCurve("Body", "localPosition.y", AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f));
    GameObject* original = MakeObject("Number");
    GameObject* body = GameObject::Create("Body", &original->transform());
    auto* player = original->AddComponent<Animation>();
    player->AddClip(clip);
    player->Play("Lift");
    Frames(2);
    const float held = body->transform().localPosition().y;
    ASSERT_GT(held, 0.0f);
    player->Stop();

    Animation* copy = GameObject::Instantiate(*player);
    copy->Play("Lift");
    Frames(10);
    EXPECT_NEAR(copy->transform().Find("Body")->localPosition().y, 1.0f, 1e-4f);
    EXPECT_EQ(body->transform().localPosition().y, held);
}

// Results are compared for exact equality, not closeness: keeping targets, positions within curves
// or shared values may save work but must not change a single bit of the pose.
TEST(ClipBinding, SamplesAsTheClipDoesAcrossSharedCurvesJumpsAndCurvesChangedInPlace) {
    Log::SetEcho(false);
    Runtime::Init();
    // Two twin trees: one sampled through a binding that keeps what it found, one through the clip's own
    // look-up at every sample.
    auto makeTree = [] {
        GameObject* root = GameObject::Create("Root");
        GameObject::Create("Body", &root->transform());
        GameObject::Create("Head", &root->transform());
        return root;
    };
    GameObject* bound = makeTree();
    GameObject* looked = makeTree();
    AnimationClip clip("Bounce", 1.0f);
    // The x and y scale get copies of this one curve, and copies count as the same curve, so one
    // reading can serve both. The later steps break that sameness, first by replacing the y curve
    // and then by editing the x curve.
    const AnimationCurve squash({{0.0f, 0.4f}, {0.2f, 1.3f}, {0.3f, 1.0f}, {1.0f, 1.0f}});
    clip.SetCurve("Body", "localScale.x", squash);
    clip.SetCurve("Body", "localScale.y", squash);
    clip.SetCurve("Body", "localPosition.x", AnimationCurve::Linear(0.0f, -1.0f, 1.0f, 1.0f));
    clip.SetCurve("Head", "localPosition.y", AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 2.0f));
    clip.SetCurve("Body", "localPosition.y", AnimationCurve::EaseInOut(0.0f, 0.5f, 1.0f, 0.0f));
    clip.SetCurve("Body", "localPosition.z", AnimationCurve::Constant(0.0f, 1.0f, 3.0f));
    ClipBinding binding;
    auto expectSame = [&](float time) {
        SCOPED_TRACE(time);
        binding.Sample(clip, *bound, time);
        clip.SampleAnimation(*looked, time);
        for (const char* path : {"Body", "Head"}) {
            SCOPED_TRACE(path);
            const Transform* a = bound->transform().Find(path);
            const Transform* b = looked->transform().Find(path);
            EXPECT_EQ(a->localPosition().x, b->localPosition().x);
            EXPECT_EQ(a->localPosition().y, b->localPosition().y);
            EXPECT_EQ(a->localPosition().z, b->localPosition().z);
            EXPECT_EQ(a->localScale().x, b->localScale().x);
            EXPECT_EQ(a->localScale().y, b->localScale().y);
        }
    };
    // The times run forward, then jump back to 0.3 and 0.05 and to the end and back. A place
    // remembered within a curve from the previous sample must not be relied on when time moves
    // backwards.
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 0.3f, 0.05f, 1.0f, 0.6f}) expectSame(t);
    // The y scale changed where it stands, and then a key added to the x scale's own curve: neither may be
    // read as the other any more.
    clip.SetCurve("Body", "localScale.y", AnimationCurve::Linear(0.0f, 2.0f, 1.0f, 4.0f));
    // The new y curve runs from 2 to 4, so at 0.6 it reads 2 + 2 * 0.6 = 3.2. A binding that still
    // took y from the x curve would give a value near 1.
    expectSame(0.6f);
    EXPECT_FLOAT_EQ(bound->transform().Find("Body")->localScale().y, 3.2f);
    // The first curve is the x scale, as it was set first. The key is added straight into the
    // clip's own curve, with no call on the clip or the binding, so the binding has to notice it
    // by itself at the next sample.
    clip.curves[0].curve.AddKey(Keyframe(0.65f, 7.0f));
    expectSame(0.65f);
    EXPECT_EQ(bound->transform().Find("Body")->localScale().x, 7.0f);
    for (float t : {0.7f, 0.62f, 0.2f}) expectSame(t);
    Runtime::Shutdown();
}

namespace {
// Both values start at -1, which none of the curves below can give, so a value never set is easy
// to see. One is set through the component form of property and the other through the object form,
// so a binding meets both kinds.
struct Dye : Component {
    float value = -1.0f;
    float glow = -1.0f;
};
}  // namespace

// Clips of up to a few curves keep their targets inside the binding, longer ones apart from it; a clip that
// grows past that or shrinks back moves them. Either way a sample sets what the clip's own look-up sets.
TEST(ClipBinding, ShortAndLongClipsAndClipsThatGrowOrShrinkSampleAsTheClipDoes) {
    AnimationClip::RegisterProperty(
        "test.dye", [](GameObject& object) -> Component* { return object.GetComponent<Dye>(); },
        [](Component& component, float v) { static_cast<Dye&>(component).value = v; });
    AnimationClip::RegisterProperty("test.glow", [](GameObject& object, float v) {
        Dye* dye = object.GetComponent<Dye>();
        if (dye == nullptr) return false;
        dye->glow = v;
        return true;
    });
    struct Curve {
        const char* path;
        const char* property;
        AnimationCurve curve;
    };
    // The first two curves have equal keys but are built separately, so they do not count as
    // copies of each other. The list mixes the child with the root itself, and transform
    // properties with registered ones.
    const std::vector<Curve> all = {
        {"Body", "localScale.x", AnimationCurve({{0.0f, 0.4f}, {0.2f, 1.3f}, {1.0f, 1.0f}})},
        {"Body", "localScale.y", AnimationCurve({{0.0f, 0.4f}, {0.2f, 1.3f}, {1.0f, 1.0f}})},
        {"Body", "localPosition.y", AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 0.7f)},
        {"Body", "test.dye", AnimationCurve({{0.0f, 1.0f}, {0.6f, 1.0f}, {1.0f, 0.0f}})},
        {"", "localEulerAngles.z", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 90.0f)},
        {"Body", "test.glow", AnimationCurve::Linear(0.0f, 2.0f, 1.0f, 4.0f)},
        {"", "localPosition.x", AnimationCurve::Linear(0.0f, -1.0f, 1.0f, 1.0f)},
    };
    Log::SetEcho(false);
    Runtime::Init();
    auto makeTree = [] {
        GameObject* root = GameObject::Create("Root");
        GameObject::Create("Body", &root->transform())->AddComponent<Dye>();
        return root;
    };
    auto expectSame = [](GameObject* bound, GameObject* looked) {
        const Transform& a = *bound->transform().Find("Body");
        const Transform& b = *looked->transform().Find("Body");
        EXPECT_EQ(a.localScale().x, b.localScale().x);
        EXPECT_EQ(a.localScale().y, b.localScale().y);
        EXPECT_EQ(a.localPosition().y, b.localPosition().y);
        EXPECT_EQ(bound->transform().localRotationZ(), looked->transform().localRotationZ());
        EXPECT_EQ(bound->transform().localPosition().x, looked->transform().localPosition().x);
        EXPECT_EQ(a.gameObject()->GetComponent<Dye>()->value, b.gameObject()->GetComponent<Dye>()->value);
        EXPECT_EQ(a.gameObject()->GetComponent<Dye>()->glow, b.gameObject()->GetComponent<Dye>()->glow);
    };
    // Running from one curve up to the full list puts clips on both sides of the binding's inner
    // limit without naming that limit here. The trees of earlier rounds stay until the shutdown,
    // but each sample starts from its own root, so equal names do not clash.
    for (size_t count = 1; count <= all.size(); ++count) {
        SCOPED_TRACE(count);
        GameObject* bound = makeTree();
        GameObject* looked = makeTree();
        AnimationClip clip("Rise", 1.0f);
        for (size_t i = 0; i < count; ++i) clip.SetCurve(all[i].path, all[i].property, all[i].curve);
        ClipBinding binding;
        for (float t : {0.0f, 0.1f, 0.5f, 0.8f, 1.0f}) {
            SCOPED_TRACE(t);
            binding.Sample(clip, *bound, t);
            clip.SampleAnimation(*looked, t);
            expectSame(bound, looked);
        }
        // One more curve, then one fewer than at the start: the binding follows the clip across its limit.
        const Curve& extra = all[count % all.size()];
        clip.SetCurve(extra.path, extra.property, AnimationCurve::Linear(0.0f, 5.0f, 1.0f, 6.0f));
        binding.Sample(clip, *bound, 0.3f);
        clip.SampleAnimation(*looked, 0.3f);
        expectSame(bound, looked);
        // Taking out the first curve moves each later one down by one place, so a binding that
        // matched targets to curves by position alone would set the wrong things. With a count of
        // one the clip ends up with no curves, and sampling it leaves both trees as they were.
        clip.curves.erase(clip.curves.begin());
        if (!clip.curves.empty()) clip.curves.pop_back();
        binding.Sample(clip, *bound, 0.9f);
        clip.SampleAnimation(*looked, 0.9f);
        expectSame(bound, looked);
    }
    Runtime::Shutdown();
}

// A frame's step reads the player's only state: it must be the state held now, whatever the clips went through.
TEST_F(AnimationTest, TheStepMovesTheStateHeldNowAfterClipsAreAddedReplacedAndRemoved) {
    auto lift = [](const char* name, float to) {
        auto clip = std::make_shared<AnimationClip>(name, 1.0f);
        clip->SetCurve("", "localPosition.x", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, to));
        return clip;
    };
    struct Case {
        const char* name;
        std::function<void(Animation&)> change;
        float to;  // where the default clip's curve ends
    };
    // Each clip ends at a different value, so the final position tells which state the step really
    // moved: 9 would mean the second clip, 1 in a replaced case the old one. The changes happen
    // before Play, which then starts the default as it stands.
    const std::vector<Case> cases = {
        {"only the default", [](Animation&) {}, 1.0f},
        {"a second clip added", [&](Animation& a) { a.AddClip(lift("Other", 9.0f)); }, 1.0f},
        {"a second clip added and removed",
         [&](Animation& a) {
             a.AddClip(lift("Other", 9.0f));
             a.RemoveClip("Other");
         },
         1.0f},
        {"the default replaced", [&](Animation& a) { a.AddClip(lift("Rise", 2.0f)); }, 2.0f},
        {"the default set to another clip",
         [&](Animation& a) {
             a.setClip(lift("Fall", -3.0f));
             a.RemoveClip("Rise");
         },
         -3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = MakeObject("Lifted");
        auto* player = go->AddComponent<Animation>();
        player->setClip(lift("Rise", 1.0f));
        c.change(*player);
        player->Play();
        EXPECT_TRUE(player->IsPlaying());
        // Six frames are 0.6 s of a 1 s clip, so the position is 0.6 of the end value, for
        // instance -1.8 for the clip that falls to -3. Six more pass the end and leave the end
        // pose.
        Frames(6);  // played between frames: each of the six moves it on
        EXPECT_TRUE(player->IsPlaying());
        EXPECT_NEAR(go->transform().localPosition().x, 0.6f * c.to, 1e-4f);
        Frames(6);
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_NEAR(go->transform().localPosition().x, c.to, 1e-4f);
        // Destroyed at once so that the next case does not run its frames with this player still
        // in the scene.
        DestroyImmediate(go);
    }
}

// What waits for players to stop asks this count: it must grow at every way a playing clip stops, and only then.
TEST_F(AnimationTest, TheStopCountGrowsWheneverAPlayingClipStopsAndOnlyThen) {
    // The 0.35 s length falls between two frames. One frame before the action brings the clip to
    // 0.1 s; a single further frame leaves it playing at 0.2 s, while four more carry it past the
    // end.
    auto clip = [](const char* name) {
        auto c = std::make_shared<AnimationClip>(name, 0.35f);
        c->SetCurve("", "localPosition.x", AnimationCurve::Linear(0.0f, 0.0f, 0.35f, 1.0f));
        return c;
    };
    struct Case {
        const char* name;
        std::function<void(Animation&)> act;
        bool stops;
    };
    const std::vector<Case> cases = {
        {"a frame that moves it on", [](Animation&) { Frames(1); }, false},
        {"playing it again", [](Animation& a) { a.Play(); }, false},
        {"another clip added", [&](Animation& a) { a.AddClip(clip("Other")); }, false},
        {"the default set to another clip", [&](Animation& a) { a.setClip(clip("Other")); }, false},
        {"its end reached", [](Animation&) { Frames(4); }, true},
        {"stopped", [](Animation& a) { a.Stop(); }, true},
        {"stopped by name", [](Animation& a) { a.Stop("Rise"); }, true},
        {"another played in its place",
         [&](Animation& a) {
             a.AddClip(clip("Other"));
             a.Play("Other");
         },
         true},
        {"replaced while it plays", [&](Animation& a) { a.AddClip(clip("Rise")); }, true},
        {"removed while it plays", [](Animation& a) { a.RemoveClip("Rise"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = MakeObject("Rising");
        auto* player = go->AddComponent<Animation>();
        player->setClip(clip("Rise"));
        player->Play();
        Frames(1);
        // The count is shared by all players, so only its change from here on says something. The
        // check asks whether it moved, not by how much.
        const uint64_t before = Animation::stopCount();
        c.act(*player);
        EXPECT_EQ(Animation::stopCount() != before, c.stops);
        // A player whose clip stopped may still be playing, but only where another clip took its
        // place. In the cases without a stop, something must still play.
        EXPECT_EQ(player->IsPlaying(), !c.stops || player->IsPlaying("Other"));
        // Stopping what does not play is no stop.
        if (c.stops && !player->IsPlaying()) {
            const uint64_t stopped = Animation::stopCount();
            player->Stop();
            Frames(1);
            EXPECT_EQ(Animation::stopCount(), stopped);
        }
        DestroyImmediate(go);
    }
}

// StoppedSince takes an earlier count and lists the players of the stops since then, oldest first,
// with a player repeated for each of its stops. It replaces what the list held: the same vector is
// passed each time and holds just the latest answer. False means the question cannot be answered,
// so a caller must then check its players some other way.
TEST_F(AnimationTest, TheStopJournalNamesThePlayersOfTheLatestStopsInOrder) {
    auto clip = std::make_shared<AnimationClip>("Rise", 1.0f);
    std::vector<Animation*> players;
    for (int i = 0; i < 3; ++i) {
        auto* player = MakeObject("Rising")->AddComponent<Animation>();
        player->setClip(clip);
        players.push_back(player);
    }
    const uint64_t start = Animation::stopCount();
    std::vector<const Animation*> stopped;
    ASSERT_TRUE(Animation::StoppedSince(start, stopped));
    EXPECT_TRUE(stopped.empty());
    for (Animation* player : {players[2], players[0], players[2]}) {
        player->Play();
        player->Stop();
    }
    players[1]->Stop();  // it did not play: no stop
    ASSERT_TRUE(Animation::StoppedSince(start, stopped));
    EXPECT_EQ(stopped, (std::vector<const Animation*>{players[2], players[0], players[2]}));
    // Two of the three stops lie before this count, so only the last one is listed.
    ASSERT_TRUE(Animation::StoppedSince(start + 2, stopped));
    EXPECT_EQ(stopped, (std::vector<const Animation*>{players[2]}));
    // A count not reached yet, and one the journal has let go of.
    EXPECT_FALSE(Animation::StoppedSince(Animation::stopCount() + 1, stopped));
    // These stops fill the whole journal. The count asked for below lies one stop further back
    // than the journal reaches, so the answer is false rather than a list with a gap. Exactly the
    // journal's length back is still answered, in full.
    for (int i = 0; i < Animation::kStopJournal; ++i) {
        players[1]->Play();
        players[1]->Stop();
    }
    EXPECT_FALSE(Animation::StoppedSince(start + 2, stopped));
    ASSERT_TRUE(Animation::StoppedSince(Animation::stopCount() - Animation::kStopJournal, stopped));
    EXPECT_EQ(stopped.size(), static_cast<size_t>(Animation::kStopJournal));
    EXPECT_EQ(stopped.front(), players[1]);
}
