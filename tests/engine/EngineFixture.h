#pragma once
// A fresh runtime per test, with a manual frame time that adds up exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/kernel/Component.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"

namespace EngineTests {

constexpr float kFrame = 0.25f;

using Trace = std::vector<std::string>;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RuntimeOptions options;
        options.manualDelta = kFrame;
        Engine::Runtime::Init(options);
    }
    void TearDown() override { Engine::Runtime::Shutdown(); }

    Trace m_trace;  // outlives the tear-down, whose hooks still write to it
};

/// A draw hook for one test, taken off the display when the test ends: the display outlives the test, and
/// a hook left on it would run in the next test of the process with its captures gone.
class ScopedDrawHook {
public:
    ScopedDrawHook(int order, Engine::Display::DrawHook hook) : m_id(Engine::Display::AddDrawHook(order, std::move(hook))) {}
    ~ScopedDrawHook() { Engine::Display::RemoveDrawHook(m_id); }
    ScopedDrawHook(const ScopedDrawHook&) = delete;
    ScopedDrawHook& operator=(const ScopedDrawHook&) = delete;

private:
    Engine::ListenerId m_id;
};

/// Writes every hook it receives into a trace as "<tag>.<Hook>".
class Tracer : public Engine::Component {
public:
    Tracer(Trace* trace, std::string tag) : m_trace(trace), m_tag(std::move(tag)) {}

    Trace* m_trace;
    std::string m_tag;

protected:
    void Add(const char* hook) { m_trace->push_back(m_tag + "." + hook); }
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
};

}  // namespace EngineTests
