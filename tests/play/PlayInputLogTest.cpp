// The input log: what it writes reads back the same, and a text that is no log is refused with its reason.
#include <gtest/gtest.h>

#include <string>

#include "play/PlayInput.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Kind = PlayInputEvent::Kind;

TEST(PlayInputLogTest, ALogReadsBackAsItWasWritten) {
    PlayInputLog log;
    log.levelGroup = 1;
    log.levelIndex = 4;
    log.seed = 99;
    // The events are compared with exact equality after the round trip, so the text must carry
    // enough digits of the aim's x to give back the same float; a writer that rounded it would
    // fail here. The frames 0, 4, 50 and 51 rise because the reader refuses a list that steps back
    // in time.
    log.events = {{0, Kind::Aim, {-0.3005640506744385f, 2.25f}, -1}, {4, Kind::Release, {}, -1},
                  {50, Kind::Swap, {}, -1}, {51, Kind::Booster, {}, 2}};
    log.outcome = PlayOutcome{"won", 1200, 3, 7, 12, 640, "0,0:1/2 1,0:1/3"};
    std::string error;
    std::optional<PlayInputLog> back = PlayInputLog::FromJsonText(log.ToJsonText(), error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->levelGroup, 1);
    EXPECT_EQ(back->levelIndex, 4);
    EXPECT_EQ(back->seed, 99);
    EXPECT_EQ(back->events, log.events);
    EXPECT_EQ(back->outcome, log.outcome);
}

struct BadLog {
    const char* text;
    const char* reason;
};

class BadPlayInputLogTest : public ::testing::TestWithParam<BadLog> {};

TEST_P(BadPlayInputLogTest, IsRefusedWithItsReason) {
    std::string error;
    EXPECT_FALSE(PlayInputLog::FromJsonText(GetParam().text, error).has_value());
    // The reason only has to occur somewhere in the message, so the reader may add a position or
    // other detail around it. On failure the whole message is printed.
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// One defect per text, so a case can only be refused for the reason beside it. In the frame order
// case both events are valid alone; it is frame 2 after frame 5 that makes the list unusable.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPlayInputLogTest,
    ::testing::Values(BadLog{"[1,2]", "not a JSON object"}, BadLog{R"({"seed":"x"})", "\"seed\" is not a whole number"},
                      BadLog{R"({"events":{}})", "\"events\" is not a list"},
                      BadLog{R"({"events":[{"frame":1,"kind":"jump"}]})", "unknown event kind \"jump\""},
                      BadLog{R"({"events":[{"frame":5,"kind":"swap"},{"frame":2,"kind":"swap"}]})", "not in frame order"},
                      BadLog{R"({"events":[{"frame":1,"kind":"aim","x":"left"}]})", "\"x\" is not a number"},
                      BadLog{R"({"outcome":{"score":1.5}})", "\"score\" is not a whole number"},
                      BadLog{"{\"seed\":", ""}));

}  // namespace
