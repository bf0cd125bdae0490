/*
 * Sets up the runtime, a panel manager and a store of panel templates for the panel tests.
 * Templates sit under an inactive holder and are listed with the manager, which creates the panels
 * from them. RecordingPanel writes its hooks to one global log, so tests can compare the order and
 * the frame of each call. Animated templates use either an Animator or the fake clip player, with
 * the same show and hide lengths.
 */
#pragma once
// A headless runtime with one scene panel manager, and a panel that records its hooks with frame numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ScenePanelManager.h"
#include "core/UIPanel.h"
#include "engine/anim/Animator.h"
#include "engine/anim/IClipPlayer.h"
#include "engine/core/Time.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBuilder.h"

namespace Testing {

/// Every hook call as "name:hook@frame", in the order they happen.
inline std::vector<std::string> g_panelLog;

// Records hooks and has a completion code to poll. Lifecycle overrides call UIPanel first, so the
// base has done its part before the entry is written.
class RecordingPanel : public Morvu::UIPanel {
public:
    enum class CompletionCode : int { None = 0, Done = 1 };
    CompletionCode m_completionCode = CompletionCode::None;

    void OnInstantiateFromTemplate() override { Note("OnInstantiateFromTemplate"); }
    void OnBackKeyClick() override { Note("OnBackKeyClick"); }
    void OnCloseClick() override {
        Note("OnCloseClick");
        // A code that is already set is kept, so a later close click does not replace an earlier
        // answer.
        if (m_completionCode == CompletionCode::None) m_completionCode = CompletionCode::Done;
    }

protected:
    void Awake() override {
        UIPanel::Awake();
        Note("Awake");
    }
    void Start() override {
        UIPanel::Start();
        Note("Start");
    }
    void OnEnable() override {
        UIPanel::OnEnable();
        Note("OnEnable");
    }
    void OnDisable() override {
        UIPanel::OnDisable();
        Note("OnDisable");
    }
    void OnPreOpenPanel() override { Note("OnPreOpenPanel"); }
    void OnOpenPanelStart() override { Note("OnOpenPanelStart"); }
    void OnOpenPanelCompleted() override { Note("OnOpenPanelCompleted"); }
    void OnClosePanel() override { Note("OnClosePanel"); }
    void OnClosePanelCompleted() override { Note("OnClosePanelCompleted"); }
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }

    void Note(const char* hook) {
        // A panel object named "A" that is enabled in frame 1 logs "A:OnEnable@1".
        g_panelLog.push_back(gameObject()->name() + ":" + hook + "@" + std::to_string(Engine::Time::frameCount()));
    }
};

/// A second panel type, for the lookups by type.
class OtherPanel : public RecordingPanel {};

/// A clip player whose clips play for their lengths in scaled game time.
class FakeClipPlayer : public Engine::Component, public Engine::IClipPlayer {
public:
    struct Clip {
        std::string name;
        float length;
        float time = 0.0f;
        bool playing = false;
    };
    std::vector<Clip> clips;
    int samples = 0;

    // Returns the first clip with the name, or null. The pointer goes into the vector, so it is
    // invalid once clips are added or replaced.
    Clip* Find(const std::string& name) {
        for (Clip& c : clips)
            if (c.name == name) return &c;
        return nullptr;
    }
    bool HasClip(const std::string& name) const override {
        // Find is not const because it hands out a writable clip; the cast is harmless here since
        // the result is only compared with null.
        return const_cast<FakeClipPlayer*>(this)->Find(name) != nullptr;
    }
    void Play(const std::string& name) override {
        // Others are stopped before the lookup, so one clip plays at a time and an unknown name
        // leaves nothing playing.
        for (Clip& c : clips) c.playing = false;
        if (Clip* c = Find(name)) {
            c->playing = true;
            c->time = 0.0f;
        }
    }
    bool IsPlaying() const override {
        for (const Clip& c : clips)
            if (c.playing) return true;
        return false;
    }
    bool IsPlaying(const std::string& name) const override {
        const Clip* c = const_cast<FakeClipPlayer*>(this)->Find(name);
        return c && c->playing;
    }
    void SampleClipEnd(const std::string& name) override {
        // Only the time jumps to the end; the playing flag is untouched. The sample is counted
        // even when no clip has the name.
        if (Clip* c = Find(name)) c->time = c->length;
        ++samples;
    }
    void AdvanceClipTime(const std::string& name, float seconds) override {
        if (Clip* c = Find(name)) Advance(*c, seconds);
    }
    void Sample() override { ++samples; }

protected:
    void Update() override {
        for (Clip& c : clips) Advance(c, Engine::Time::deltaTime());
    }

private:
    static void Advance(Clip& c, float seconds) {
        // A stopped clip keeps its time, so advancing it by hand has no effect until Play starts
        // it again.
        if (!c.playing) return;
        c.time += seconds;
        // The small tolerance absorbs rounding: thirty steps of 1/60 second may add up to slightly
        // less than 0.5, and the clip would then last one frame too long.
        if (c.time >= c.length - 1e-6f) c.playing = false;
    }
};

// Selects which animation component AddTemplate puts on the template, if any.
enum class PanelAnimation { None, Animator, Clips };

class PanelFixture : public ::testing::Test {
protected:
    static constexpr float kShowSeconds = 0.5f;  // 30 frames
    static constexpr float kHideSeconds = 0.25f; // 15 frames

    void SetUp() override {
        Engine::Runtime::Init();
        g_panelLog.clear();
        Engine::GameObject* panels = Engine::GameObject::Create("Panels");
        manager = panels->AddComponent<Morvu::ScenePanelManager>();
        manager->m_panelRootTransform = &Engine::GameObject::Create("PanelRoot", &panels->transform())->transform();
        holder = Engine::GameObject::Create("Templates");
        // Under an inactive parent the templates are never enabled, so they do not run as live
        // panels and fill the log.
        holder->SetActive(false);
        Engine::Runtime::Frame();  // frame 1: tests act between frames 1 and 2
    }
    void TearDown() override {
        Engine::Runtime::Shutdown();
        // Cleared after the shutdown, because destroying live panels can still call hooks that
        // write to the log.
        g_panelLog.clear();
    }

    /// A panel template with a canvas and, optionally, its animation; added to the manager's list.
    template <typename T = RecordingPanel>
    T* AddTemplate(const std::string& name, PanelAnimation animation = PanelAnimation::None) {
        Engine::Canvas* canvas = Engine::UIBuilder::CreateCanvas(name, &holder->transform(), "UI", 0);
        Engine::GameObject* object = canvas->gameObject();
        if (animation == PanelAnimation::Animator) {
            auto* animator = object->AddComponent<Engine::Animator>();
            // Show and Hide have the same lengths as in the clip variant, so a test can expect the
            // same frame counts from both.
            animator->AddState("Idle", 1.0f, true);
            animator->AddState("Show", kShowSeconds);
            animator->AddState("Hide", kHideSeconds);
        } else if (animation == PanelAnimation::Clips) {
            auto* clips = object->AddComponent<FakeClipPlayer>();
            clips->clips = {{"Show", kShowSeconds}, {"Hide", kHideSeconds}};
        }
        // Added after the canvas and the animation component, so both are already on the object
        // when the panel joins it.
        T* panel = object->AddComponent<T>();
        panel->m_canvas = canvas;
        manager->m_panelTemplateList.emplace_back(panel);
        // This is the template, not a panel on screen; tests get a live copy from the manager's
        // CreatePanel.
        return panel;
    }

    /// Opens a copy of template "A" and then one of "B" (the newer).
    std::pair<RecordingPanel*, OtherPanel*> OpenTwo() {
        AddTemplate("A");
        AddTemplate<OtherPanel>("B");
        RecordingPanel* a = manager->CreatePanel<RecordingPanel>();
        OtherPanel* b = manager->CreatePanel<OtherPanel>();
        // Both open calls happen without a frame in between, so the caller decides when the
        // runtime moves on.
        a->OpenPanel();
        b->OpenPanel();
        return {a, b};
    }

    static int Frame() { return Engine::Time::frameCount(); }
    // Builds the same text as RecordingPanel's Note: At("A:Start", 2) is "A:Start@2".
    static std::string At(const std::string& entry, int frame) { return entry + "@" + std::to_string(frame); }
    static std::vector<std::string> TakeLog() {
        std::vector<std::string> log;
        // The swap empties the global log, so each call returns only what was recorded since the
        // last one.
        log.swap(g_panelLog);
        return log;
    }
    // Needs m_canvas, which AddTemplate sets on the template; a higher sorting order is drawn in
    // front.
    static int Order(Morvu::UIPanel* panel) { return panel->m_canvas->sortingOrder(); }

    Morvu::ScenePanelManager* manager = nullptr;
    Engine::GameObject* holder = nullptr;
};

}  // namespace Testing
