// Switching objects and components on and off: which hooks the loop calls for a class, however the class
// declares them, and which of the loop's lists a live component stands in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/kernel/World.h"
#include "tests/engine/EngineFixture.h"

using namespace Engine;
using namespace EngineTests;

namespace {

// Each records "<tag>.<hook>" for the hooks it has.
class Recorder : public Component {
public:
    Recorder(Trace* trace, std::string tag) : m_trace(trace), m_tag(std::move(tag)) {}

protected:
    void Add(const char* hook) { m_trace->push_back(m_tag + "." + hook); }

private:
    Trace* m_trace;
    std::string m_tag;
};

// No hook of its own.
class PlainRecorder : public Recorder {
public:
    using Recorder::Recorder;
};

class PublicHooks : public Recorder {
public:
    using Recorder::Recorder;
    void OnEnable() override { Add("OnEnable"); }
    void OnDisable() override { Add("OnDisable"); }
    void Update() override { Add("Update"); }
    void OnApplicationPause(bool) override { Add("Pause"); }
};

class ProtectedHooks : public Recorder {
public:
    using Recorder::Recorder;

protected:
    void OnEnable() override { Add("OnEnable"); }
    void OnDisable() override { Add("OnDisable"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnApplicationFocus(bool) override { Add("Focus"); }
};

class PrivateHooks : public Recorder {
public:
    using Recorder::Recorder;

private:
    void OnDisable() override { Add("OnDisable"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void OnApplicationQuit() override { Add("Quit"); }
};

// Its hooks come from the class it derives from.
class InheritedHooks : public ProtectedHooks {
public:
    using ProtectedHooks::ProtectedHooks;
};

// Hooks added by a template over a class without any.
template <typename Base>
class AddsHooks : public Base {
public:
    using Base::Base;

protected:
    void OnEnable() override { this->Add("OnEnable"); }
    void Update() override { this->Add("Update"); }
};

// An Update next to an overload of the same name, and an interface with an OnEnable of its own.
class Nudgeable {
public:
    virtual ~Nudgeable() = default;
    virtual void OnEnable(int times) = 0;
};
class OverloadedHooks : public Recorder, public Nudgeable {
public:
    using Recorder::Recorder;
    void OnEnable(int) override { Add("Nudge"); }

protected:
    void Update() override { Add("Update"); }
    void Update(int) { Add("Update(int)"); }
};

struct ActivationCase {
    const char* name;
    std::function<Component*(GameObject*, Trace*)> add;
    int phases[3];  // the phase lists it stands in while live
    Trace expected;  // what one round of switches, frames and broadcasts calls
};

class ActivationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Runtime::SetManualDelta(1.0f / 60.0f);  // one fixed step a frame
    }
};

template <typename T>
std::function<Component*(GameObject*, Trace*)> Adds() {
    return [](GameObject* object, Trace* trace) { return object->AddComponent<T>(trace, "c"); };
}

TEST_F(ActivationTest, EachClassGetsTheHooksItDeclaresHoweverItDeclaresThem) {
    const std::vector<ActivationCase> cases = {
        {"plain", Adds<PlainRecorder>(), {0, 0, 0}, {}},
        {"public", Adds<PublicHooks>(), {0, 1, 0},
         {"c.OnEnable", "c.Update", "c.OnDisable", "c.OnEnable", "c.Pause", "c.Update", "c.OnDisable", "c.OnEnable",
          "c.Update"}},
        {"protected", Adds<ProtectedHooks>(), {0, 0, 1},
         {"c.OnEnable", "c.LateUpdate", "c.OnDisable", "c.OnEnable", "c.Focus", "c.LateUpdate", "c.OnDisable",
          "c.OnEnable", "c.LateUpdate"}},
        {"private", Adds<PrivateHooks>(), {1, 0, 0},
         {"c.FixedUpdate", "c.OnDisable", "c.Quit", "c.FixedUpdate", "c.OnDisable", "c.FixedUpdate"}},
        {"inherited", Adds<InheritedHooks>(), {0, 0, 1},
         {"c.OnEnable", "c.LateUpdate", "c.OnDisable", "c.OnEnable", "c.Focus", "c.LateUpdate", "c.OnDisable",
          "c.OnEnable", "c.LateUpdate"}},
        {"template", Adds<AddsHooks<PlainRecorder>>(), {0, 1, 0},
         {"c.OnEnable", "c.Update", "c.OnEnable", "c.Update", "c.OnEnable", "c.Update"}},
        // Hooks it cannot tell from the names: they are called (Update), or found empty at the first call.
        {"overloaded", Adds<OverloadedHooks>(), {0, 1, 0}, {"c.Update", "c.Update", "c.Update"}},
    };
    for (const ActivationCase& test : cases) {
        SCOPED_TRACE(test.name);
        Trace trace;
        GameObject* original = GameObject::Create("original");
        original->SetActive(false);
        test.add(original, &trace);
        // The template and a copy of it: the copy's class is the original's.
        for (GameObject* object : {original, GameObject::Instantiate(*original)}) {
            trace.clear();
            const int live = World::LiveCount();
            const int before[3] = {World::PhaseCount(0), World::PhaseCount(1), World::PhaseCount(2)};
            object->SetActive(true);
            EXPECT_EQ(World::LiveCount(), live + 1);
            for (int p = 0; p < 3; ++p) EXPECT_EQ(World::PhaseCount(p), before[p] + test.phases[p]) << "phase " << p;
            Runtime::Frame();
            object->SetActive(false);
            EXPECT_EQ(World::LiveCount(), live);
            World::BroadcastPause(true);  // reaches live components only
            object->SetActive(true);
            World::BroadcastPause(true);
            World::BroadcastFocus(false);
            World::BroadcastQuit();
            Runtime::Frame();
            object->components().front()->setEnabled(false);
            object->components().front()->setEnabled(true);
            Runtime::Frame();
            EXPECT_EQ(trace, test.expected);
            object->SetActive(false);
        }
    }
}

// Switching a parent walks its children in order, each under the parent's state as it is when the walk reaches
// that child: a hook of one child that switches the parent, a sibling or itself changes what the children after
// it see. Each hook records what it sees: its own object's and the parent's activeInHierarchy.
class Watcher : public Recorder {
public:
    Watcher(Trace* trace, std::string tag, GameObject* parent) : Recorder(trace, std::move(tag)), m_parent(parent) {}
    std::function<void()> onEnable;
    std::function<void()> onDisable;

protected:
    void OnEnable() override {
        Add(Seen("OnEnable").c_str());
        if (onEnable) std::exchange(onEnable, nullptr)();
    }
    void OnDisable() override {
        Add(Seen("OnDisable").c_str());
        if (onDisable) std::exchange(onDisable, nullptr)();
    }

private:
    std::string Seen(const char* hook) const {
        return std::string(hook) + (gameObject()->activeInHierarchy() ? "+" : "-") + (m_parent->activeInHierarchy() ? "+" : "-");
    }
    GameObject* m_parent;
};

struct SiblingCase {
    const char* name;
    bool switchOn;  // the parent is switched on (from off), or off (from on)
    // Sets the first child's hook, given the parent and the three children.
    std::function<void(Watcher& first, GameObject* parent, GameObject* const* children)> arrange;
    Trace expected;
    bool activeAfter[3];  // each child's activeInHierarchy once the switch is over
};

TEST_F(ActivationTest, EachChildIsSwitchedUnderItsParentsStateWhenTheWalkReachesIt) {
    const std::vector<SiblingCase> cases = {
        {"plain on", true, [](Watcher&, GameObject*, GameObject* const*) {},
         {"c0.OnEnable++", "c1.OnEnable++", "c2.OnEnable++"}, {true, true, true}},
        {"plain off", false, [](Watcher&, GameObject*, GameObject* const*) {},
         {"c0.OnDisable--", "c1.OnDisable--", "c2.OnDisable--"}, {false, false, false}},
        {"first switches the parent off", true,
         [](Watcher& first, GameObject* parent, GameObject* const*) { first.onEnable = [parent] { parent->SetActive(false); }; },
         {"c0.OnEnable++", "c0.OnDisable--"}, {false, false, false}},
        {"first switches the next sibling off", true,
         [](Watcher& first, GameObject*, GameObject* const* children) {
             first.onEnable = [next = children[1]] { next->SetActive(false); };
         },
         {"c0.OnEnable++", "c2.OnEnable++"}, {true, false, true}},
        {"first switches the parent back on", false,
         [](Watcher& first, GameObject* parent, GameObject* const*) { first.onDisable = [parent] { parent->SetActive(true); }; },
         {"c0.OnDisable--", "c0.OnEnable++"}, {true, true, true}},
        {"first moves the last sibling away", true,
         [](Watcher& first, GameObject*, GameObject* const* children) {
             first.onEnable = [last = children[2]] { last->transform().SetParent(nullptr, false); };
         },
         {"c0.OnEnable++", "c2.OnEnable++", "c1.OnEnable++"}, {true, true, true}},
    };
    for (const SiblingCase& test : cases) {
        SCOPED_TRACE(test.name);
        Trace trace;
        GameObject* parent = GameObject::Create("parent");
        parent->SetActive(!test.switchOn);
        GameObject* children[3];
        Watcher* watchers[3];
        for (int i = 0; i < 3; ++i) {
            children[i] = GameObject::Create("child", &parent->transform());
            watchers[i] = children[i]->AddComponent<Watcher>(&trace, "c" + std::to_string(i), parent);
        }
        trace.clear();
        test.arrange(*watchers[0], parent, children);
        parent->SetActive(test.switchOn);
        EXPECT_EQ(trace, test.expected);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(children[i]->activeInHierarchy(), test.activeAfter[i]) << "child " << i;
        // Whatever the hooks did, each child's answer matches its own flag and its parent's.
        for (GameObject* child : children) {
            const Transform* up = child->transform().parent();
            const bool underActive = up != nullptr ? up->gameObject()->activeInHierarchy() : true;
            EXPECT_EQ(child->activeInHierarchy(), child->activeSelf() && underActive);
        }
        for (GameObject* child : children)
            if (child->transform().parent() == nullptr) DestroyImmediate(child);
        DestroyImmediate(parent);
    }
}

struct KnownOffCase {
    const char* name;
    // A change made while the parent is off, after a first round of switches found its middle child off.
    std::function<void(GameObject* parent, GameObject* const* children)> change;
    Trace expected;  // the OnEnable calls of switching the parent back on
};

// A walk passes over a child it found off itself before: what it knows goes with any change of the children
// and with the child being switched on itself.
TEST_F(ActivationTest, AChildFoundOffIsPassedOverUntilItOrItsSiblingsChange) {
    const std::vector<KnownOffCase> cases = {
        {"nothing", [](GameObject*, GameObject* const*) {}, {"c0.OnEnable++", "c2.OnEnable++"}},
        {"the off child is switched on", [](GameObject*, GameObject* const* c) { c[1]->SetActive(true); },
         {"c0.OnEnable++", "c1.OnEnable++", "c2.OnEnable++"}},
        {"the off child moves first", [](GameObject*, GameObject* const* c) { c[1]->transform().SetSiblingIndex(0); },
         {"c0.OnEnable++", "c2.OnEnable++"}},
        {"a new child goes first",
         [](GameObject* parent, GameObject* const*) { GameObject::Create("new", &parent->transform())->transform().SetAsFirstSibling(); },
         {"c0.OnEnable++", "c2.OnEnable++"}},
        {"the first child goes", [](GameObject*, GameObject* const* c) { DestroyImmediate(c[0]); }, {"c2.OnEnable++"}},
        {"the off child leaves and comes back last",
         [](GameObject* parent, GameObject* const* c) {
             c[1]->transform().SetParent(nullptr, false);
             c[1]->transform().SetParent(&parent->transform(), false);
         },
         {"c0.OnEnable++", "c2.OnEnable++"}},
        {"the first child leaves", [](GameObject*, GameObject* const* c) { c[0]->transform().SetParent(nullptr, false); },
         {"c0.OnEnable+-", "c2.OnEnable++"}},
    };
    for (const KnownOffCase& test : cases) {
        SCOPED_TRACE(test.name);
        Trace trace;
        GameObject* parent = GameObject::Create("parent");
        GameObject* children[3];
        for (int i = 0; i < 3; ++i) {
            children[i] = GameObject::Create("child", &parent->transform());
            children[i]->AddComponent<Watcher>(&trace, "c" + std::to_string(i), parent);
        }
        children[1]->SetActive(false);
        parent->SetActive(false);
        parent->SetActive(true);
        parent->SetActive(false);
        const Ref<GameObject> first(children[0]), middle(children[1]);
        trace.clear();
        test.change(parent, children);
        parent->SetActive(true);
        EXPECT_EQ(trace, test.expected);
        for (int i = 0; i < parent->transform().childCount(); ++i) {
            const GameObject* child = parent->transform().GetChild(i)->gameObject();
            EXPECT_EQ(child->activeInHierarchy(), child->activeSelf()) << "child " << i;
        }
        for (GameObject* root : {first.get(), middle.get()})
            if (root != nullptr && root->transform().parent() == nullptr) DestroyImmediate(root);
        DestroyImmediate(parent);
    }
}

// Application hooks on some classes only: a broadcast reaches those in the order they went live, skipping
// the others, and reaches one that a hook of the broadcast itself switched on, after those live before it.
class Pauser : public Recorder {
public:
    Pauser(Trace* trace, std::string tag, std::function<void()> onPause = nullptr)
        : Recorder(trace, std::move(tag)), m_onPause(std::move(onPause)) {}

protected:
    void OnApplicationPause(bool) override {
        Add("Pause");
        if (m_onPause) m_onPause();
    }

private:
    std::function<void()> m_onPause;
};

TEST_F(ActivationTest, ABroadcastKeepsTheOrderOfGoingLiveAmongTheClassesWithApplicationHooks) {
    Trace trace;
    GameObject* late = GameObject::Create("late");
    late->AddComponent<Pauser>(&trace, "late");
    late->SetActive(false);
    GameObject* gone = GameObject::Create("gone");
    GameObject* a = GameObject::Create("a");
    a->AddComponent<PlainRecorder>(&trace, "a0");
    a->AddComponent<Pauser>(&trace, "a");
    // Switches the late one on and a off while the broadcast runs.
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Pauser>(&trace, "b", [&] {
        late->SetActive(true);
        gone->SetActive(false);
    });
    GameObject* c = GameObject::Create("c");
    c->AddComponent<PlainRecorder>(&trace, "c0");
    c->AddComponent<Pauser>(&trace, "c");
    gone->AddComponent<Pauser>(&trace, "gone");
    a->SetActive(false);
    a->SetActive(true);  // goes live again: now after c and the gone
    World::BroadcastPause(true);
    EXPECT_EQ(trace, (Trace{"b.Pause", "c.Pause", "a.Pause", "late.Pause"}));
    trace.clear();
    World::BroadcastPause(true);
    EXPECT_EQ(trace, (Trace{"b.Pause", "c.Pause", "a.Pause", "late.Pause"}));
}

}  // namespace
