/*
 * Gives view tests a running engine, a started factory and views cast to the class the test
 * expects. The runtime is initialised before a test and shut down after it. Factory stores the
 * factory and the parent transform that Make uses, and Make calls it without pools when none is
 * stored yet, so a test that needs its own pools must call Factory before its first Make.
 */
#pragma once
// A runtime with a started view factory, and views made from definitions.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/BubbleView.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "view/BubbleFactory.h"
#include "view/BubbleResource.h"

namespace TestSupport {

class ViewFixture : public ::testing::Test {
protected:
    using BubbleDef = Morvu::BubbleGameNS::BubbleDef;
    using BubbleFactory = Morvu::BubbleGameNS::BubbleFactory;
    using BubbleKind = Morvu::BubbleGameNS::BubbleKind;
    using BubbleView = Morvu::BubbleGameNS::BubbleView;
    using Tag = Morvu::BubbleGameNS::BubbleTagDef::Tag;

    void SetUp() override { Engine::Runtime::Init(); }
    void TearDown() override { Engine::Runtime::Shutdown(); }

    static BubbleFactory::BubblePoolContext Pool(BubbleKind::Type type, int preload, int max) {
        BubbleFactory::BubblePoolContext pool;
        pool.bubbleDef.kindType = type;
        pool.preloadCount = preload;
        pool.maxCount = max;
        return pool;
    }
    /// A started factory with these pools; the preload routine has run up to its first wait.
    BubbleFactory* Factory(std::vector<BubbleFactory::BubblePoolContext> pools = {}) {
        auto* made = Engine::GameObject::Create("BubbleFactory")->AddComponent<BubbleFactory>();
        // The pools are assigned after AddComponent but before the frame that starts the factory,
        // so that its preload finds them.
        made->m_poolDef = std::move(pools);
        parent = &Engine::GameObject::Create("Parent")->transform();
        Engine::Runtime::Frame();
        factory = made;
        return made;
    }
    static BubbleDef Def(BubbleKind::Type type, uint8_t color = 1, Tag tags = Tag::None) {
        BubbleDef def;
        def.kindType = type;
        def.color = color;
        def.tags = tags;
        return def;
    }
    /// A view of the definition's type, constructed for a definition the fixture keeps.
    template <typename View>
    View* Make(const BubbleDef& def) {
        if (factory == nullptr) Factory();
        // The view gets a raw pointer to the definition. Holding each copy in a unique_ptr keeps
        // its address fixed when the vector grows, and the copies outlive TearDown because the
        // fixture's members are destroyed after it.
        m_defs.push_back(std::make_unique<BubbleDef>(def));
        BubbleView* view = factory->CreateBubbleViewFromPool(m_defs.back().get(), parent, true);
        auto* typed = dynamic_cast<View*>(view);
        // A view of another class is recorded as a failure, but the test goes on and null is
        // returned, since an ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(typed, nullptr) << BubbleKind::ToString(def.kindType);
        return typed;
    }
    static Morvu::BubbleGameNS::BubbleResource& Resource() { return *Morvu::BubbleGameNS::BubbleResource::Instance(); }

    BubbleFactory* factory = nullptr;
    Engine::Transform* parent = nullptr;
    Engine::LogCapture log;

private:
    std::vector<std::unique_ptr<BubbleDef>> m_defs;
};

}  // namespace TestSupport
