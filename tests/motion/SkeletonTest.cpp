/*
 * Exercises skeleton playback from JSON data through track entries to the resulting pose, skin
 * colours and world outlines. The fixture parses one small skeleton, attaches it to an object and
 * writes the state's callbacks into a log stamped with the frame number. Most tests set or queue
 * entries on track 0, step 0.1 s frames and compare entry times and the log, so the order of
 * callbacks matters as much as their timing. The closing test feeds in malformed data without
 * starting a runtime.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "MotionFixture.h"
#include "engine/anim/SkeletonAnimation.h"

using namespace Engine;

namespace {

// Test data whose times decide the expected frames. The 0.45 s animation ends between two frames,
// which leaves an overrun of 0.05 s to trace; pulse gives no duration and takes it from its event.
// The head opts out of skins and follows the body's motion at half strength.
const char* kBear = R"({
    "name": "bear", "defaultSkin": "brown",
    "skins": [{"name": "brown", "tint": [0.5, 0.5, 0.5, 1]}, {"name": "color3", "tint": [0, 0, 1, 1]}],
    "animations": [
        {"name": "idle", "duration": 1.0, "bob": 0.1},
        {"name": "greeding", "duration": 0.45, "events": [{"name": "wave", "time": 0.2}]},
        {"name": "open", "duration": 0.8, "events": [{"name": "coins", "time": 0.4, "int": 20, "string": "fox"}]},
        {"name": "pulse", "events": [{"name": "beat", "time": 0.3}]}
    ],
    "parts": [{"name": "body", "size": [1, 1.2]},
              {"name": "head", "shape": "circle", "offset": [0, 0.9], "size": [0.8, 0.8], "skinned": false,
               "motion": 0.5, "color": [1, 0.8, 0.6]}]
})";

class SkeletonTest : public MotionTest {
protected:
    void SetUp() override {
        // The base fixture must start the runtime before an object can be created in it.
        MotionTest::SetUp();
        data = SkeletonData::FromJson(nlohmann::json::parse(kBear));
        bear = MakeObject("Bear")->AddComponent<SkeletonAnimation>(data);
        SkeletonAnimationState& s = bear->state();
        // These listeners sit on the state and hear every entry it plays. An entry also has
        // listeners of its own, which some tests use in addition.
        s.onStart.Add([this](TrackEntry& e) { Note("start " + e.animationName()); });
        s.onComplete.Add([this](TrackEntry& e) { Note("complete " + e.animationName()); });
        s.onEnd.Add([this](TrackEntry& e) { Note("end " + e.animationName()); });
        s.onEvent.Add([this](TrackEntry& e, const SkeletonEventData& ev) { Note(e.animationName() + ":" + ev.name); });
    }
    // The frame count is 0 until the first frame runs, so "@1" means the callback came during the
    // first update and not inside SetAnimation.
    void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount())); }

    std::shared_ptr<SkeletonData> data;
    SkeletonAnimation* bear = nullptr;
    std::vector<std::string> log;
};

TEST_F(SkeletonTest, OnceRaisesItsEventAndCompletesOnTime) {
    auto entry = bear->state().SetAnimation(0, "greeding", false);
    Frames(4);
    EXPECT_FALSE(entry->IsComplete());
    Frames(1);
    // Four frames give 0.4 s, short of 0.45; the fifth gives 0.5 and completes the entry.
    EXPECT_TRUE(entry->IsComplete());
    Frames(3);
    EXPECT_EQ(bear->state().GetCurrent(0), entry);  // holds its last pose
    // Track time runs on past the end, 8 * 0.1 = 0.8, while the animation time stops at the
    // duration of 0.45. That is what holds the last pose.
    EXPECT_NEAR(entry->trackTime(), 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(entry->animationTime(), 0.45f);
    const std::vector<std::string> expected = {"start greeding@1", "greeding:wave@2", "complete greeding@5"};
    EXPECT_EQ(log, expected);
}

TEST_F(SkeletonTest, QueuedEntryTakesOverAtTheEndCarryingTheOverrun) {
    auto greeding = bear->state().SetAnimation(0, "greeding", false);
    // A delay of 0 means the entry starts when the one before it ends, not at once.
    auto idle = bear->state().AddAnimation(0, "idle", true, 0.0f);
    EXPECT_EQ(greeding->next(), idle);
    Frames(5);
    EXPECT_EQ(bear->state().GetCurrent(0), idle);
    // Frame 5 reaches 0.5 s, 0.05 past the end of the first entry. The next one starts with that
    // remainder, so no time is lost in the change.
    EXPECT_NEAR(idle->trackTime(), 0.05f, 1e-5f);
    EXPECT_TRUE(greeding->hasEnded());
    Frames(20);
    // Within frame 5 the order is complete, end, then start of the next. Idle begins with 0.05 s,
    // so ten more frames bring it to 1.05 and its first loop completes on frame 15.
    const std::vector<std::string> expected = {"start greeding@1", "greeding:wave@2", "complete greeding@5",
                                               "end greeding@5",   "start idle@5",     "complete idle@15",
                                               "complete idle@25"};
    EXPECT_EQ(log, expected);
}

TEST_F(SkeletonTest, LoopingEntryThatStopsLoopingFinishesItsLoopBeforeTheNextTakesOver) {
    auto idle = bear->state().SetAnimation(0, "idle", true);
    Frames(13);  // 1.3 s into the loop
    EXPECT_NEAR(idle->trackTime(), 1.3f, 1e-4f);
    // The bear's way of changing state: the current animation stops looping, plays on twice as fast, and
    // the new one follows it.
    idle->setLoop(false);
    idle->setTimeScale(2.0f);
    // Turning the loop off drops the loops already finished: 1.3 becomes 0.3. With 1.3 kept, the
    // entry would already be past its 1.0 s duration and the next would take over too early.
    EXPECT_NEAR(idle->trackTime(), 0.3f, 1e-4f);
    auto next = bear->state().AddAnimation(0, "greeding", false, 0.0f);
    Frames(3);
    EXPECT_EQ(bear->state().GetCurrent(0), idle);
    Frames(1);  // 0.3 + 4 * 0.2 = 1.1: over the end by 0.1 of its time, 0.05 s
    EXPECT_EQ(bear->state().GetCurrent(0), next);
    EXPECT_NEAR(next->trackTime(), 0.05f, 1e-4f);
}

TEST_F(SkeletonTest, PositiveDelayCountsTheTrackTimeOfTheEntryBefore) {
    bear->state().SetAnimation(0, "idle", true);
    // A positive delay is measured on the track time of the entry before, and may cut it short:
    // idle is replaced at 0.35 s, well before its loop ends.
    auto open = bear->state().AddAnimation(0, "open", false, 0.35f);
    EXPECT_FLOAT_EQ(open->delay(), 0.35f);
    Frames(3);
    EXPECT_NE(bear->state().GetCurrent(0), open);
    Frames(1);
    EXPECT_EQ(bear->state().GetCurrent(0), open);
    // Frame 4 puts idle at 0.4 s, 0.05 past the delay, and the new entry carries that over.
    EXPECT_NEAR(open->trackTime(), 0.05f, 1e-4f);
}

TEST_F(SkeletonTest, DelayOnAnEmptyTrackHoldsTheEntryBeforeItMoves) {
    // With nothing before it, the entry becomes current at once and the delay holds back its own
    // clock instead.
    auto entry = bear->state().AddAnimation(0, "greeding", false, 0.3f);
    EXPECT_EQ(bear->state().GetCurrent(0), entry);
    Frames(3);
    EXPECT_EQ(entry->trackTime(), 0.0f);
    Frames(2);
    // The start is raised on frame 1 in spite of the delay. The clock then waits 0.3 s, so the
    // event at 0.2 s arrives on frame 5.
    const std::vector<std::string> expected = {"start greeding@1", "greeding:wave@5"};
    EXPECT_EQ(log, expected);
}

TEST_F(SkeletonTest, LoopsRaiseEventsAndCompletionsEveryLoop) {
    auto pulse = bear->state().SetAnimation(0, "pulse", true);
    EXPECT_FLOAT_EQ(pulse->duration(), 0.3f);  // as long as its last event
    Frames(9);
    // The beat lies exactly on the loop's end. It must be raised once per loop, before the
    // completion, and not again at the start of the next loop.
    const std::vector<std::string> expected = {"start pulse@1",  "pulse:beat@3", "complete pulse@3", "pulse:beat@6",
                                               "complete pulse@6", "pulse:beat@9", "complete pulse@9"};
    EXPECT_EQ(log, expected);
}

TEST_F(SkeletonTest, EntryEventsCarryTheirValues) {
    int coins = 0;
    std::string who;
    auto open = bear->state().SetAnimation(0, "open", false);
    // Listeners on the entry itself hear this entry alone. The event at 0.4 s arrives on the
    // fourth frame with the integer and string from the data.
    open->onEvent.Add([&](TrackEntry&, const SkeletonEventData& e) {
        coins = e.intValue;
        who = e.stringValue;
    });
    bool started = false;
    open->onStart.Add([&](TrackEntry&) { started = true; });
    Frames(4);
    EXPECT_TRUE(started);
    EXPECT_EQ(coins, 20);
    EXPECT_EQ(who, "fox");
}

TEST_F(SkeletonTest, TimeScalesOfEntryAndComponent) {
    auto fast = bear->state().SetAnimation(0, "idle", false);
    fast->setTimeScale(2.0f);
    // At double speed five frames cover 5 * 0.1 * 2 = 1.0 s, the whole animation.
    Frames(5);
    EXPECT_TRUE(fast->IsComplete());
    auto slow = bear->state().SetAnimation(0, "idle", false);
    // The component's scale applies to whatever its tracks play. Each frame now adds 0.05 s, so 19
    // frames reach 0.95 and the twentieth completes the entry.
    bear->timeScale = 0.5f;
    Frames(19);
    EXPECT_FALSE(slow->IsComplete());
    Frames(1);
    EXPECT_TRUE(slow->IsComplete());
    // The global time scale also applies: at 0 the entry stays at 0 however many frames pass.
    Time::setTimeScale(0.0f);
    auto paused = bear->state().SetAnimation(0, "idle", false);
    Frames(30);
    EXPECT_EQ(paused->trackTime(), 0.0f);
}

TEST_F(SkeletonTest, RoutineWaitsForAnEntryToComplete) {
    struct Waiter : Component {};
    auto* waiter = bear->gameObject()->AddComponent<Waiter>();
    int resumedAt = -1;
    auto entry = bear->state().SetAnimation(0, "greeding", false);
    // The entry and the result pointer are passed as parameters, not captured: a coroutine keeps
    // its parameters in its own frame, while captures belong to the temporary lambda, which is
    // gone before the routine resumes.
    waiter->StartRoutine([](std::shared_ptr<TrackEntry> e, int* out) -> Routine {
        auto complete = [e] { return e->IsComplete(); };
        co_await WaitUntil(complete);
        *out = Time::frameCount();
    }(entry, &resumedAt));
    Frames(10);
    // The routine resumes on the same frame that completes the entry: 0.5 s is past 0.45.
    EXPECT_EQ(resumedAt, 5);
}

TEST_F(SkeletonTest, UnknownAnimationIsLoggedAndCompletesAtOnce) {
    LogCapture capture;
    // A missing animation still yields a usable entry that counts as complete, so code waiting for
    // completion does not hang. Its start and completion are raised on the next frame as usual.
    auto entry = bear->state().SetAnimation(0, "nope", false);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Skeleton 'bear': animation not found: nope"));
    EXPECT_TRUE(entry->IsComplete());
    Frames(1);
    const std::vector<std::string> expected = {"start nope@1", "complete nope@1"};
    EXPECT_EQ(log, expected);
    // A track index out of range is reported through the log too.
    bear->state().SetAnimation(9, "idle", true);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Skeleton 'bear': track 9 is out of range"));
}

TEST_F(SkeletonTest, ClearingEndsTheCurrentEntryAndDropsTheQueue) {
    auto idle = bear->state().SetAnimation(0, "idle", true);
    auto queued = bear->state().AddAnimation(0, "open", false, 0.0f);
    Frames(2);
    // Clearing raises the end of the current entry right here, between frames, hence "@2" in the
    // log.
    bear->state().ClearTracks();
    EXPECT_EQ(bear->state().GetCurrent(0), nullptr);
    EXPECT_TRUE(idle->hasEnded());
    // The queued entry is marked as ended, but the log has no line for it because it never
    // started.
    EXPECT_TRUE(queued->hasEnded());
    Frames(20);
    const std::vector<std::string> expected = {"start idle@1", "end idle@2"};
    EXPECT_EQ(log, expected);
}

TEST_F(SkeletonTest, HandlerReplacingTheEntryMidUpdate) {
    // The listener replaces the entry while the state is still in the middle of completing it. The
    // state goes on to hand the old entry to its own listeners, so that entry must stay valid
    // after losing its track.
    bear->state().SetAnimation(0, "greeding", false)->onComplete.Add([this](TrackEntry&) {
        bear->state().SetAnimation(0, "pulse", true);
    });
    Frames(8);
    // The entry's own listener runs first and replaces it; the state's listeners then hear the completion.
    const std::vector<std::string> expected = {"start greeding@1", "greeding:wave@2", "end greeding@5",
                                               "complete greeding@5", "start pulse@6", "pulse:beat@8",
                                               "complete pulse@8"};
    EXPECT_EQ(log, expected);
}

TEST_F(SkeletonTest, SkinsTintTheSkinnedParts) {
    EXPECT_EQ(bear->skeleton().skin()->name, "brown");
    // The body has no colour of its own in the data, so its pose shows the skin's tint unchanged.
    EXPECT_EQ(bear->skeleton().PoseOf(0).color, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(bear->skeleton().SetSkin("color3"));
    EXPECT_EQ(bear->skeleton().PoseOf(0).color, Color(0, 0, 1, 1));
    EXPECT_EQ(bear->skeleton().PoseOf(1).color, Color(1, 0.8f, 0.6f, 1));  // the head takes no skin
    LogCapture capture;
    // An unknown skin is refused and logged, and the skin worn before stays on.
    EXPECT_FALSE(bear->skeleton().SetSkin("color9"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Skeleton 'bear': skin not found: color9"));
    EXPECT_EQ(bear->skeleton().skin()->name, "color3");
}

TEST_F(SkeletonTest, PoseFollowsTheAnimationAndReturnsToTheSetupPose) {
    bear->state().SetAnimation(0, "idle", true);
    Frames(5);  // halfway through the bob
    EXPECT_NEAR(bear->skeleton().PoseOf(0).position.y, 0.1f, 1e-5f);
    // The bob peaks at 0.1 halfway through. The head adds half of that to its offset: 0.9 + 0.1 *
    // 0.5 = 0.95.
    EXPECT_NEAR(bear->skeleton().PoseOf(1).position.y, 0.95f, 1e-5f);
    // Freezing stops the track clock itself: three more frames leave it at 0.5.
    bear->freeze = true;
    Frames(3);
    EXPECT_NEAR(bear->state().GetCurrent(0)->trackTime(), 0.5f, 1e-5f);
    bear->state().ClearTracks();
    bear->skeleton().SetToSetupPose();
    EXPECT_EQ(bear->skeleton().PoseOf(0).position, Vector2(0, 0));
    EXPECT_EQ(bear->skeleton().PoseOf(1).position, Vector2(0, 0.9f));
}

TEST_F(SkeletonTest, PartOutlinesInTheWorld) {
    Transform& t = bear->transform();
    t.setLocalPosition({2, 0, 0});
    t.setLocalScale({2, 2, 1});
    // Sized for the circle, the larger of the two outlines used here. PartOutline returns how many
    // points it wrote, and a box fills just four.
    Vector2 outline[Skeleton::kCirclePoints];
    ASSERT_EQ(bear->skeleton().PartOutline(0, t.localToWorld(), outline), 4);
    // Opposite corners of the 1 by 1.2 box after scaling by 2 and moving by 2: x = 2 - 0.5 * 2 = 1
    // and y = -0.6 * 2 = -1.2, then 3 and 1.2.
    EXPECT_NEAR(outline[0].x, 1.0f, 1e-5f);
    EXPECT_NEAR(outline[0].y, -1.2f, 1e-5f);
    EXPECT_NEAR(outline[2].x, 3.0f, 1e-5f);
    EXPECT_NEAR(outline[2].y, 1.2f, 1e-5f);
    ASSERT_EQ(bear->skeleton().PartOutline(1, t.localToWorld(), outline), Skeleton::kCirclePoints);
    EXPECT_NEAR(outline[0].x, 2.8f, 1e-5f);  // the head: radius 0.4 at (0, 0.9), doubled
    EXPECT_NEAR(outline[0].y, 1.8f, 1e-5f);
    // A quarter of the way round is the top of the circle: y = (0.9 + 0.4) * 2 = 2.6. The points
    // therefore start at the right and run counterclockwise.
    EXPECT_NEAR(outline[Skeleton::kCirclePoints / 4].x, 2.0f, 1e-5f);
    EXPECT_NEAR(outline[Skeleton::kCirclePoints / 4].y, 2.6f, 1e-5f);
}

TEST_F(SkeletonTest, CopyOfATemplateWearsTheSameSkinWithEmptyTracks) {
    bear->skeleton().SetSkin("color3");
    bear->state().SetAnimation(0, "idle", true);
    // The chosen skin goes along with the copy, but playback does not: its track is empty although
    // the template is playing.
    GameObject* copy = GameObject::Instantiate(*bear->gameObject());
    auto* other = copy->GetComponent<SkeletonAnimation>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->skeleton().skin()->name, "color3");
    EXPECT_EQ(other->state().GetCurrent(0), nullptr);
    EXPECT_EQ(other->skeletonData(), bear->skeletonData());
}

TEST(SkeletonData, ReadsAndRejects) {
    LogCapture capture;
    Log::SetEcho(false);
    // Nearly every item is broken in its own way. Each bad one must be dropped with a log line of
    // its own while its good neighbours are kept.
    auto data = SkeletonData::FromJson(nlohmann::json::parse(R"({
        "name": "chest", "defaultSkin": "gold",
        "animations": [{"duration": 1}, {"name": "open", "duration": 0.5,
                        "events": [{"name": "late", "time": 0.4}, {"name": "early", "time": 0.1}, {"name": "x"}]}],
        "skins": [{"tint": [1, 1, 1]}], "parts": [3]})"));
    ASSERT_EQ(data->animations.size(), 1u);
    ASSERT_EQ(data->animations[0].events.size(), 2u);
    // Events are put in order of time: the data lists "late" at 0.4 before "early" at 0.1.
    EXPECT_EQ(data->animations[0].events[0].name, "early");
    // A default skin that names no existing skin is cleared, so later code cannot look it up in
    // vain.
    EXPECT_TRUE(data->defaultSkin.empty());
    for (const char* line : {"Skeleton 'chest': skipped an animation without a name",
                             "Skeleton 'chest': skipped an event without a time in open",
                             "Skeleton 'chest': skipped a skin without a name", "Skeleton 'chest': skipped a malformed part",
                             "Skeleton 'chest': the default skin gold is not among its skins"})
        EXPECT_TRUE(capture.Contains(LogLevel::Error, line)) << line;
    // A file that cannot be opened gives empty data and a log line, not a null pointer.
    auto missing = SkeletonData::Load("/nonexistent/bird.json");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->animations.empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Skeleton: cannot open /nonexistent/bird.json"));
}

}  // namespace
