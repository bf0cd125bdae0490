#pragma once
// Stand-in main components for the switchable scenes, for tests of the scene managers.
#include <string>

#include "core/GameSceneObject.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Routine.h"
#include "engine/kernel/Scene.h"

namespace TestSupport {

/// The main component of a test scene: registers itself in its manager's field while it exists and
/// reports its set-up done after a set number of frames.
class StandInScene : public Morvu::GameSceneObject {
public:
    StandInScene(Morvu::GameSceneObject** slot, int setupFrames) : m_slot(slot), m_setupFrames(setupFrames) {}

    Morvu::GameSceneObject** m_slot;
    int m_setupFrames;
    int m_showCount = 0;
    Morvu::GameStartParamPtr m_shownWith;
    bool m_setupWhenShown = false;

    void OnSceneShow(const Morvu::GameStartParamPtr& param) override {
        ++m_showCount;
        m_setupWhenShown = m_isSetup;
        m_shownWith = param;
    }

protected:
    void Awake() override { *m_slot = this; }
    void OnDestroy() override {
        if (*m_slot == this) *m_slot = nullptr;
    }
    void Start() override { StartRoutine(SetupCo()); }

private:
    Engine::Routine SetupCo() {
        for (int i = 0; i < m_setupFrames; ++i) co_await Engine::NextFrame();
        m_isSetup = true;
    }
};

/// Registers a scene whose one root object carries a stand-in main component.
inline void RegisterStandInScene(const std::string& sceneName, Morvu::GameSceneObject** slot, int setupFrames) {
    Engine::SceneManager::Register(sceneName, [=](Engine::Scene&) {
        Engine::GameObject::Create(sceneName)->AddComponent<StandInScene>(slot, setupFrames);
    });
}

}  // namespace TestSupport
