/*
 * Test cases derive from this fixture, create objects with MakeObject and advance time with
 * Frames, so expected values can be worked out by counting frames.
 */
#pragma once
// A fresh headless runtime per test with a manual clock of 0.1 s per frame.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"

class MotionTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;

    void SetUp() override {
        Engine::Log::SetEcho(false);
        Engine::RuntimeOptions options;
        options.manualDelta = kFrame;
        Engine::Runtime::Init(options);
    }
    void TearDown() override {
        // The runtime closes while echo is still off; echo returns only afterwards.
        Engine::Runtime::Shutdown();
        Engine::Log::SetEcho(true);
    }

    static Engine::GameObject* MakeObject(const char* name = "Object") { return Engine::GameObject::Create(name); }
    static void Frames(int n) { Engine::Runtime::RunFrames(n); }
};
