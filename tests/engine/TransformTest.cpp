#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/kernel/Scene.h"
#include "tests/engine/EngineFixture.h"

using namespace Engine;
using namespace EngineTests;

namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

class TransformTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_parent = GameObject::Create("parent");
        m_parent->transform().setLocalPosition({10, 0, 1});
        m_parent->transform().setLocalRotationZ(90);
        m_parent->transform().setLocalScale({2, 2, 1});
        m_child = GameObject::Create("child", &m_parent->transform());
    }
    GameObject* m_parent = nullptr;
    GameObject* m_child = nullptr;
};

TEST_F(TransformTest, WorldPlacementComposesTheParents) {
    Transform& t = m_child->transform();
    t.setLocalPosition({1, 0, 2});
    t.setLocalRotationZ(30);
    t.setLocalScale({3, 1, 1});
    ExpectNear(t.position(), {10, 2, 3});
    EXPECT_NEAR(t.rotationZ(), 120, kEps);
    ExpectNear(t.lossyScale(), {6, 2, 1});
    EXPECT_NEAR(t.up().x, -std::sin(120 * kDeg2Rad), kEps);
    EXPECT_NEAR(t.right().y, std::sin(120 * kDeg2Rad), kEps);
}

/// The world position of `t` worked out from the local placements alone, without the transforms' own caches.
Vector3 ComposedPosition(const Transform& t) {
    Vector2 p = t.localPosition().xy();
    float z = t.localPosition().z;
    for (const Transform* up = t.parent(); up; up = up->parent()) {
        p = Affine2D::TRS(up->localPosition().xy(), up->localRotationZ(), up->localScale().xy()).Apply(p);
        z += up->localPosition().z;
    }
    return {p.x, p.y, z};
}

// The world placement of a leaf, once read, is kept: each change anywhere up its chain must show in the next
// read, z (the sum of the local z) included.
TEST_F(TransformTest, AWorldPlacementReadOnceFollowsEveryChangeUpItsChain) {
    GameObject* leaf = GameObject::Create("leaf", &m_child->transform());
    m_child->transform().setLocalPosition({1, 0, 2});
    leaf->transform().setLocalPosition({0, 1, 3});
    GameObject* other = GameObject::Create("other");
    other->transform().setLocalPosition({-5, 0, 7});
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"the root moves", [&] { m_parent->transform().setLocalPosition({0, 3, -1}); }},
        {"the root turns", [&] { m_parent->transform().setLocalRotationZ(0); }},
        {"the root scales", [&] { m_parent->transform().setLocalScale({1, 3, 1}); }},
        {"the middle moves in the world", [&] { m_child->transform().setPosition({4, 4, 4}); }},
        {"the middle moves to another parent", [&] { m_child->transform().SetParent(&other->transform(), false); }},
        {"the new parent moves", [&] { other->transform().setLocalPosition({2, 2, 2}); }},
        {"the middle goes to the root keeping its world placement",
         [&] { m_child->transform().SetParent(nullptr); }},
    };
    ExpectNear(leaf->transform().position(), ComposedPosition(leaf->transform()));
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const Vector3 before = leaf->transform().position();
        change.apply();
        const Vector3 expected = ComposedPosition(leaf->transform());
        ExpectNear(leaf->transform().position(), expected);
        ExpectNear(m_child->transform().TransformPoint(leaf->transform().localPosition()), expected);
        ExpectNear(m_child->transform().InverseTransformPoint(expected), leaf->transform().localPosition());
        if (std::string(change.what) != "the middle goes to the root keeping its world placement")
            EXPECT_GT(std::fabs(expected.x - before.x) + std::fabs(expected.y - before.y) + std::fabs(expected.z - before.z),
                      kEps)
                << "each change moves the leaf";
    }
    ExpectNear(leaf->transform().position(), {6, 2 + 1.0f / 3 + 1, 10});
}

TEST_F(TransformTest, SettingTheWorldPlacementSolvesForTheLocalOne) {
    Transform& t = m_child->transform();
    t.setPosition({10, 4, 5});
    ExpectNear(t.localPosition(), {2, 0, 4});
    t.setRotationZ(45);
    EXPECT_NEAR(t.localRotationZ(), -45, kEps);
    ExpectNear(t.InverseTransformPoint(t.TransformPoint({1, 2, 0})), {1, 2, 0});
    ExpectNear(m_parent->transform().TransformPoint({0, 1, 0}), {8, 0, 1});
    EXPECT_NEAR(m_parent->transform().InverseTransformVector({0, 2}).x, 1, kEps);
}

TEST_F(TransformTest, ReparentKeepingTheWorldPlacement) {
    GameObject* other = GameObject::Create("other");
    Transform& t = other->transform();
    t.setLocalPosition({10, 2, 3});
    t.setLocalRotationZ(120);
    t.setLocalScale({6, 2, 1});
    t.SetParent(&m_parent->transform());
    ExpectNear(t.position(), {10, 2, 3});
    EXPECT_NEAR(t.rotationZ(), 120, kEps);
    ExpectNear(t.localPosition(), {1, 0, 2});
    EXPECT_NEAR(t.localRotationZ(), 30, kEps);
    ExpectNear(t.localScale(), {3, 1, 1});
    EXPECT_EQ(t.parent(), &m_parent->transform());
    EXPECT_EQ(m_parent->transform().childCount(), 2);
}

TEST_F(TransformTest, ReparentKeepingTheLocalPlacement) {
    GameObject* other = GameObject::Create("other");
    other->transform().setLocalPosition({1, 0, 0});
    other->transform().SetParent(&m_parent->transform(), false);
    ExpectNear(other->transform().localPosition(), {1, 0, 0});
    ExpectNear(other->transform().position(), {10, 2, 1});
}

TEST_F(TransformTest, ReparentToTheRootKeepsTheWorldPlacementAndTheScene) {
    m_child->transform().setLocalPosition({1, 0, 0});
    Scene* scene = m_child->scene();
    m_child->transform().SetParent(nullptr);
    EXPECT_EQ(m_child->transform().parent(), nullptr);
    ExpectNear(m_child->transform().localPosition(), {10, 2, 1});
    EXPECT_EQ(m_child->scene(), scene);
    EXPECT_EQ(scene->FindRoot("child"), m_child);
}

TEST_F(TransformTest, CannotMoveUnderItsOwnChild) {
    LogCapture log;
    m_parent->transform().SetParent(&m_child->transform());
    EXPECT_EQ(m_parent->transform().parent(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot parent 'parent' under its own child"));
}

TEST_F(TransformTest, ReparentUnderAnInactiveParentDeactivates) {
    Trace& trace = m_trace;
    GameObject* mover = GameObject::Create("mover");
    mover->AddComponent<Tracer>(&trace, "m");
    m_parent->SetActive(false);
    mover->transform().SetParent(&m_parent->transform());
    EXPECT_FALSE(mover->activeInHierarchy());
    EXPECT_TRUE(mover->activeSelf());
    m_parent->SetActive(true);
    EXPECT_TRUE(mover->activeInHierarchy());
    EXPECT_EQ(trace, (Trace{"m.Awake", "m.OnEnable", "m.OnDisable", "m.OnEnable"}));
}

TEST_F(TransformTest, SiblingOrderAndPathLookup) {
    GameObject* a = GameObject::Create("a", &m_child->transform());
    GameObject* b = GameObject::Create("b", &m_child->transform());
    GameObject::Create("leaf", &b->transform());
    EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(m_child->transform().GetChild(0), &b->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(m_parent->transform().Find("child/b/leaf")->gameObject()->name(), "leaf");
    EXPECT_EQ(m_parent->transform().Find("child/missing"), nullptr);
    EXPECT_TRUE(b->transform().IsChildOf(&m_parent->transform()));
    EXPECT_EQ(b->transform().root(), &m_parent->transform());
}

TEST_F(TransformTest, MovingOrDestroyingAChildKeepsTheOrderOfTheOthers) {
    std::vector<GameObject*> kids;
    for (const char* name : {"a", "b", "c", "d"}) kids.push_back(GameObject::Create(name, &m_child->transform()));
    auto names = [this] {
        std::string joined;
        for (int i = 0; i < m_child->transform().childCount(); ++i) joined += m_child->transform().GetChild(i)->gameObject()->name();
        return joined;
    };
    kids[1]->transform().SetParent(&m_parent->transform());
    EXPECT_EQ(names(), "acd");
    EXPECT_EQ(m_parent->transform().GetChild(1), &kids[1]->transform());
    kids[0]->transform().SetParent(nullptr);
    EXPECT_EQ(names(), "cd");
    DestroyImmediate(kids[3]);
    EXPECT_EQ(names(), "c");
    kids[1]->transform().SetParent(&m_child->transform());
    EXPECT_EQ(names(), "cb");
}

// A pool's way with a long list of children: taken from the front, the back and anywhere between, put back
// at the end or moved to the front, over many rounds. The order must always match a plain list doing the same.
TEST_F(TransformTest, ALongChildListKeepsItsOrderThroughTakesFromAnyPlace) {
    Transform& list = m_child->transform();
    Transform& away = m_parent->transform();
    std::vector<GameObject*> model;
    for (int i = 0; i < 300; ++i) model.push_back(GameObject::Create("n" + std::to_string(i), &list));
    auto matches = [&] {
        if (list.childCount() != static_cast<int>(model.size())) return false;
        for (int i = 0; i < list.childCount(); ++i)
            if (list.GetChild(i) != &model[static_cast<size_t>(i)]->transform()) return false;
        return true;
    };
    uint32_t seed = 7;
    auto next = [&seed](size_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<size_t>((seed >> 8) % n);
    };
    std::vector<GameObject*> outside;
    for (int step = 0; step < 3000; ++step) {
        const size_t kind = next(5);
        if (kind == 0 && !outside.empty()) {  // back in at the end
            GameObject* back = outside.back();
            outside.pop_back();
            back->transform().SetParent(&list, false);
            model.push_back(back);
        } else if (kind == 1 && !model.empty()) {  // one moved to the front
            const size_t at = next(model.size());
            GameObject* moved = model[at];
            model.erase(model.begin() + static_cast<long>(at));
            model.insert(model.begin(), moved);
            moved->transform().SetAsFirstSibling();
        } else if (!model.empty()) {  // taken from the front, the back or anywhere
            const size_t at = kind == 2 ? 0 : kind == 3 ? model.size() - 1 : next(model.size());
            GameObject* taken = model[at];
            model.erase(model.begin() + static_cast<long>(at));
            taken->transform().SetParent(&away, false);
            outside.push_back(taken);
        }
        ASSERT_TRUE(matches()) << "after step " << step;
    }
    while (!model.empty()) {  // emptied from the front, then refilled
        model.front()->transform().SetParent(&away, false);
        model.erase(model.begin());
    }
    EXPECT_EQ(list.childCount(), 0);
    GameObject* last = GameObject::Create("last", &list);
    EXPECT_EQ(list.GetChild(0), &last->transform());
    EXPECT_EQ(last->transform().GetSiblingIndex(), 0);
}

// Moving many children at once against moving them one by one: two copies of one tree with awkward
// placements (turns, uneven scales, depths), the same list of moves on each, and the two trees must come out
// the same to the bit, with the same order of children, the same refusals and the same hooks.
struct MoveTree {
    std::map<std::string, GameObject*> named;
    Transform& operator[](const std::string& name) { return named.at(name)->transform(); }
};

MoveTree BuildMoveTree(const std::string& tag, Trace* trace) {
    MoveTree tree;
    int n = 0;
    auto make = [&](const std::string& name, Transform* parent) {
        GameObject* object = GameObject::Create(name, parent);
        const float f = static_cast<float>(++n);
        object->transform().setLocalPosition({0.37f * f - 3.1f, 1.9f - 0.61f * f, 0.05f * f});
        object->transform().setLocalRotationZ(11.3f * f - 40.0f);
        object->transform().setLocalScale({0.8f + 0.07f * f, 1.3f - 0.04f * f, 1.0f + 0.01f * f});
        object->AddComponent<Tracer>(trace, tag + "." + name);
        tree.named[name] = object;
        return &object->transform();
    };
    Transform* root = make("root", nullptr);
    Transform* a = make("a", root);
    for (int i = 0; i < 20; ++i) make("c" + std::to_string(i), a);
    make("g", &tree["c3"]);
    make("h", &tree["g"]);
    Transform* a2 = make("a2", root);
    for (int i = 0; i < 5; ++i) make("d" + std::to_string(i), a2);
    Transform* x = make("x", root);
    Transform* b = make("b", x);
    make("e", b);
    Transform* off = make("off", root);
    make("o0", off);
    make("o1", off);
    make("o2", &tree["o1"]);
    return tree;
}

void ExpectSameTree(const Transform& plain, const Transform& batched) {
    const std::string& name = plain.gameObject()->name();
    ASSERT_EQ(name, batched.gameObject()->name());
    // Exact equality: the moves together must give what the moves one by one give, not a near value.
    EXPECT_EQ(plain.localPosition().x, batched.localPosition().x) << name;
    EXPECT_EQ(plain.localPosition().y, batched.localPosition().y) << name;
    EXPECT_EQ(plain.localPosition().z, batched.localPosition().z) << name;
    EXPECT_EQ(plain.localRotationZ(), batched.localRotationZ()) << name;
    EXPECT_EQ(plain.localScale().x, batched.localScale().x) << name;
    EXPECT_EQ(plain.localScale().y, batched.localScale().y) << name;
    EXPECT_EQ(plain.localScale().z, batched.localScale().z) << name;
    EXPECT_EQ(plain.position().x, batched.position().x) << name;
    EXPECT_EQ(plain.position().y, batched.position().y) << name;
    EXPECT_EQ(plain.position().z, batched.position().z) << name;
    EXPECT_EQ(plain.gameObject()->activeInHierarchy(), batched.gameObject()->activeInHierarchy()) << name;
    EXPECT_EQ(plain.physicsCount(), batched.physicsCount()) << name;
    EXPECT_EQ(plain.movedPending(), batched.movedPending()) << name;
    ASSERT_EQ(plain.childCount(), batched.childCount()) << name;
    for (int i = 0; i < plain.childCount(); ++i) ExpectSameTree(*plain.GetChild(i), *batched.GetChild(i));
}

struct MoveCase {
    const char* label;
    std::vector<const char*> children;  // "-" stands for a null entry
    const char* parent;                 // null: to the scene's roots
    bool worldPositionStays;
    std::vector<const char*> inactive;  // objects switched off before the moves
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.label; }

class MoveManyTest : public TransformTest, public ::testing::WithParamInterface<MoveCase> {
protected:
    Trace m_plainTrace, m_batchedTrace;  // outlive the tear-down, whose hooks still write to them
};

TEST_P(MoveManyTest, MovingChildrenTogetherMatchesMovingThemOneByOne) {
    const MoveCase& c = GetParam();
    Trace& plainTrace = m_plainTrace;
    Trace& batchedTrace = m_batchedTrace;
    MoveTree plain = BuildMoveTree("P", &plainTrace);
    MoveTree batched = BuildMoveTree("B", &batchedTrace);
    // A collider below a moved child: the physics counts must follow it the same way.
    plain["c7"].AdjustPhysicsCount(1);
    batched["c7"].AdjustPhysicsCount(1);
    for (const char* name : c.inactive) {
        plain.named.at(name)->SetActive(false);
        batched.named.at(name)->SetActive(false);
    }
    plainTrace.clear();
    batchedTrace.clear();
    const uint64_t leftStamp = batched["a"].structureStamp();
    Transform* plainParent = c.parent != nullptr ? &plain[c.parent] : nullptr;
    Transform* batchedParent = c.parent != nullptr ? &batched[c.parent] : nullptr;
    const uint64_t joinedStamp = batchedParent != nullptr ? batchedParent->structureStamp() : 0;

    LogCapture plainLog;
    for (const char* name : c.children)
        if (std::string(name) != "-") plain[name].SetParent(plainParent, c.worldPositionStays);
    const std::vector<std::string> plainErrors = plainLog.Messages(LogLevel::Error);

    LogCapture batchedLog;
    std::vector<Transform*> list;
    for (const char* name : c.children) list.push_back(std::string(name) == "-" ? nullptr : &batched[name]);
    Transform::SetParentOfEach(list, batchedParent, c.worldPositionStays);
    EXPECT_EQ(batchedLog.Messages(LogLevel::Error), plainErrors);

    ExpectSameTree(plain["root"], batched["root"]);
    if (c.parent == nullptr) {
        for (const char* name : c.children) {
            if (std::string(name) == "-") continue;
            EXPECT_EQ(batched[name].parent(), nullptr) << name;
            ExpectSameTree(plain[name], batched[name]);
        }
    }
    // The hooks ran in the same order, the names aside.
    auto strip = [](Trace trace) {
        for (std::string& line : trace) line.erase(0, 1);
        return trace;
    };
    EXPECT_EQ(strip(batchedTrace), strip(plainTrace));
    if (batchedParent != nullptr && batched["c5"].parent() == batchedParent) {
        EXPECT_GT(batched["a"].structureStamp(), leftStamp);
        EXPECT_GT(batchedParent->structureStamp(), joinedStamp);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveManyTest,
    ::testing::Values(
        // From one parent, taken from its front, back and middle, out of order, with a repeat, a null, one
        // already there and the new parent's own parent (refused).
        MoveCase{"OneParent", {"c5", "c0", "c19", "c7", "c7", "-", "e", "x", "c12", "c1", "c18", "c6"}, "b", true, {}},
        // Every child of a parent, so its list empties.
        MoveCase{"AllChildren", {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10", "c11", "c12", "c13",
                                 "c14", "c15", "c16", "c17", "c18", "c19"},
                 "b", true, {}},
        // From two parents taken in turns.
        MoveCase{"TwoParents", {"c5", "d0", "c2", "d4", "c9", "d2"}, "b", true, {}},
        // A child and its own child, either way round: a moved parent's frame must be read again.
        MoveCase{"ChildThenItsChild", {"c3", "g", "c4", "h"}, "b", true, {}},
        MoveCase{"GrandchildFirst", {"h", "g", "c3", "c8"}, "b", true, {}},
        // The local placement kept.
        MoveCase{"LocalPlacementKept", {"c5", "c0", "d1", "g"}, "b", false, {}},
        // To the scene's roots.
        MoveCase{"ToTheRoots", {"c5", "c11", "d3"}, nullptr, true, {}},
        // Into a switched-off parent and out of one: the hooks run as they do one by one.
        MoveCase{"IntoAnInactiveParent", {"c5", "c0", "d1"}, "b", true, {"x"}},
        MoveCase{"OutOfAnInactiveParent", {"o0", "o2", "o1"}, "b", true, {"off"}},
        // Between two switched-off parents.
        MoveCase{"BetweenInactiveParents", {"o0", "o1"}, "b", true, {"x", "off"}},
        // Under the parent of the moving children's parent.
        MoveCase{"UpOneLevel", {"c2", "c17", "c9"}, "root", true, {}}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.label); });

// A child destroyed earlier in the frame is switched off by a move, one by one or together: its OnDisable
// runs then, not at the end of the frame, and it is inactive from the move on.
TEST_F(MoveManyTest, ADestroyedChildMovedTogetherIsSwitchedOffAsMovedAlone) {
    MoveTree plain = BuildMoveTree("P", &m_plainTrace);
    MoveTree batched = BuildMoveTree("B", &m_batchedTrace);
    for (MoveTree* tree : {&plain, &batched}) {
        Destroy(tree->named.at("c5"));
        Destroy(tree->named.at("c6"));
    }
    m_plainTrace.clear();
    m_batchedTrace.clear();
    for (const char* name : {"c5", "c0", "c6"}) plain[name].SetParent(&plain["b"], true);
    Transform::SetParentOfEach(std::vector<Transform*>{&batched["c5"], &batched["c0"], &batched["c6"]}, &batched["b"], true);
    ASSERT_FALSE(plain.named.at("c5")->activeInHierarchy()) << "moved alone, a destroyed child is switched off";
    for (const char* name : {"c5", "c0", "c6"})
        EXPECT_EQ(batched.named.at(name)->activeInHierarchy(), plain.named.at(name)->activeInHierarchy()) << name;
    auto strip = [](Trace trace) {
        for (std::string& line : trace) line.erase(0, 1);
        return trace;
    };
    EXPECT_EQ(strip(m_batchedTrace), strip(m_plainTrace));
    EXPECT_EQ(strip(m_batchedTrace), (Trace{".c5.OnDisable", ".c6.OnDisable"}));
}

// Lookups along the tree.
class Marker : public Component {};

TEST_F(TransformTest, ComponentsAreFoundOnSelfParentsAndChildren) {
    GameObject* leaf = GameObject::Create("leaf", &m_child->transform());
    auto* top = m_parent->AddComponent<Marker>();
    auto* bottom = leaf->AddComponent<Marker>();
    EXPECT_EQ(m_child->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(m_child->GetComponentInParent<Marker>(), top);
    EXPECT_EQ(m_child->GetComponentInChildren<Marker>(), bottom);
    std::vector<Marker*> all;
    m_parent->GetComponentsInChildren(all);
    EXPECT_EQ(all, (std::vector<Marker*>{top, bottom}));
    leaf->SetActive(false);
    EXPECT_EQ(m_child->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(m_child->GetComponentInChildren<Marker>(true), bottom);
}

}  // namespace
