// A copied tree's objects, components and arrays share one heap block: the copy takes one block,
// and its parts still live and die one by one, also past the block's room.
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "tests/engine/EngineFixture.h"

// Heap blocks taken by operator new on this thread while counting is on (the whole binary goes through here).
namespace {
thread_local bool t_counting = false;
thread_local int t_heapBlocks = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (t_counting) ++t_heapBlocks;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

using namespace Engine;
using namespace EngineTests;

namespace {

/// A part with a value, so a copy that lost or mixed up its memory shows.
class Part : public Component {
public:
    explicit Part(int value) : m_value(value) {}
    int m_value;
};

/// A loose object a component keeps for itself and copies with it.
class Note : public Object {
public:
    explicit Note(int value) : m_value(value) {}
    int m_value;
};

/// Copies its notes with it: more objects than the tree's own, so a copy runs past its block.
class Notebook : public Component {
public:
    Notebook() = default;
    Notebook(const Notebook& other) : Component(other) {
        for (const auto& note : other.m_notes) m_notes.push_back(std::make_unique<Note>(note->m_value));
    }
    std::vector<std::unique_ptr<Note>> m_notes;
};

class CopyBlockTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_shelf = GameObject::Create("shelf");
        m_shelf->SetActive(false);  // copies stay inactive: only the copying is counted
        m_template = GameObject::Create("card", &m_shelf->transform());
        m_template->AddComponent<Part>(1);
        m_template->AddComponent<Part>(2);
        for (int i = 0; i < 3; ++i) {
            GameObject* child = GameObject::Create("leaf", &m_template->transform());
            child->AddComponent<Part>(10 + i);
            GameObject::Create("bud", &child->transform())->AddComponent<Part>(20 + i);
        }
    }

    static int ValueOf(const GameObject& object) { return object.GetComponent<Part>()->m_value; }

    GameObject* m_shelf = nullptr;
    GameObject* m_template = nullptr;
};

TEST_F(CopyBlockTest, CopyOfATreeTakesOneHeapBlock) {
    // The first copy may size the arrays copying reuses, and the tray's list of children.
    Transform* tray = &GameObject::Create("tray", &m_shelf->transform())->transform();
    DestroyImmediate(GameObject::Instantiate(*m_template, tray));
    t_heapBlocks = 0;
    t_counting = true;
    GameObject* copy = GameObject::Instantiate(*m_template, tray);
    t_counting = false;
    // 7 objects, 8 components and 4 arrays of components and children: one block.
    EXPECT_EQ(t_heapBlocks, 1);
    ASSERT_EQ(copy->transform().childCount(), 3);
    EXPECT_EQ(copy->components().size(), 2u);
    for (int i = 0; i < 3; ++i) {
        const Transform* leaf = copy->transform().GetChild(i);
        EXPECT_EQ(ValueOf(*leaf->gameObject()), 10 + i);
        EXPECT_EQ(ValueOf(*leaf->GetChild(0)->gameObject()), 20 + i);
    }
}

TEST_F(CopyBlockTest, PartsOfACopyLiveOnAfterTheRestIsGone) {
    GameObject* copy = GameObject::Instantiate(*m_template, &m_shelf->transform());
    Ref<GameObject> root = copy;
    Ref<Part> rootPart = copy->GetComponent<Part>();
    GameObject* leaf = copy->transform().GetChild(1)->gameObject();
    GameObject* elsewhere = GameObject::Create("elsewhere");
    leaf->transform().SetParent(&elsewhere->transform());
    Ref<GameObject> bud = leaf->transform().GetChild(0)->gameObject();

    DestroyImmediate(copy);
    EXPECT_EQ(root.get(), nullptr);
    EXPECT_EQ(rootPart.get(), nullptr);
    // The moved leaf and its bud are whole; a component added now and a new child live with them.
    EXPECT_EQ(ValueOf(*leaf), 11);
    ASSERT_NE(bud.get(), nullptr);
    EXPECT_EQ(ValueOf(*bud), 21);
    leaf->AddComponent<Part>(99);
    GameObject::Create("sprout", &leaf->transform())->AddComponent<Part>(98);
    ASSERT_EQ(leaf->components().size(), 2u);
    EXPECT_EQ(static_cast<Part*>(leaf->components()[1].get())->m_value, 99);
    EXPECT_EQ(ValueOf(*leaf->transform().GetChild(1)->gameObject()), 98);

    DestroyImmediate(elsewhere);
    // The links outlive every object they pointed into and still read null.
    EXPECT_EQ(bud.get(), nullptr);
    EXPECT_EQ(root.get(), nullptr);
    EXPECT_EQ(rootPart.get(), nullptr);
}

TEST_F(CopyBlockTest, CopyThatOutgrowsItsBlockTakesTheRestFromTheHeap) {
    auto* notebook = m_template->AddComponent<Notebook>();
    for (int i = 0; i < 40; ++i) notebook->m_notes.push_back(std::make_unique<Note>(i));
    GameObject* copy = GameObject::Instantiate(*m_template, &m_shelf->transform());
    // The copy also grows after the fact: more components on its root, more children under it.
    for (int i = 0; i < 6; ++i) copy->AddComponent<Part>(30 + i);
    for (int i = 0; i < 6; ++i) GameObject::Create("late", &copy->transform())->AddComponent<Part>(40 + i);

    const Notebook* copied = copy->GetComponent<Notebook>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->m_notes.size(), 40u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(copied->m_notes[static_cast<size_t>(i)]->m_value, i);
    ASSERT_EQ(copy->components().size(), 9u);
    ASSERT_EQ(copy->transform().childCount(), 9);
    EXPECT_EQ(ValueOf(*copy->transform().GetChild(2)->gameObject()), 12);
    EXPECT_EQ(ValueOf(*copy->transform().GetChild(8)->gameObject()), 45);
    // The template is untouched by its copy's growth.
    EXPECT_EQ(m_template->components().size(), 3u);
    EXPECT_EQ(m_template->transform().childCount(), 3);
    DestroyImmediate(copy);
    EXPECT_EQ(notebook->m_notes[39]->m_value, 39);
}

TEST_F(CopyBlockTest, TemplateChangedSinceItsLastCopyIsStillCopiedInOneBlock) {
    Transform* tray = &GameObject::Create("tray", &m_shelf->transform())->transform();
    // A larger tree sizes the arrays copying reuses; then the template is copied as it is.
    GameObject* large = GameObject::Create("large", &m_shelf->transform());
    for (int i = 0; i < 30; ++i) GameObject::Create("leaf", &large->transform())->AddComponent<Part>(i);
    DestroyImmediate(GameObject::Instantiate(*large, tray));
    DestroyImmediate(GameObject::Instantiate(*m_template, tray));
    // Deep in the tree: a bud grows children and a component.
    Transform* bud = m_template->transform().GetChild(1)->GetChild(0);
    for (int i = 0; i < 4; ++i) GameObject::Create("twig", bud)->AddComponent<Part>(50 + i);
    bud->gameObject()->AddComponent<Part>(60);
    t_heapBlocks = 0;
    t_counting = true;
    GameObject* copy = GameObject::Instantiate(*m_template, tray);
    t_counting = false;
    EXPECT_EQ(t_heapBlocks, 1);
    const Transform* copiedBud = copy->transform().GetChild(1)->GetChild(0);
    ASSERT_EQ(copiedBud->childCount(), 4);
    EXPECT_EQ(ValueOf(*copiedBud->GetChild(3)->gameObject()), 53);
    EXPECT_EQ(copiedBud->gameObject()->components().size(), 2u);
}

// Copies made while an arena is open are cut from its chunks: many copies take one heap block, and each copy
// still lives and dies on its own, also after the arena has closed.
struct ArenaCase {
    const char* name;
    std::size_t chunkBytes;
    int heapBlocks;  // for kArenaCopies copies
};
constexpr int kArenaCopies = 10;

class CopyBlockArena : public CopyBlockTest, public ::testing::WithParamInterface<ArenaCase> {};

TEST_P(CopyBlockArena, CopiesShareChunksAndLiveOnTheirOwn) {
    Transform* tray = &GameObject::Create("tray", &m_shelf->transform())->transform();
    // Warm-up: the tray's list of children and the arrays copying reuses reach their size.
    std::vector<GameObject*> copies;
    for (int i = 0; i < kArenaCopies; ++i) copies.push_back(GameObject::Instantiate(*m_template, tray));
    for (GameObject* copy : copies) DestroyImmediate(copy);
    copies.clear();

    std::vector<Ref<Part>> parts;
    {
        ObjectArenaScope arena(GetParam().chunkBytes);
        t_heapBlocks = 0;
        t_counting = true;
        for (int i = 0; i < kArenaCopies; ++i) copies.push_back(GameObject::Instantiate(*m_template, tray));
        t_counting = false;
        EXPECT_EQ(t_heapBlocks, GetParam().heapBlocks);
        for (GameObject* copy : copies) parts.emplace_back(copy->transform().GetChild(2)->GetChild(0)->gameObject()->GetComponent<Part>());
    }
    // Every other copy goes; the rest are whole and keep growing after the arena closed.
    for (int i = 0; i < kArenaCopies; i += 2) DestroyImmediate(copies[static_cast<size_t>(i)]);
    for (int i = 0; i < kArenaCopies; ++i) {
        if (i % 2 == 0) {
            EXPECT_EQ(parts[static_cast<size_t>(i)].get(), nullptr);
            continue;
        }
        GameObject* copy = copies[static_cast<size_t>(i)];
        copy->AddComponent<Part>(100 + i);
        ASSERT_NE(parts[static_cast<size_t>(i)].get(), nullptr);
        EXPECT_EQ(parts[static_cast<size_t>(i)]->m_value, 22);
        EXPECT_EQ(ValueOf(*copy->transform().GetChild(0)->gameObject()), 10);
        EXPECT_EQ(static_cast<Part*>(copy->components()[2].get())->m_value, 100 + i);
    }
    for (int i = 1; i < kArenaCopies; i += 2) DestroyImmediate(copies[static_cast<size_t>(i)]);
    for (const Ref<Part>& part : parts) EXPECT_EQ(part.get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Chunks, CopyBlockArena,
                         ::testing::Values(ArenaCase{"AllInOneChunk", 64 << 10, 1},
                                           // A copy larger than a quarter chunk takes a block of its own.
                                           ArenaCase{"CopiesTooLargeForTheChunk", 256, kArenaCopies}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
