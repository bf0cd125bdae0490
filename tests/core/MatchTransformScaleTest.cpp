/*
 * Checks a component that copies the size of its rectangle into the local scale of a target
 * transform. The size is applied when the component is enabled and again in a frame after it has
 * changed, and not otherwise. The target must therefore be assigned before the component is
 * enabled, which is why the tests build on inactive objects and switch them on last.
 */
#include "core/MatchTransformScale.h"

#include <gtest/gtest.h>

#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"

namespace {

using Engine::RectPlacement;
using Engine::Vector3;
using Morvu::MatchTransformScale;

class MatchTransformScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The runtime is started for each test and shut down after it, so no object carries over;
        // it has to run before any object is created.
        Engine::Runtime::Init();
        canvas = Engine::UIBuilder::CreateCanvas("Canvas", nullptr, "Default", 0);
        frame = Engine::UIBuilder::CreateRect("Frame", &canvas->transform(),
                                              RectPlacement::Centered({0, 0}, {300, 120}));
        target = Engine::GameObject::Create("Target");
    }
    void TearDown() override { Engine::Runtime::Shutdown(); }

    /// The component on an inactive frame, pointed at the target, then the frame switched on.
    MatchTransformScale* Attach() {
        // On an active object AddComponent would enable the component at once, before the next
        // line could give it a target.
        frame->gameObject()->SetActive(false);
        auto* match = frame->gameObject()->AddComponent<MatchTransformScale>();
        match->m_targetTransform = &target->transform();
        frame->gameObject()->SetActive(true);
        return match;
    }

    Engine::Canvas* canvas = nullptr;
    Engine::RectTransform* frame = nullptr;
    Engine::GameObject* target = nullptr;
};

TEST_F(MatchTransformScaleTest, EnablingScalesTheTargetToTheRectangleSize) {
    Attach();
    // Width and height become x and y, while z is 1. No frame has run yet, so enabling alone must
    // have done this.
    EXPECT_EQ(target->transform().localScale(), Vector3(300, 120, 1));
}

TEST_F(MatchTransformScaleTest, TheTargetFollowsEachSizeChange) {
    Attach();
    frame->SetSize({50, 40});
    // A later resize is picked up during a frame, so the scale is read only after one has run.
    Engine::Runtime::Frame();
    EXPECT_EQ(target->transform().localScale(), Vector3(50, 40, 1));

    // A stretched rectangle changes size with its parent.
    Engine::RectTransform* inner = Engine::UIBuilder::CreateRect("Inner", &frame->transform(), RectPlacement::Fill());
    inner->gameObject()->SetActive(false);
    Engine::GameObject* innerTarget = Engine::GameObject::Create("InnerTarget");
    inner->gameObject()->AddComponent<MatchTransformScale>()->m_targetTransform = &innerTarget->transform();
    inner->gameObject()->SetActive(true);
    // The filling rectangle has no size of its own; it takes 50 by 40 from the frame.
    EXPECT_EQ(innerTarget->transform().localScale(), Vector3(50, 40, 1));
    frame->SetSize({80, 10});
    Engine::Runtime::Frame();
    EXPECT_EQ(innerTarget->transform().localScale(), Vector3(80, 10, 1));
}

TEST_F(MatchTransformScaleTest, AnUnchangedSizeLeavesTheTargetAlone) {
    Attach();
    // A scale that does not match the rectangle works as a marker: had the component written in
    // any of the three frames, it would be back at 300 by 120.
    target->transform().setLocalScale({7, 7, 1});
    Engine::Runtime::RunFrames(3);
    EXPECT_EQ(target->transform().localScale(), Vector3(7, 7, 1));
}

TEST_F(MatchTransformScaleTest, ACopyScalesItsOwnTarget) {
    Engine::GameObject* holder = Engine::GameObject::Create("Holder", &canvas->transform());
    // The inactive holder keeps the original component from being enabled, so its child stays at
    // scale 1.
    holder->SetActive(false);
    Engine::RectTransform* rect =
        Engine::UIBuilder::CreateRect("Rect", &holder->transform(), RectPlacement::Centered({0, 0}, {20, 30}));
    Engine::GameObject* child = Engine::GameObject::Create("Child", &rect->transform());
    rect->gameObject()->AddComponent<MatchTransformScale>()->m_targetTransform = &child->transform();

    // The copy goes under the active canvas and is enabled there. Its target reference must point
    // to the copied child, not to the original one.
    Engine::GameObject* copy = Engine::GameObject::Instantiate(*rect->gameObject(), &canvas->transform());
    ASSERT_NE(copy, nullptr);
    // Guards the call to front() below, which needs a child to exist.
    ASSERT_EQ(copy->transform().children().size(), 1u);
    EXPECT_EQ(copy->transform().children().front()->transform().localScale(), Vector3(20, 30, 1));
    EXPECT_EQ(child->transform().localScale(), Vector3(1, 1, 1));
}

}  // namespace
