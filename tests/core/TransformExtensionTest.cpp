/*
 * Checks that each setter changes one coordinate and keeps the other two, in world or in local
 * space. The child sits under a moved and scaled parent, so the two spaces give different numbers
 * and a mix-up would show.
 */
#include "core/TransformExtension.h"

#include <gtest/gtest.h>

#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"

namespace {

using Engine::Transform;
using Engine::Vector3;
using Morvu::TransformExtension;

class TransformExtensionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Init();
        Engine::GameObject* parent = Engine::GameObject::Create("Parent");
        parent->transform().setPosition({10, 20, 1});
        parent->transform().setLocalScale({2, 2, 1});
        // With the parent at (10, 20, 1) and scale (2, 2, 1), local (1, 2, 3) puts the child at
        // world (12, 24, 4).
        m_child = &Engine::GameObject::Create("Child", &parent->transform())->transform();
        m_child->setLocalPosition({1, 2, 3});
    }
    void TearDown() override { Engine::Runtime::Shutdown(); }
    Transform* m_child = nullptr;
};

TEST_F(TransformExtensionTest, WorldSettersReplaceOneWorldCoordinate) {
    TransformExtension::SetWorldX(*m_child, 0);
    EXPECT_EQ(m_child->position(), Vector3(0, 24, 4));
    TransformExtension::SetWorldY(*m_child, 30);
    EXPECT_EQ(m_child->position(), Vector3(0, 30, 4));
    TransformExtension::SetWorldZ(*m_child, -1);
    EXPECT_EQ(m_child->position(), Vector3(0, 30, -1));
    // World values are converted back through the parent: (0 - 10) / 2 = -5, (30 - 20) / 2 = 5 and
    // (-1 - 1) / 1 = -2.
    EXPECT_EQ(m_child->localPosition(), Vector3(-5, 5, -2));
}

TEST_F(TransformExtensionTest, LocalSettersReplaceOneLocalCoordinate) {
    TransformExtension::SetLocalX(*m_child, 7);
    TransformExtension::SetLocalY(*m_child, 8);
    // Z still holds its starting 3, so the two earlier calls left it alone.
    EXPECT_EQ(m_child->localPosition(), Vector3(7, 8, 3));
    TransformExtension::SetLocalZ(*m_child, 9);
    EXPECT_EQ(m_child->localPosition(), Vector3(7, 8, 9));
}

}  // namespace
