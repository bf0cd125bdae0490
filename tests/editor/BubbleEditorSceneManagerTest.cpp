#include <gtest/gtest.h>

#include "core/BubbleEditorStartContext.h"
#include "core/GameSceneManager.h"
#include "editor/BubbleEditorSceneManager.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "tests/support/StandInScene.h"

using namespace Engine;
using namespace Morvu;
using TestSupport::StandInScene;

namespace {

class BubbleEditorSceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Init();
        TestSupport::RegisterStandInScene(BubbleEditorSceneManager::kSceneName, &BubbleEditorSceneManager::s_scene, 2);
        GameObject* app = GameObject::Create("App");
        m_switcher = app->AddComponent<GameSceneManager>();
        m_editor = app->AddComponent<BubbleEditorSceneManager>();
    }
    void TearDown() override {
        Runtime::Shutdown();
        SceneManager::ClearRegistry();
    }
    // The wait is bounded, so a stuck transition fails instead of hanging. A failed ASSERT leaves
    // only this helper, not the calling test, so check Main() before using it.
    void Switch(GameStartParamPtr param) {
        m_switcher->StartScene(SceneName::BubbleEditor, std::move(param));
        ASSERT_TRUE(Runtime::RunUntil([&] { return !m_switcher->m_isInTransition(); }, 20));
    }
    StandInScene* Main() const { return static_cast<StandInScene*>(BubbleEditorSceneManager::s_scene); }

    GameSceneManager* m_switcher = nullptr;
    BubbleEditorSceneManager* m_editor = nullptr;
};

TEST_F(BubbleEditorSceneManagerTest, RegistersAsTheEditorScene) {
    EXPECT_EQ(GameSceneManager::GetScene(SceneName::BubbleEditor), m_editor);
    EXPECT_EQ(BubbleEditorSceneManager::Instance(), m_editor);
}

TEST_F(BubbleEditorSceneManagerTest, LoadsTheEditorSceneAndShowsItOnceSetUp) {
    auto context = std::make_shared<BubbleEditorStartContext>();
    Switch(context);
    ASSERT_NE(Main(), nullptr);
    EXPECT_TRUE(Main()->IsSetup());
    EXPECT_EQ(Main()->m_showCount, 1);
    EXPECT_EQ(m_editor->m_gameStartContext, context);
    EXPECT_TRUE(SceneManager::IsSceneLoaded(BubbleEditorSceneManager::kSceneName));
}

TEST_F(BubbleEditorSceneManagerTest, LeavingUnloadsTheSceneAndTheNextSwitchLoadsItAgain) {
    Switch(nullptr);
    // A Ref turns false when its scene object is destroyed, where a raw pointer would dangle.
    Ref<StandInScene> first(Main());
    m_editor->DestroyScene();
    Runtime::Frame();
    EXPECT_FALSE(first);
    EXPECT_EQ(BubbleEditorSceneManager::s_scene, nullptr);
    EXPECT_FALSE(SceneManager::IsSceneLoaded(BubbleEditorSceneManager::kSceneName));

    Switch(nullptr);
    ASSERT_NE(Main(), nullptr);
    EXPECT_EQ(Main()->m_showCount, 1);
    EXPECT_EQ(SceneManager::sceneCount(), 2);  // the active scene and one editor scene
}

// No switch comes first, so DestroyScene has no scene to act on. Both queries are false here:
// unloaded is not simply the opposite of loaded.
TEST_F(BubbleEditorSceneManagerTest, NothingToUnloadWhenTheSceneIsAbsent) {
    m_editor->DestroyScene();
    Runtime::Frame();
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_FALSE(m_editor->IsSceneIsLoaded());
    EXPECT_FALSE(m_editor->IsSceneUnloaded());
}

}  // namespace
