#pragma once
// The frame loop. One frame, in order: scene loads that are due, input events, fixed steps,
// update callbacks, routines (next-frame and timed waits), late update callbacks, drawing,
// routines waiting for the end of the frame, then deferred destruction and scene unloads.
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace Engine {

struct RuntimeOptions {
    bool headless = true;
    /// Headless runs step a manual clock by `manualDelta` each frame; windowed runs read the real clock.
    bool manualClock = true;
    float manualDelta = 1.0f / 60.0f;
    int width = 540;
    int height = 960;
    std::string title = "Morvu";
    uint32_t randomSeed = 12345;
    /// Opens the image and mixer libraries on a thread of their own while the window is made, rather than
    /// at their first use. That thread reads the environment: nothing may set a variable from then until
    /// the libraries are open (the program's own settings are made before it starts).
    bool openLibrariesAhead = false;
};

enum class FramePhase { Input, FixedStep, Update, LateUpdate, EndOfFrame };

class Runtime {
public:
    static bool Init(const RuntimeOptions& options = {});
    /// Tears every scene, routine and hook down; the next Init starts from nothing.
    static void Shutdown();
    static bool IsInitialised();
    static const RuntimeOptions& options();

    static void Frame();
    static void RunFrames(int count);
    /// Runs frames until `seconds` of unscaled time have passed.
    static void RunFor(float seconds);
    /// Runs frames until `done` holds (checked after each frame); false when `maxFrames` ran out.
    static bool RunUntil(const std::function<bool()>& done, int maxFrames = 10000);
    /// The window loop: frames until the application quits. Returns the exit code.
    static int RunMainLoop();

    static void SetManualDelta(float seconds);

    /// Engine services plug into the loop here (physics in FixedStep, tweens in Update, ...).
    static ListenerId AddHook(FramePhase phase, std::function<void()> hook);
    static void RemoveHook(FramePhase phase, ListenerId id);
    /// Called once by Shutdown, for services that keep state of their own.
    static Event<>& ShutdownEvent();
};

}  // namespace Engine
