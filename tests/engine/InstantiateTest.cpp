#include "engine/core/Log.h"
#include "tests/engine/EngineFixture.h"

using namespace Engine;
using namespace EngineTests;

namespace {

/// A view with links into its own object tree and out of it, as templates are built.
class CardView : public Tracer {
public:
    CardView(Trace* trace, std::string tag) : Tracer(trace, std::move(tag)) {}
    int m_value = 0;
    Ref<GameObject> m_icon;        // a child of the template
    Transform* m_frame = nullptr;  // a child's transform
    Tracer* m_iconTracer = nullptr;
    Ref<GameObject> m_outside;     // not part of the template

protected:
    void OnCloned(const CloneMap& map) override {
        m_icon = map.Remap(m_icon);
        m_frame = map.Remap(m_frame);
        m_iconTracer = map.Remap(m_iconTracer);
        m_outside = map.Remap(m_outside);
    }
};

class InstantiateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_holder = GameObject::Create("holder");
        m_template = GameObject::Create("Card", &m_holder->transform());
        m_template->SetActive(false);
        m_template->transform().setLocalPosition({3, 4, 0});
        m_view = m_template->AddComponent<CardView>(&m_trace, "card");
        GameObject* icon = GameObject::Create("icon", &m_template->transform());
        GameObject* frame = GameObject::Create("frame", &m_template->transform());
        m_outside = GameObject::Create("outside");
        m_view->m_value = 7;
        m_view->m_icon = icon;
        m_view->m_frame = &frame->transform();
        m_view->m_iconTracer = icon->AddComponent<Tracer>(&m_trace, "icon");
        m_view->m_outside = m_outside;
        m_list = GameObject::Create("list");
    }

    GameObject* m_holder = nullptr;
    GameObject* m_template = nullptr;
    GameObject* m_outside = nullptr;
    GameObject* m_list = nullptr;
    CardView* m_view = nullptr;
};

TEST_F(InstantiateTest, CopyOfAnInactiveTemplateStaysInactiveUntilActivated) {
    CardView* copy = GameObject::Instantiate(*m_view, &m_list->transform());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, m_view);
    GameObject* go = copy->gameObject();
    EXPECT_EQ(go->transform().parent(), &m_list->transform());
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->transform().localPosition(), Vector3(3, 4, 0));
    EXPECT_EQ(copy->m_value, 7);
    EXPECT_TRUE(m_trace.empty());

    go->SetActive(true);
    EXPECT_EQ(m_trace, (Trace{"card.Awake", "card.OnEnable", "icon.Awake", "icon.OnEnable"}));
    Runtime::Frame();
    EXPECT_EQ(m_trace[4], "card.Start");
    EXPECT_FALSE(m_template->activeSelf());
}

TEST_F(InstantiateTest, LinksIntoTheTemplatePointAtTheCopy) {
    CardView* copy = GameObject::Instantiate(*m_view, &m_list->transform());
    GameObject* go = copy->gameObject();
    ASSERT_EQ(go->transform().childCount(), 2);
    GameObject* icon = go->transform().GetChild(0)->gameObject();
    EXPECT_EQ(copy->m_icon.get(), icon);
    EXPECT_EQ(copy->m_frame, go->transform().GetChild(1));
    EXPECT_EQ(copy->m_iconTracer, icon->GetComponent<Tracer>());
    EXPECT_NE(copy->m_iconTracer, m_view->m_iconTracer);
    EXPECT_EQ(copy->m_outside.get(), m_outside);
    EXPECT_EQ(m_view->m_icon.get()->transform().parent(), &m_template->transform());
}

TEST_F(InstantiateTest, CopyAtTheRootIsNamedAsAClone) {
    GameObject* copy = GameObject::Instantiate(*m_template);
    EXPECT_EQ(copy->name(), "Card(Clone)");
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_EQ(GameObject::Instantiate(*m_template, &m_list->transform())->name(), "Card");
}

/// A component reached through an interface that is not its first base.
struct IClickable {
    virtual ~IClickable() = default;
    virtual int Clicks() const = 0;
};
class Button : public IClickable, public Component {
public:
    int m_clicks = 0;
    IClickable* m_partner = nullptr;
    int Clicks() const override { return m_clicks; }

protected:
    void OnCloned(const CloneMap& map) override { m_partner = map.Remap(m_partner); }
};

TEST_F(InstantiateTest, ComponentsAreMatchedByIdentityEvenBehindInterfaces) {
    GameObject* source = GameObject::Create("buttons");
    auto* first = source->AddComponent<Button>();
    auto* second = source->AddComponent<Button>();
    first->m_clicks = 1;
    second->m_clicks = 2;
    first->m_partner = second;
    Button* copy = GameObject::Instantiate(*second);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_clicks, 2);
    EXPECT_EQ(copy->gameObject()->name(), "buttons(Clone)");
    std::vector<Button*> copies;
    copy->gameObject()->GetComponents(copies);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[1], copy);
    EXPECT_EQ(copies[0]->m_partner, static_cast<IClickable*>(copy));
}

/// A component that cannot be copied.
class Unique : public Component {
public:
    Unique() = default;
    Unique(const Unique&) = delete;
};

TEST_F(InstantiateTest, ComponentThatCannotBeCopiedIsLeftOutWithAnError) {
    LogCapture log;
    GameObject* source = GameObject::Create("source");
    source->AddComponent<Unique>();
    GameObject* copy = GameObject::Instantiate(*source);
    EXPECT_EQ(copy->GetComponent<Unique>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot instantiate a component of 'source': it cannot be copied"));
}

}  // namespace

// Records come in tree order, not address order, and an original recorded twice maps to its later copy;
// small maps and large ones (whose table grows past its reserve) must agree.
TEST(CloneMapTest, LooksUpEveryRecordAndTheLaterOfTwoWins) {
    for (const int count : {1, 5, 64, 65, 300}) {
        SCOPED_TRACE(count);
        std::vector<int> originals(static_cast<size_t>(count));
        std::vector<int> copies(static_cast<size_t>(count) * 2);
        std::vector<int> order(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = (i * 37 + 11) % count;
        CloneMap map;
        map.Reserve(static_cast<size_t>(count));
        for (int i : order) map.Add(&originals[static_cast<size_t>(i)], &copies[static_cast<size_t>(i)]);
        // Every third original is recorded again with a second copy.
        for (int i = 0; i < count; i += 3) map.Add(&originals[static_cast<size_t>(i)], &copies[static_cast<size_t>(count + i)]);
        for (int i = 0; i < count; ++i) {
            const int* expected = i % 3 == 0 ? &copies[static_cast<size_t>(count + i)] : &copies[static_cast<size_t>(i)];
            ASSERT_EQ(map.Remap(&originals[static_cast<size_t>(i)]), expected) << "original " << i;
        }
        int outside = 0;
        EXPECT_EQ(map.Remap(&outside), &outside);
        // A record added after a look-up is found too.
        map.Add(&outside, &copies[0]);
        EXPECT_EQ(map.Remap(&outside), &copies[0]);
    }
}

// A map takes over the table an earlier map left; none of the earlier records may answer in it, whatever
// the sizes of the two, and a map opened while another is still in use keeps its records apart.
TEST(CloneMapTest, ALaterMapFindsNoneOfAnEarlierMapsRecords) {
    for (const auto& [first, second] : {std::pair{5, 5}, std::pair{300, 5}, std::pair{5, 300}, std::pair{64, 65}}) {
        SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(second));
        std::vector<int> originals(static_cast<size_t>(std::max(first, second)));
        std::vector<int> copies(originals.size());
        {
            CloneMap earlier;
            earlier.Reserve(static_cast<size_t>(first));
            for (int i = 0; i < first; ++i) earlier.Add(&originals[static_cast<size_t>(i)], &copies[static_cast<size_t>(i)]);
        }
        CloneMap later;
        // Only the odd ones are recorded again, with other copies.
        std::vector<int> laterCopies(originals.size());
        for (int i = 1; i < second; i += 2) later.Add(&originals[static_cast<size_t>(i)], &laterCopies[static_cast<size_t>(i)]);
        for (int i = 0; i < static_cast<int>(originals.size()); ++i) {
            int* original = &originals[static_cast<size_t>(i)];
            int* expected = i % 2 == 1 && i < second ? &laterCopies[static_cast<size_t>(i)] : original;
            ASSERT_EQ(later.Remap(original), expected) << "original " << i;
        }
        {
            CloneMap inner;  // while `later` is still in use
            int innerCopy = 0;
            inner.Add(&originals[0], &innerCopy);
            EXPECT_EQ(inner.Remap(&originals[0]), &innerCopy);
            if (second > 1) EXPECT_EQ(inner.Remap(&originals[1]), &originals[1]);
        }
        if (second > 1) EXPECT_EQ(later.Remap(&originals[1]), &laterCopies[1]);
        EXPECT_EQ(later.Remap(&originals[0]), &originals[0]);
    }
}

namespace {

// An object's flag for weak links is made when the first link asks for it: a link made early or late, to an
// original or to its copy, to an object or to a component, reads the life of its own object and no other's.
TEST_F(InstantiateTest, LinksReadTheLifeOfTheirOwnObjectWhenEverTheyAreMade) {
    GameObject* original = GameObject::Create("original");
    original->AddComponent<Tracer>(&m_trace, "part");
    Ref<GameObject> early = original;
    GameObject* copy = GameObject::Instantiate(*original);
    EXPECT_TRUE(copy->IsAlive());
    EXPECT_TRUE(copy->GetComponent<Tracer>()->IsAlive());

    DestroyImmediate(original);
    EXPECT_EQ(early.get(), nullptr);
    Ref<GameObject> late = copy;
    Ref<Tracer> part = copy->GetComponent<Tracer>();
    ASSERT_EQ(late.get(), copy);
    ASSERT_NE(part.get(), nullptr);

    Destroy(copy);
    Ref<GameObject> pending = copy;  // its destroy waits for the end of the frame
    EXPECT_EQ(pending.get(), copy);
    Runtime::Frame();
    EXPECT_EQ(late.get(), nullptr);
    EXPECT_EQ(pending.get(), nullptr);
    EXPECT_EQ(part.get(), nullptr);
}

}  // namespace
