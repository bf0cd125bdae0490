/*
 * Sets the engine up, runs it frame by frame and takes it down again, with the options, hooks and
 * clock kept in one shared state. Each frame takes its length from the real or manual clock, then
 * finishes scene loads, handles input, runs the fixed steps due, updates, draws, and lastly
 * destroys and unloads. The other run methods only decide how often to call Frame and when to
 * stop. Init comes first; calling it again shuts the earlier session down.
 */
#include "engine/kernel/Runtime.h"

#if defined(__linux__)
#include <malloc.h>
#endif

#include <SDL.h>

#include <array>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/kernel/Application.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/Input.h"
#include "engine/kernel/Routine.h"
#include "engine/kernel/Scene.h"
#include "engine/kernel/World.h"
#include "engine/platform/LateLibraries.h"
#include "engine/platform/SessionBus.h"

namespace Engine {
namespace {
struct State {
    bool initialised = false;
    RuntimeOptions options;
    std::array<Event<>, 5> hooks;
    // 0 until the first measured frame, which tells NextDelta that there is no earlier reading to
    // subtract.
    uint64_t lastCounter = 0;
    double realtime = 0.0;
};
State g;

// The phase's value is the index, so a new phase needs a larger array.
Event<>& Hooks(FramePhase phase) { return g.hooks[static_cast<int>(phase)]; }

KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        // The back button of Android devices acts as Escape.
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_F1: return KeyCode::F1;
        case SDLK_m: return KeyCode::M;
        default: return KeyCode::None;
    }
}

void PollWindowEvents() {
    if (!Display::IsWindowed()) return;
    SDL_Event e;
    // SDL counts y down from the top, the engine up from the bottom: in a window 720 high, y 20
    // becomes 700.
    auto toScreen = [](int x, int y) { return Vector2(static_cast<float>(x), static_cast<float>(Display::height() - y)); };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: Input::Inject({InputEventType::Quit}); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    Input::Inject({InputEventType::PointerDown, toScreen(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    Input::Inject({InputEventType::PointerUp, toScreen(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEMOTION: Input::Inject({InputEventType::PointerMove, toScreen(e.motion.x, e.motion.y)}); break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                // The wheel position is asked for separately, so the scroll goes to whatever lies
                // under the pointer.
                SDL_GetMouseState(&x, &y);
                // A flipped wheel reports the opposite sign; negating it gives the same direction
                // on either setting.
                const float steps = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
                Input::Inject({InputEventType::Scroll, toScreen(x, y), KeyCode::None, {0.0f, steps}});
                break;
            }
            case SDL_KEYDOWN:
                // Holding a key down makes SDL repeat the event; only the first press is passed
                // on.
                if (!e.key.repeat) Input::Inject({InputEventType::KeyDown, {}, MapKey(e.key.keysym.sym)});
                break;
            case SDL_KEYUP: Input::Inject({InputEventType::KeyUp, {}, MapKey(e.key.keysym.sym)}); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED: Input::Inject({InputEventType::Pause}); break;
                    case SDL_WINDOWEVENT_RESTORED: Input::Inject({InputEventType::Resume}); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: Input::Inject({InputEventType::FocusLost}); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: Input::Inject({InputEventType::FocusGained}); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        // Draw at the window's own pixel size, so art stays sharp at any window size.
                        int w = 0, h = 0;
                        if (SDL_Renderer* r = Display::renderer(); r && SDL_GetRendererOutputSize(r, &w, &h) == 0)
                            Display::Resize(w, h);
                        break;
                    }
                    default: break;
                }
                break;
            default: break;
        }
    }
}

// Events are handled one by one in queue order, each copied and popped before its handlers run, so
// a handler may queue more; those are handled in this same frame. The input hooks run once the
// queue is empty.
void ProcessInput() {
    Input::BeginFrame();
    PollWindowEvents();
    auto& queue = Input::Queue();
    while (!queue.empty()) {
        InputEvent e = queue.front();
        queue.pop_front();
        Input::Process(e);
        switch (e.type) {
            case InputEventType::Pause: World::BroadcastPause(true); break;
            case InputEventType::Resume: World::BroadcastPause(false); break;
            case InputEventType::FocusLost: World::BroadcastFocus(false); break;
            case InputEventType::FocusGained: World::BroadcastFocus(true); break;
            case InputEventType::Quit: Application::Quit(); break;
            default: break;
        }
    }
    Hooks(FramePhase::Input).Invoke();
}

// With the manual clock each frame lasts exactly `manualDelta`, however long it really took, which
// makes runs repeatable. Otherwise it is the time since the last call, and 1/60 s for the first
// frame, so the time spent setting up is not counted.
float NextDelta() {
    if (g.options.manualClock) {
        g.realtime += g.options.manualDelta;
        Time::Driver::SetRealtime(g.realtime);
        return g.options.manualDelta;
    }
    uint64_t now = SDL_GetPerformanceCounter();
    double dt = g.lastCounter ? static_cast<double>(now - g.lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency())
                              : 1.0 / 60.0;
    g.lastCounter = now;
    g.realtime += dt;
    Time::Driver::SetRealtime(g.realtime);
    return static_cast<float>(dt);
}
}  // namespace

namespace {
// Scenes let go of thousands of small objects at once and the next scene makes as many again. Left to
// itself the heap gives its free top back to the system once 128 KB lie there, and the next scene's objects
// fault in fresh pages (a good part of a cold level load): the heap keeps up to kKeptFreeBytes for reuse
// instead. Blocks of kOwnMapBytes and more still get maps of their own, which go back when freed.
constexpr int kKeptFreeBytes = 32 << 20;
// Set along with the trim threshold, because setting either one stops glibc from adapting the map
// threshold by itself.
constexpr int kOwnMapBytes = 4 << 20;
void KeepFreedHeapForReuse() {
#if defined(M_TRIM_THRESHOLD) && defined(M_MMAP_THRESHOLD)
    // A static, so the heap is set up once however often Init runs.
    static const bool kept = mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes) == 1 && mallopt(M_MMAP_THRESHOLD, kOwnMapBytes) == 1;
    (void)kept;
#endif
}
}  // namespace

bool Runtime::Init(const RuntimeOptions& options) {
    KeepFreedHeapForReuse();
    if (g.initialised) Shutdown();
    g.options = options;
    // Set before the display opens, so Shutdown still does its work after an Init that returned
    // false.
    g.initialised = true;
    g.lastCounter = 0;
    g.realtime = 0.0;
    Time::Driver::Reset();
    Input::Reset();
    Random::InitState(options.randomSeed);
    Application::ClearQuitRequest();
    if (SDL_WasInit(SDL_INIT_TIMER) == 0) {
        SessionBus::SkipWhenAbsent();
        SDL_InitSubSystem(SDL_INIT_TIMER);
    }
    if (!options.headless) Display::PrepareEnvironment();
    // The image and mixer libraries load beside the window's making: the first frame needs neither. Their
    // constructors read the environment on that thread, so it starts only once the environment is set.
    if (options.openLibrariesAhead) LateLibraries::StartOpening();
    return Display::Init(options.headless, options.width, options.height, options.title);
}

// Scenes go first and their pending destroys are flushed, then the remaining routines stop, before
// the world is reset. Shutdown listeners run while the display is still open. Hooks are dropped
// here and must be added again for the next session; the options stay readable.
void Runtime::Shutdown() {
    if (!g.initialised) return;
    SceneManager::Reset();
    World::FlushDestroys();
    Routines::StopEverything();
    World::Reset();
    ShutdownEvent().Invoke();
    for (auto& h : g.hooks) h.Clear();
    Display::Shutdown();
    Input::Reset();
    Time::Driver::Reset();
    Time::setTimeScale(1.0f);
    g.initialised = false;
}

bool Runtime::IsInitialised() { return g.initialised; }
const RuntimeOptions& Runtime::options() { return g.options; }

void Runtime::Frame() {
    float dt = NextDelta();
    Time::Driver::BeginFrame(dt);

    SceneManager::CompletePendingLoads();
    ProcessInput();
    World::RunPendingStarts();

    // Runs as many steps as the gathered time holds: 0.05 s with a step of 0.02 s gives two, and
    // 0.01 s is left for later frames. The small tolerance keeps rounding from putting off a step
    // that is just due.
    while (Time::Driver::FixedAccumulator() >= Time::fixedDeltaTime() - 1e-7) {
        Time::Driver::AdvanceFixed();
        Time::Driver::SetInFixedStep(true);
        World::RunFixedUpdate();
        Hooks(FramePhase::FixedStep).Invoke();
        Time::Driver::SetInFixedStep(false);
        // Inside the loop, so a routine that waits for fixed steps in a row wakes at each one,
        // even with several in a frame. The fixed-step flag is already off by then.
        Routines::ResumeFixedUpdate();
        World::RunPendingStarts();
    }

    World::RunUpdate();
    Hooks(FramePhase::Update).Invoke();
    // Between the two updates, so late updates see what the routines changed in this frame.
    Routines::ResumeFrameWaits();
    World::RunLateUpdate();
    Hooks(FramePhase::LateUpdate).Invoke();

    Display::DrawFrame();
    Routines::ResumeEndOfFrame();
    Hooks(FramePhase::EndOfFrame).Invoke();

    // After drawing and the end-of-frame work, so objects destroyed during the frame last until
    // here.
    World::FlushDestroys();
    SceneManager::CompletePendingUnloads();

    // A quit request does not cut the frame short; the run loops that check for it stop before the
    // next one.
    if (Application::isQuitRequested()) World::BroadcastQuit();
}

void Runtime::RunFrames(int count) {
    for (int i = 0; i < count && !Application::isQuitRequested(); ++i) Frame();
}

void Runtime::RunFor(float seconds) {
    // Measured in unscaled time, so a time scale of 0 cannot hold it up. The margin below avoids
    // an extra frame when the summed deltas fall just short of the end.
    float end = Time::unscaledTime() + seconds;
    while (Time::unscaledTime() + 1e-6f < end && !Application::isQuitRequested()) Frame();
}

// Asks before each frame and once more after the last, so a condition met by the final frame
// counts. With `maxFrames` 3 it runs at most 3 frames and asks at most 4 times; with 0 it only
// asks.
bool Runtime::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

int Runtime::RunMainLoop() {
    using Clock = std::chrono::steady_clock;
    while (!Application::isQuitRequested()) {
        auto start = Clock::now();
        Frame();
        int fps = Application::targetFrameRate();
        if (fps > 0 && !g.options.manualClock) {
            // At 60 frames per second the budget is 16666 microseconds; a frame that took 5000
            // sleeps for the other 11666, and one over budget does not sleep. The rate is read
            // every frame, so a change applies at once.
            auto budget = std::chrono::microseconds(1000000 / fps);
            auto spent = Clock::now() - start;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    return 0;
}

void Runtime::SetManualDelta(float seconds) { g.options.manualDelta = seconds; }

ListenerId Runtime::AddHook(FramePhase phase, std::function<void()> hook) { return Hooks(phase).Add(std::move(hook)); }
void Runtime::RemoveHook(FramePhase phase, ListenerId id) { Hooks(phase).Remove(id); }

// Kept apart from the hooks, which Shutdown clears: listeners added here stay for later sessions.
Event<>& Runtime::ShutdownEvent() {
    static Event<> event;
    return event;
}

}  // namespace Engine
