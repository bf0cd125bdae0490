/*
 * Checks that a LogCapture records the lines logged while it exists, with their levels, and that
 * nested captures each receive them.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace Engine;

namespace {

TEST(LogTest, CaptureSeesExactLinesWithTheirLevel) {
    LogCapture outer;
    Log::Info("before");
    {
        LogCapture inner;
        Log::Error("Singleton Duplicate");
        Log::Exception("Setup coin system timeout!");
        EXPECT_EQ(inner.Messages(), (std::vector<std::string>{"Singleton Duplicate", "Setup coin system timeout!"}));
        EXPECT_TRUE(inner.Contains(LogLevel::Error, "Singleton Duplicate"));
        EXPECT_FALSE(inner.Contains(LogLevel::Info, "Singleton Duplicate"));
        // Contains compares the whole line; a part of one is found by ContainsFragment.
        EXPECT_FALSE(inner.Contains("Singleton"));
        EXPECT_TRUE(inner.ContainsFragment("coin system"));
    }
    Log::Info("before");
    EXPECT_EQ(outer.Count("before"), 2);
    // Logged while inner was alive, yet outer has it too.
    EXPECT_EQ(outer.Messages(LogLevel::Exception), (std::vector<std::string>{"Setup coin system timeout!"}));
}

}  // namespace
