#include <gtest/gtest.h>

#include "support/BoardFixture.h"

namespace {

using namespace Morvu::BubbleGameNS;

class BoardManagerTest : public TestSupport::BoardFixture {};

TEST_F(BoardManagerTest, SmokeLoadsATinyLevel) {
    LoadLevelJson(R"({"bubbles":[{"pos":{"x":0,"y":0},"kindType":1,"color":2}],"bubbleColors":[1,2]})");
    ASSERT_NE(At(0, 0), nullptr);
    EXPECT_NE(At(0, 0)->bubbleView, nullptr);
}

}  // namespace
