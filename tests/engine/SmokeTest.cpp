/*
 * Checks that the engine starts, runs two frames and shuts down.
 */
#include <gtest/gtest.h>
#include "engine/kernel/Runtime.h"
TEST(Smoke, Runs) { Engine::Runtime::Init(); Engine::Runtime::RunFrames(2); Engine::Runtime::Shutdown(); }
