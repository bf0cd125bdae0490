// Modified-bubble bursts with their sign, and the one pooled trail of a colour shot.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "board/BubbleDef.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "specials/SpecialFixture.h"
#include "view/BubbleResource.h"
#include "view/ColorBubbleView.h"
#include "view/EffectLibrary.h"
#include "view/ModifiedBubbleEffectManager.h"

namespace {

using namespace EffectTest;
using namespace Morvu::BubbleGameNS;

// A shot here is only a view with a def and a "Base" child, because the controller hangs the trail
// under m_baseTransform. That base is where the tests look for trails.
class TrailTest : public EffectFixture {
protected:
    void SetUp() override {
        // The base set-up starts the runtime, so it has to run before the controller is created.
        EffectFixture::SetUp();
        trails = EffectLibrary::CreateTrailController(nullptr);
    }
    ColorBubbleView* Shot(uint8_t color) {
        // The view gets a raw pointer to the def, so m_defs owns it for the whole test. Holding
        // the defs by unique_ptr keeps their addresses fixed when a second shot makes the vector
        // grow.
        auto& def = m_defs.emplace_back(std::make_unique<BubbleDef>());
        def->kindType = BubbleKind::Type::Color;
        def->color = color;
        Engine::GameObject* object = Engine::GameObject::Create("Shot");
        auto* view = object->AddComponent<ColorBubbleView>();
        view->m_baseTransform = &Engine::GameObject::Create("Base", &object->transform())->transform();
        view->m_def = def.get();
        return view;
    }
    static int Trails(const ColorBubbleView& view) {
        int n = 0;
        // Each matching direct child adds 1. A trail that went back to its controller is no longer
        // a child of the base and drops out of the count.
        for (const auto& child : view.m_baseTransform->children()) n += child->name() == BubbleTrailController::kTrailName;
        return n;
    }

    BubbleTrailController* trails = nullptr;
    std::vector<std::unique_ptr<BubbleDef>> m_defs;
};

TEST_F(TrailTest, AColourShotGetsOneTrailInItsSkinsTrailColour) {
    ColorBubbleView* view = Shot(3);
    trails->AddTrail(view);
    // The second call on the same shot must leave the trail it already has and add no other, so
    // the count below stays 1.
    trails->AddTrail(view);
    EXPECT_EQ(Trails(*view), 1);
    auto* trail = view->m_baseTransform->Find("Trail")->gameObject()->GetComponent<BubbleTrailEffect>();
    const Engine::Color color = BubbleResource::Instance()->GetColorDesc(3).trailColor;
    EXPECT_EQ(trail->m_mainParticleSystem->main.startColor, color);
    EXPECT_EQ(trail->m_starParticleSystem->main.startColor, color);
    EXPECT_TRUE(trail->m_mainParticleSystem->isEmitting());
    EXPECT_TRUE(trail->m_starParticleSystem->isEmitting());
    // Particles come out as time passes, so the count is read after five frames, about 0.08
    // seconds.
    Frames(5);
    EXPECT_GT(trail->m_mainParticleSystem->particleCount(), 0);
}

TEST_F(TrailTest, ATakenBackTrailVanishesAndComesBackAtTheNextShotsOriginInItsColour) {
    ColorBubbleView* first = Shot(2);
    trails->AddTrail(first);
    Frames(5);
    auto* trail = first->m_baseTransform->Find("Trail")->gameObject()->GetComponent<BubbleTrailEffect>();
    // Moved off its origin on purpose: the zero position checked at reuse then proves that the
    // pooled trail was put back in place.
    trail->transform().setLocalPosition({0.3f, 0.2f, 0.0f});
    trails->RemoveTrail(first);
    EXPECT_EQ(Trails(*first), 0);
    EXPECT_FALSE(trail->gameObject()->activeSelf());
    // A removed trail waits inactive under the controller with its particles cleared, so that
    // nothing of the first shot shows on the next one.
    EXPECT_EQ(trail->transform().parent(), &trails->transform());
    EXPECT_EQ(trail->m_mainParticleSystem->particleCount(), 0);
    EXPECT_EQ(trails->m_pools.Count(), 1);
    trails->RemoveTrail(first);  // no trail: nothing
    EXPECT_EQ(trails->m_pools.Count(), 1);

    ColorBubbleView* second = Shot(6);
    trails->AddTrail(second);
    // The pool falling from 1 to 0, with the same transform under the second shot's base, shows
    // that the idle trail was taken and no new one made.
    EXPECT_EQ(trails->m_pools.Count(), 0);
    EXPECT_EQ(second->m_baseTransform->Find("Trail"), &trail->transform());
    EXPECT_EQ(trail->transform().localPosition(), (Engine::Vector3{0, 0, 0}));
    EXPECT_EQ(trail->m_mainParticleSystem->main.startColor, BubbleResource::Instance()->GetColorDesc(6).trailColor);
}

class BurstTest : public SpecialTest::SpecialFixture {
protected:
    // Reached through the presentation's effect manager, the same object whose ResetState the last
    // test calls, so that reset has to pass on to these bursts.
    ModifiedBubbleEffectManager& bursts() { return *presentation->m_effectManager->m_modifiedBubbleEffectManager; }
};

TEST_F(BurstTest, AModifiedBubbleBurstsWithItsSignAtItsCellAndGoesWhenDone) {
    using namespace SpecialTest;
    // No step runs between the two plays, so the first burst is still listed when the second
    // starts: back() is the newest and front() stays the one with the add sign.
    for (bool add : {true, false}) {
        OnBoardBubble bubble;
        bubble.def.pos = {1, -2};
        bubble.def.modifiedAddState = add;
        bursts().PlayBurstEffect(bubble);
        ModifiedBubbleBurstEffect* burst = bursts().m_effects.back();
        EXPECT_EQ(burst->m_renderer->sprite(), add ? bursts().m_addSprite : bursts().m_minusSprite);
        // The expected place comes from the board's own conversion of the cell. Depth is left out
        // of the comparison.
        const Engine::Vector3 cell = board->OffsetPointToWorldPosition({1, -2});
        EXPECT_NEAR(burst->transform().position().x, cell.x, 1e-5f);
        EXPECT_NEAR(burst->transform().position().y, cell.y, 1e-5f);
    }
    ModifiedBubbleBurstEffect* burst = bursts().m_effects.front();
    // The animation lets the particles go part way through; the burst ends after both are over.
    EXPECT_GT(StepUntil([&] { return burst->m_burstParticleSystem->IsAlive(true); }), 0);
    EXPECT_GT(StepUntil([&] { return bursts().m_effects.empty(); }), 0);
    // The empty list shows that the manager let go of both bursts; the empty container shows that
    // their objects went too.
    EXPECT_EQ(bursts().m_effectContainerTransfrom->childCount(), 0);
}

TEST_F(BurstTest, AResetDestroysEveryBurstAtOnce) {
    OnBoardBubble bubble;
    bubble.def.pos = {0, -1};
    bursts().PlayBurstEffect(bubble);
    // A second burst in the same cell gives the reset more than one to clear.
    bursts().PlayBurstEffect(bubble);
    Steps(3);
    presentation->m_effectManager->ResetState();
    // The list must be empty straight after the reset, while the container is counted one step
    // later, when the destroyed objects have left it.
    EXPECT_TRUE(bursts().m_effects.empty());
    Steps(1);
    EXPECT_EQ(bursts().m_effectContainerTransfrom->childCount(), 0);
}

}  // namespace
