// The board plays the same rounds without its presentation: the same scenario, played once with the views
// and once with the null presentation (bare views, colliders and flights), pops, cuts off, drops and scores
// the same bubbles on the same frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "SpecialFixture.h"
#include "board/BubbleSmokeController.h"
#include "board/IBubbleViewFactory.h"

namespace {

using namespace SpecialTest;
using TestSupport::BubbleTrace;

struct Scenario {
    const char* name;
    std::string level;
    /// The shots, one round each: what is fired and the cell its flight ends over.
    std::vector<std::pair<BubbleDef, Vector2Int>> shots;
};

class NullPresentationTest : public SpecialFixture {
protected:
    /// Plays the scenario on a fresh scene and writes down, per round, the frame (counted from the shot) at
    /// which every bubble was popped, cut off, started to fall and landed, the round's end, the score and the
    /// board left.
    std::string Play(const Scenario& scenario, bool nullPresentation) {
        TearDown();
        m_nullPresentation = nullPresentation;
        SetUp();
        EXPECT_EQ(&bubbleSystem->viewFactory() == &IBubbleViewFactory::Bare(), nullPresentation);
        LoadRound(scenario.level);
        std::ostringstream record;
        for (const auto& [def, cell] : scenario.shots) {
            Shoot(def, cell);
            const bool completed = RunRound();
            RunUntilDropsLanded();
            record << "round end " << (completed ? SinceShot(testGame->m_roundCompletedFrame) : -1) << " score " << Score()
                   << " combo " << Combo() << "\n";
            std::vector<BubbleTrace> traces = Traces();
            std::sort(traces.begin(), traces.end(), [](const BubbleTrace& a, const BubbleTrace& b) {
                return a.pos.y != b.pos.y ? a.pos.y > b.pos.y : a.pos.x < b.pos.x;
            });
            for (const BubbleTrace& t : traces) {
                if (t.poppedFrame < 0 && t.cutFrame < 0 && t.fallFrame < 0) continue;
                record << "  " << t.pos.x << "," << t.pos.y << " pop " << SinceShot(t.poppedFrame) << " cut "
                       << SinceShot(t.cutFrame) << " fall " << SinceShot(t.fallFrame) << " land " << SinceShot(t.landFrame)
                       << "\n";
                if (t.poppedFrame >= 0) ++m_pops;
                if (t.fallFrame >= 0) ++m_falls;
            }
            ForgetTraces();
            record << "  board " << BoardText() << "\n";
        }
        return record.str();
    }

    void Compare(const Scenario& scenario) {
        m_pops = m_falls = 0;
        const std::string drawn = Play(scenario, false);
        const int drawnPops = m_pops, drawnFalls = m_falls;
        const std::string bare = Play(scenario, true);
        EXPECT_EQ(bare, drawn) << scenario.name;
        EXPECT_EQ(m_pops, 2 * drawnPops) << scenario.name;
        EXPECT_EQ(m_falls, 2 * drawnFalls) << scenario.name;
        m_drawnPops = drawnPops;
        m_drawnFalls = drawnFalls;
    }

    int m_pops = 0, m_falls = 0;
    int m_drawnPops = 0, m_drawnFalls = 0;
};

TEST_F(NullPresentationTest, AMatchThatCutsABubbleOffPlaysTheSameWithoutViews) {
    // Three of colour 1 pop ring by ring; the bubble hanging below them falls to the floor.
    const Scenario scenario{"match and drop",
                            Level(Join(Row(0, -3, 3), {B(0, -1, Kind::Color, 1), B(1, -1, Kind::Color, 1), B(0, -2, Kind::Color, 4)})),
                            {{Def(Kind::Color, 1), {-1, -1}}}};
    Compare(scenario);
    EXPECT_EQ(m_drawnPops, 3);
    EXPECT_GE(m_drawnFalls, 1);
}

TEST_F(NullPresentationTest, ABombAndItsTimedRingPlayTheSameWithoutViews) {
    const Scenario scenario{"bomb",
                            Level(Join(Join(Row(0, -2, 2), {B(0, -1, Kind::Bomb)}), {B(2, -1, Kind::Color, 1), B(2, -2, Kind::Color, 4)})),
                            {{Def(Kind::Color, 4), {0, -2}}, {Def(Kind::Color, 1), {3, -1}}}};
    Compare(scenario);
    EXPECT_GE(m_drawnPops, 4);
}

TEST_F(NullPresentationTest, AVolcanoDropInFlightAndASmokeCloudPlayTheSameWithoutViews) {
    // The volcano's drop flies down and strikes the bubbles below; the round waits for it and for the cloud of
    // the smoke bubble, which the round's stage switch hides.
    const Scenario scenario{"volcano and smoke",
                            Level(Join(Row(0, -3, 3), {B(0, -1, Kind::Volcano), B(0, -2), B(1, -2), B(3, -1, Kind::Smoke)})),
                            {{Def(Kind::Color, 4), {-3, -1}}, {Def(Kind::Color, 4), {-2, -1}}}};
    Compare(scenario);
    EXPECT_GE(m_drawnPops, 1);
}

}  // namespace
