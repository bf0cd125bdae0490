// What a frame shows while a bomb blasts and its cut-off bubbles drop: the blast's sparks over the board and
// the drop bursts where the bubbles land.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/kernel/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "specials/SpecialFixture.h"
#include "support/RenderedFrame.h"
#include "view/EffectManager.h"

namespace {

using namespace SpecialTest;

class EffectPictureTest : public SpecialFixture {
protected:
    void SetUp() override {
        SpecialFixture::SetUp();
        m_hook = Engine::Runtime::AddHook(Engine::FramePhase::Update, [] { RecycleParticlePool::s_updateEvent.Invoke(); });
        effects = presentation->m_effectManager;
    }
    void TearDown() override {
        Engine::Runtime::RemoveHook(Engine::FramePhase::Update, m_hook);
        SpecialFixture::TearDown();
    }
    std::string PicturePath(const std::string& name) const {
        const char* dir = std::getenv("MORVU_PICTURE_DIR");
        return (dir != nullptr && *dir != '\0' ? std::string(dir) : m_root.path()) + "/" + name;
    }
    /// The screen box (origin bottom left) around every particle of a pool's running effects.
    Engine::Rect ScreenBoundsOf(const RecycleParticlePool& pool) const {
        Engine::Camera* camera = Engine::Camera::main();
        Engine::Rect box{};
        bool any = false;
        for (auto* node = pool.m_runningObjects.First(); node != nullptr; node = node->Next()) {
            std::vector<Engine::ParticleSystem*> systems;
            node->Value()->gameObject()->GetComponentsInChildren(systems);
            for (Engine::ParticleSystem* ps : systems) {
                if (ps->particleCount() == 0) continue;
                const Engine::Rect r = ps->bounds();
                const Engine::Vector3 lo = camera->WorldToScreenPoint({r.x, r.y, 0});
                const Engine::Vector3 hi = camera->WorldToScreenPoint({r.x + r.width, r.y + r.height, 0});
                const Engine::Rect s{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
                if (!any) box = s;
                else {
                    const float x0 = std::min(box.x, s.x), y0 = std::min(box.y, s.y);
                    const float x1 = std::max(box.x + box.width, s.x + s.width), y1 = std::max(box.y + box.height, s.y + s.height);
                    box = {x0, y0, x1 - x0, y1 - y0};
                }
                any = true;
            }
        }
        return box;
    }

    EffectManager* effects = nullptr;

private:
    Engine::ListenerId m_hook = 0;
};

TEST_F(EffectPictureTest, ABombBlastAndTheDropsItCutsOffShowTheirParticles) {
    // A bomb under the roof with two columns hanging from its ring; the blast cuts the columns off.
    std::vector<Json> bubbles = Join(Row(0, -3, 3), {B(0, -1, Kind::Bomb)});
    for (int y = -2; y >= -6; --y)
        for (int x : {-1, 1}) bubbles.push_back(B(x, y, Kind::Color, y % 2 == 0 ? 2 : 3));
    LoadRound(Level(bubbles));
    Shoot(Def(Kind::Color, 4), {0, -2});
    ASSERT_GT(StepUntil([&] { return effects->m_bombPool->runningCount() > 0; }), 0);
    Steps(4);
    ASSERT_TRUE(Engine::Display::SaveFramePng(PicturePath("effects_bomb_blast.png")));
    {
        Testing::RenderedFrame frame(PicturePath("effects_bomb_blast.png"));
        ASSERT_TRUE(frame.ok());
        const Engine::Rect blast = ScreenBoundsOf(*effects->m_bombPool);
        ASSERT_GT(blast.width, 20.0f);
        // The blast's orange sparks are on screen over the board.
        EXPECT_GT(frame.CountNear(blast, {1.0f, 0.6f, 0.15f, 1.0f}, 0.35f), 30);
    }
    // The cut-off bubbles fall and burst where they land.
    ASSERT_GT(StepUntil([&] { return effects->m_bubbleDropBurstPool->runningCount() > 0; }), 0);
    Steps(3);
    ASSERT_TRUE(Engine::Display::SaveFramePng(PicturePath("effects_drop_burst.png")));
    Testing::RenderedFrame frame(PicturePath("effects_drop_burst.png"));
    ASSERT_TRUE(frame.ok());
    const Engine::Rect landing = ScreenBoundsOf(*effects->m_bubbleDropBurstPool);
    ASSERT_GT(landing.width, 10.0f);
    EXPECT_GT(frame.CountNear(landing, {1.0f, 1.0f, 0.85f, 1.0f}, 0.3f), 10);
    // Everything goes back to its pool once over.
    ASSERT_TRUE(RunUntilDropsLanded());
    EXPECT_GT(StepUntil([&] {
                  return effects->m_bombPool->runningCount() == 0 && effects->m_bubbleDropBurstPool->runningCount() == 0;
              }),
              0);
    EXPECT_GT(effects->m_bubbleDropBurstPool->idleCount(), 0);
}

}  // namespace
