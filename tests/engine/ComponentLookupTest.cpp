// Looking components up by class, base class and interface, including on copies of templates.
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"

using namespace Engine;
using namespace EngineTests;

namespace {
class Speaker {
public:
    virtual ~Speaker() = default;
    virtual int Say() const = 0;
};
class Counter {
public:
    virtual ~Counter() = default;
    int count = 0;
};
// Adds nothing of its own; a lookup by Base has to find the derived Loud.
class Base : public Component {};
// Interfaces after the component base, so the interface sits at an offset inside the object.
class Loud : public Base, public Counter, public Speaker {
public:
    int Say() const override { return 2; }
};
class Quiet : public Component, public Speaker {
public:
    int Say() const override { return 1; }
};
class Plain : public Component {};

class ComponentLookupTest : public EngineTest {};
}  // namespace

// Components are attached as plain, quiet, loud, and a single lookup gives the first match in that
// order. Speaker therefore finds quiet although loud matches too, and Component finds plain.
TEST_F(ComponentLookupTest, FindsByClassBaseAndInterfaceWithTheRightAddress) {
    GameObject* object = GameObject::Create("Object");
    auto* plain = object->AddComponent<Plain>();
    auto* quiet = object->AddComponent<Quiet>();
    auto* loud = object->AddComponent<Loud>();
    for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from what the first worked out
        EXPECT_EQ(object->GetComponent<Plain>(), plain);
        EXPECT_EQ(object->GetComponent<Base>(), loud);
        EXPECT_EQ(object->GetComponent<Loud>(), loud);
        // The cast moves the pointer to the Speaker part inside Quiet, so equality requires an
        // adjusted address, not the start of the object.
        EXPECT_EQ(object->GetComponent<Speaker>(), static_cast<Speaker*>(quiet));
        EXPECT_EQ(object->GetComponent<Counter>(), static_cast<Counter*>(loud));
        EXPECT_EQ(object->GetComponent<Component>(), plain);
        std::vector<Speaker*> speakers;
        object->GetComponents(speakers);
        ASSERT_EQ(speakers.size(), 2u);
        // Virtual calls through the collected pointers: 1 then 2 shows that both addresses are
        // usable and that the order of attachment is kept.
        EXPECT_EQ(speakers[0]->Say(), 1);
        EXPECT_EQ(speakers[1]->Say(), 2);
        EXPECT_EQ(plain->As<Speaker>(), nullptr);
        EXPECT_EQ(static_cast<const Component*>(loud)->As<Speaker>(), static_cast<const Speaker*>(loud));
    }
    Destroy(quiet);
    // After this frame quiet is gone, and the Speaker lookup must move on to loud even though both
    // passes above answered quiet.
    Runtime::Frame();
    EXPECT_EQ(object->GetComponent<Speaker>(), static_cast<Speaker*>(loud));
    EXPECT_EQ(object->GetComponent<Quiet>(), nullptr);
}

TEST_F(ComponentLookupTest, CopiesOfATemplateAreFoundLikeTheirOriginals) {
    GameObject* original = GameObject::Create("Template");
    // 7 differs from the default 0, so a copy that was merely default-constructed would show.
    original->AddComponent<Loud>()->count = 7;
    GameObject* copy = GameObject::Instantiate(*original);
    ASSERT_NE(copy->GetComponent<Counter>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Counter>()->count, 7);
    // The interface pointer must lead into the copy's own Loud, not the template's.
    EXPECT_EQ(copy->GetComponent<Speaker>(), static_cast<Speaker*>(copy->GetComponent<Loud>()));
    EXPECT_NE(copy->GetComponent<Loud>(), original->GetComponent<Loud>());
}
