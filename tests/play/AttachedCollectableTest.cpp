// Collectable items on colour bubbles: attached by a spawn (which the game never starts by itself), counted
// when their bubble leaves the board, removed uncounted with a destroyed view; frames of 1/60 s.
#include <gtest/gtest.h>

#include <string>

#include "board/BubbleDefExtension.h"
#include "board/BubbleSystem.h"
#include "board/BubbleView.h"
#include "board/OnBoardBubble.h"
#include "engine/anim/Animator.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Object.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "play/AttachedBubbleView.h"
#include "play/CollectAttachedBubbleController.h"
#include "support/ShotFixture.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Tag = BubbleTagDef::Tag;
using Type = BubbleKind::Type;

/// Reds at (-1, 0) and (0, 0), a blue with a fire elf at (1, 0), a wood bubble at (2, 0) and a blue at (3, 0).
constexpr const char* kLevel = R"({"bubbleColors":[1,2],"ballCount":9,"bubbles":[
    {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
    {"pos":{"x":0,"y":0},"kindType":1,"color":1},
    {"pos":{"x":1,"y":0},"kindType":1,"color":2,"tags":1024},
    {"pos":{"x":2,"y":0},"kindType":7,"color":0},
    {"pos":{"x":3,"y":0},"kindType":1,"color":2}]})";

class AttachedCollectableTest : public TestSupport::ShotFixture {
protected:
    /// An item: its icon, a cover and a half-second "Collect" state.
    void MakeTemplate() {
        templateObject = Engine::GameObject::Create("ItemTemplate");
        templateObject->SetActive(false);
        auto* item = templateObject->AddComponent<AttachedBubbleView>();
        item->m_renderer = templateObject->AddComponent<Engine::SpriteRenderer>();
        item->m_renderer->setSprite(Engine::ArtCatalogue::Shared().Get("effect/star"));
        Engine::GameObject* cover = Engine::GameObject::Create("Cover", &templateObject->transform());
        item->m_coverSprite = cover->AddComponent<Engine::SpriteRenderer>();
        item->m_animator = templateObject->AddComponent<Engine::Animator>();
        item->m_animator->AddState("Idle", 1.0f, true);
        item->m_animator->AddState(AttachedBubbleView::kCollectState, 0.5f);
    }
    CollectAttachedBubbleController& items() const { return *game->m_collectAttachedBubbleController; }
    static bool HasItem(const OnBoardBubble* bubble) {
        return bubble->attachedBubbleView != nullptr && BubbleDefExtension::HasAnyTag(bubble->def, Tag::AttachedCollectable);
    }

    Engine::GameObject* templateObject = nullptr;
};

TEST_F(AttachedCollectableTest, ALevelStartsWithoutTemplateItemsOrCount) {
    LoadRound(kLevel);
    EXPECT_EQ(items().m_attachableBubbleViewTemplate, nullptr);
    EXPECT_EQ(items().GetIcon(), nullptr);
    EXPECT_EQ(items().m_collectItemCount, 0);
    for (OnBoardBubble* bubble : board->m_bubbles) EXPECT_FALSE(HasItem(bubble));
}

TEST_F(AttachedCollectableTest, ASpawnAttachesToPlainColourBubblesOnlyAndHoldsTheSystemBusyMeanwhile) {
    LoadRound(kLevel);
    MakeTemplate();
    items().SetAttachableViewTemplate(templateObject, 5);
    EXPECT_EQ(items().GetIcon(), Engine::ArtCatalogue::Shared().Get("effect/star"));
    items().SpawnAttachedBubbleOnLevel();
    EXPECT_TRUE(bubbleSystem->IsBusy());
    EXPECT_TRUE(game->IsBusy());
    // Three eligible bubbles on screen: a frame, then 0.15 s after each.
    const int frames = StepUntil([&] { return !bubbleSystem->IsBusy(); });
    EXPECT_EQ(frames, 1 + 3 * 9);
    EXPECT_TRUE(HasItem(At(-1, 0)));
    EXPECT_TRUE(HasItem(At(0, 0)));
    EXPECT_TRUE(HasItem(At(3, 0)));
    EXPECT_FALSE(HasItem(At(1, 0))) << "it carries a fire elf";
    EXPECT_FALSE(HasItem(At(2, 0))) << "wood";
    EXPECT_EQ(items().m_attachedBubbleViewList.size(), 3u);
    auto* item = static_cast<AttachedBubbleView*>(At(3, 0)->attachedBubbleView);
    EXPECT_EQ(item->transform().parent(), &At(3, 0)->bubbleView->transform());
    EXPECT_EQ(item->transform().localPosition(), (Engine::Vector3{0, 0, 0}));
    EXPECT_EQ(items().m_collectItemCount, 0);
    // A second spawn finds nothing left to take.
    items().SpawnAttachedBubbleOnLevel();
    EXPECT_FALSE(bubbleSystem->IsBusy());
}

TEST_F(AttachedCollectableTest, WithAMaximumOfZeroTheSpawnStillTakesAndReleasesTheLock) {
    LoadRound(kLevel);
    MakeTemplate();
    items().SetAttachableViewTemplate(templateObject, 0);
    items().SpawnAttachedBubbleOnLevel();
    EXPECT_TRUE(bubbleSystem->IsBusy());
    Step();
    EXPECT_FALSE(bubbleSystem->IsBusy());
    for (OnBoardBubble* bubble : board->m_bubbles) EXPECT_FALSE(HasItem(bubble));
}

TEST_F(AttachedCollectableTest, AnItemIsCountedTheMomentItsBubbleBurstsAndGoesWhenItsCollectionIsOver) {
    LoadRound(kLevel);
    MakeTemplate();
    items().SetAttachableViewTemplate(templateObject, 5);
    items().SpawnAttachedBubbleOnLevel();
    StepUntil([&] { return !bubbleSystem->IsBusy(); });
    auto* item = static_cast<AttachedBubbleView*>(At(0, 0)->attachedBubbleView);
    ASSERT_NE(item, nullptr);
    const Engine::Ref<AttachedBubbleView> alive(item);
    // A red under the two reds pops them.
    Shoot(Def(Type::Color, 1), {0, -1});
    ASSERT_GT(StepUntil([&] { return items().m_collectItemCount == 2; }), 0);
    ASSERT_NE(alive.get(), nullptr) << "counted before its animation ends";
    EXPECT_EQ(item->transform().parent(), bubbleSystem->m_rootTransform);
    EXPECT_FALSE(item->m_coverSprite->gameObject()->activeSelf());
    EXPECT_EQ(item->m_renderer->sortingOrder(), CollectAttachedBubbleController::kCollectSortingOrder);
    EXPECT_TRUE(item->m_animator->GetCurrentAnimatorStateInfo(0).IsName(AttachedBubbleView::kCollectState));
    // Half a second of "Collect" from its own bubble's pop (the two reds pop a few frames apart), then it goes.
    const int gone = StepUntil([&] { return alive.get() == nullptr; });
    EXPECT_NEAR(gone, 30, 4);
    EXPECT_TRUE(HasItem(At(3, 0)));
    // A level reset drops the template and the count.
    items().ResetState();
    EXPECT_EQ(items().m_collectItemCount, 0);
    EXPECT_EQ(items().GetIcon(), nullptr);
}

}  // namespace
