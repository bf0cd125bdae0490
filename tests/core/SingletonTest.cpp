/*
 * Checks that the first component to run its creation hook becomes the shared instance and that
 * later ones remove themselves. Destruction takes effect at the end of a frame, so the tests look
 * at the instance both before and after advancing one. The runtime is started and shut down around
 * each test.
 */
#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/kernel/Runtime.h"

using namespace Engine;
using namespace Morvu;

namespace {

/// A single-instance component that counts how far its own creation hook got.
class AudioDesk : public Singleton<AudioDesk> {
public:
    int m_ownSetups = 0;

protected:
    // The base hook must run first because it settles whether this component is the duplicate.
    // Returning early then keeps a doomed component from doing its own setup.
    void Awake() override {
        Singleton::Awake();
        if (isDuplicate()) return;
        ++m_ownSetups;
    }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Init(); }
    void TearDown() override { Runtime::Shutdown(); }
};

TEST_F(SingletonTest, FirstInstanceIsTheInstance) {
    EXPECT_FALSE(AudioDesk::instanceExists());
    auto* first = GameObject::Create("first")->AddComponent<AudioDesk>();
    EXPECT_EQ(AudioDesk::Instance(), first);
    EXPECT_TRUE(AudioDesk::instanceExists());
    EXPECT_EQ(first->m_ownSetups, 1);
}

TEST_F(SingletonTest, SecondInstanceLogsAndRemovesItsObject) {
    auto* first = GameObject::Create("first")->AddComponent<AudioDesk>();
    LogCapture log;
    GameObject* secondObject = GameObject::Create("second");
    auto* second = secondObject->AddComponent<AudioDesk>();
    // A Ref turns false once its object is destroyed, whereas the raw pointer must not be used
    // after the frame.
    Ref<GameObject> secondRef(secondObject);
    EXPECT_EQ(log.Messages(LogLevel::Error), (std::vector<std::string>{"Singleton Duplicate"}));
    EXPECT_EQ(second->m_ownSetups, 0);
    EXPECT_EQ(AudioDesk::Instance(), first);
    Runtime::Frame();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(AudioDesk::Instance(), first);
}

TEST_F(SingletonTest, DestroyingAnotherComponentLeavesTheInstance) {
    auto* first = GameObject::Create("first")->AddComponent<AudioDesk>();
    // Deactivating the object before adding the component keeps its creation hook from running, so
    // it never registers or counts as a duplicate. Its destruction must therefore leave the
    // registered instance in place.
    GameObject* inactive = GameObject::Create("inactive");
    inactive->SetActive(false);
    inactive->AddComponent<AudioDesk>();  // never created as far as the hooks go
    Destroy(inactive);
    Runtime::Frame();
    EXPECT_EQ(AudioDesk::Instance(), first);
}

TEST_F(SingletonTest, DestroyingTheInstanceClearsIt) {
    auto* first = GameObject::Create("first")->AddComponent<AudioDesk>();
    Destroy(first);
    EXPECT_EQ(AudioDesk::Instance(), first);  // until the end of the frame
    Runtime::Frame();
    EXPECT_EQ(AudioDesk::Instance(), nullptr);
    EXPECT_FALSE(AudioDesk::instanceExists());
    // A cleared slot lets a later component register as a first instance.
    auto* next = GameObject::Create("next")->AddComponent<AudioDesk>();
    EXPECT_EQ(AudioDesk::Instance(), next);
}

}  // namespace
