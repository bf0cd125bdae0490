#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world_callbacks.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/physics/CollisionReceiver.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeQueries.h"

namespace Engine {
namespace {
// Material of every fixture: the friction of the 2D engines' default material, no bounce, unit density
// (a body's mass is set on the body, the density only spreads it over the shapes).
constexpr float kFriction = 0.4f;
constexpr float kRestitution = 0.0f;
constexpr float kDensity = 1.0f;
// Shapes that differ by less than this (world units) are the same shape.
constexpr float kGeometryTolerance = 1e-6f;
// Below this size a box or circle cannot become a Box2D shape.
constexpr float kMinShapeSize = 1e-4f;
// A cast is searched in pieces, the first this many times its radius long, so that it stops early
// once the nearest hits are known.
constexpr float kCastPieceRadii = 4.0f;
// How many parked colliders ahead of the one given back each link of the chain its release reads is asked for.
constexpr size_t kReleaseAhead = 2;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

Collider2D* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

struct Registry {
    std::vector<std::unique_ptr<PhysicsWorld>> worlds;
    int nextId = 1;
    uint64_t nextOrder = 0;  // of the colliders switched on, over every world
    // The latest change stamp of any transform as of the last sync, or of the physics' own placements since: a
    // later one means something was moved since the last sync that the worlds have not seen yet.
    uint64_t seenStamp = 0;
    bool movedSinceSync = true;
    bool hooked = false;
    bool listening = false;
};
Registry g;

void EnsureHooked();

void OnSceneUnloaded(const std::string&) {
    for (size_t i = 0; i < g.worlds.size();) {
        const Scene* scene = g.worlds[i]->scene();
        bool alive = scene == nullptr;
        for (int s = 0; !alive && s < SceneManager::sceneCount(); ++s) alive = SceneManager::GetSceneAt(s) == scene;
        if (alive) {
            ++i;
            continue;
        }
        std::unique_ptr<PhysicsWorld> dead = std::move(g.worlds[i]);
        g.worlds.erase(g.worlds.begin() + static_cast<long>(i));
        ReleaseWorld(std::move(dead));
    }
}

void EnsureHooked() {
    if (!g.listening) {
        g.listening = true;
        Runtime::ShutdownEvent().Add([] {
            PhysicsWorld::DestroyAll();
            g.hooked = false;
        });
        SceneManager::s_sceneUnloaded.Add(OnSceneUnloaded);
    }
    if (!g.hooked) {
        g.hooked = true;
        Runtime::AddHook(FramePhase::FixedStep, [] { PhysicsWorld::StepAll(Time::fixedDeltaTime()); });
    }
}

/// How far from its frame's origin a shape reaches at most, with the skin Box2D puts around polygons.
float Reach(const ColliderGeometry& geometry) {
    if (geometry.kind == ColliderGeometry::Kind::Circle) return geometry.center.Magnitude() + geometry.radius;
    float reach = 0.0f;
    for (int i = 0; i < geometry.count; ++i) reach = std::max(reach, geometry.vertices[i].Magnitude());
    return reach + 2.0f * b2_polygonRadius;
}

bool Near(Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) <= kGeometryTolerance && std::fabs(a.y - b.y) <= kGeometryTolerance; }

/// The frame of a body or a free collider: its world position and rotation, without scale.
Affine2D RigidFrame(const Transform& t) { return Affine2D::TRS(t.position().xy(), t.rotationZ(), {1, 1}); }

/// The scale part of an object's placement, as a frame the shape is built in.
Affine2D ScaleFrame(const Transform& t) {
    Vector3 s = t.lossyScale();
    return Affine2D::TRS({0, 0}, 0.0f, {s.x, s.y});
}

void SendToObject(GameObject* object, const std::function<void(CollisionReceiver&)>& call) {
    if (!object || !object->activeInHierarchy()) return;
    for (size_t i = 0; i < object->components().size(); ++i) {
        Component* c = object->components()[i].get();
        if (!c->IsAlive()) continue;
        if (auto* receiver = c->As<CollisionReceiver>()) call(*receiver);
    }
}

/// The collider's object, then its rigid body's object when that is another one.
void Send(Collider2D* collider, const std::function<void(CollisionReceiver&)>& call) {
    GameObject* own = collider->gameObject();
    Rigidbody2D* body = collider->attachedRigidbody();
    GameObject* bodyObject = body ? body->gameObject() : nullptr;
    Ref<GameObject> bodyRef(bodyObject);
    SendToObject(own, call);
    if (bodyObject && bodyObject != own && bodyRef) SendToObject(bodyObject, call);
}
}  // namespace

bool ColliderGeometry::operator==(const ColliderGeometry& o) const {
    if (kind != o.kind) return false;
    if (kind == Kind::Circle) return Near(center, o.center) && std::fabs(radius - o.radius) <= kGeometryTolerance;
    if (count != o.count) return false;
    for (int i = 0; i < count; ++i)
        if (!Near(vertices[i], o.vertices[i])) return false;
    return true;
}

/// Collects the contacts that begin and end during a step.
class PhysicsWorld::ContactRecorder : public b2ContactListener {
public:
    explicit ContactRecorder(PhysicsWorld& world) : m_world(world) {}
    void BeginContact(b2Contact* contact) override { Record(contact, true); }
    void EndContact(b2Contact* contact) override { Record(contact, false); }

private:
    void Record(b2Contact* contact, bool begin) {
        if (!m_world.m_stepping) return;  // fixtures going away outside a step end their contacts silently
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        ContactEvent e;
        e.a = Ref<Collider2D>(ColliderOf(fa));
        e.b = Ref<Collider2D>(ColliderOf(fb));
        e.begin = begin;
        e.orderA = e.a ? e.a->m_link.order : 0;
        e.orderB = e.b ? e.b->m_link.order : 0;
        e.trigger = fa->IsSensor() || fb->IsSensor();
        e.pointCount = 0;
        e.normal = {};
        if (!e.trigger) {
            b2WorldManifold manifold;
            contact->GetWorldManifold(&manifold);
            e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
            e.normal = FromB2(manifold.normal);
            for (int i = 0; i < e.pointCount; ++i) e.points[i] = FromB2(manifold.points[i]);
        }
        e.relativeVelocity = FromB2(fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity());
        m_world.m_events.push_back(std::move(e));
    }
    PhysicsWorld& m_world;
};

/// Decides contacts by the collision matrix of the colliders' layers. Each fixture carries its collider's
/// layer as of the last refilter in its category bits (the filter below is the only reader of them), so a pair
/// of falling bodies is turned down without a visit to either collider. A parked fixture names no collider:
/// it meets nothing.
class PhysicsWorld::LayerFilter : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        if (!ColliderOf(fa) || !ColliderOf(fb)) return false;
        return !Physics2D::GetIgnoreLayerCollision(fa->GetFilterData().categoryBits, fb->GetFilterData().categoryBits);
    }
};

namespace {
b2Filter LayerFilterData(int layer) {
    b2Filter filter;
    filter.categoryBits = static_cast<uint16>(layer);
    return filter;
}
}  // namespace

// ---- registry ----

PhysicsWorld* PhysicsWorld::ForScene(const Scene* scene) {
    EnsureHooked();
    const Scene* key = scene && Physics2D::IsPhysicsScene(scene->name()) ? scene : nullptr;
    for (auto& w : g.worlds)
        if (w->scene() == key) return w.get();
    g.worlds.push_back(std::make_unique<PhysicsWorld>(g.nextId++, key));
    return g.worlds.back().get();
}

PhysicsWorld* PhysicsWorld::ById(int id) {
    for (auto& w : g.worlds)
        if (w->id() == id) return w.get();
    return nullptr;
}

void PhysicsWorld::StepAll(float dt) {
    if (g.worlds.empty() || Physics2D::simulationMode() == Physics2D::SimulationMode::Script) return;
    g.worlds.front()->Sync();
    for (size_t i = 0; i < g.worlds.size(); ++i) g.worlds[i]->Step(dt);
}

void PhysicsWorld::SyncAll() {
    if (!g.worlds.empty()) g.worlds.front()->Sync();
}

void PhysicsWorld::DestroyAll() {
    while (!g.worlds.empty()) {
        std::unique_ptr<PhysicsWorld> w = std::move(g.worlds.back());
        g.worlds.pop_back();
        std::vector<Collider2D*> colliders;
        std::vector<Rigidbody2D*> bodies;
        w->Release(colliders, bodies);
    }
}

void PhysicsWorld::SetGravityAll(Vector2 gravity) {
    for (auto& w : g.worlds) w->m_world.SetGravity(ToB2(gravity));
}

void PhysicsWorld::RefilterAll() {
    for (auto& w : g.worlds) {
        for (Collider2D* c : w->m_colliders) c->m_link.layer = -1;
        w->m_refilter = true;
    }
}

void ReleaseWorld(std::unique_ptr<PhysicsWorld> world) {
    std::vector<Collider2D*> colliders;
    std::vector<Rigidbody2D*> bodies;
    world->Release(colliders, bodies);
    world.reset();
    for (Rigidbody2D* b : bodies)
        if (b->isActiveAndEnabled()) PhysicsWorld::ForScene(b->gameObject()->scene())->AddBody(b);
    for (Collider2D* c : colliders)
        if (c->isActiveAndEnabled()) PhysicsWorld::ForScene(c->gameObject()->scene())->AddCollider(c);
}

// ---- one world ----

PhysicsWorld::PhysicsWorld(int id, const Scene* scene)
    : m_id(id),
      m_scene(scene),
      m_world(ToB2(Physics2D::gravity())),
      m_recorder(std::make_unique<ContactRecorder>(*this)),
      m_filter(std::make_unique<LayerFilter>()),
      m_layerChanges(GameObject::layerChanges()) {
    m_world.SetContactListener(m_recorder.get());
    m_world.SetContactFilter(m_filter.get());
    // Box2D would clear every body's force after each step, walking them all: the step clears them only when
    // some were applied.
    m_world.SetAutoClearForces(false);
    m_hits.reserve(64);
    m_overlaps.reserve(64);
    m_events.reserve(32);
    m_dispatching.reserve(32);
}

PhysicsWorld::~PhysicsWorld() {
    std::vector<Collider2D*> colliders;
    std::vector<Rigidbody2D*> bodies;
    Release(colliders, bodies);
}

void PhysicsWorld::Release(std::vector<Collider2D*>& colliders, std::vector<Rigidbody2D*>& bodies) {
    // In registration order, so that they join their next world in the order they joined this one.
    std::sort(m_colliders.begin(), m_colliders.end(),
              [](const Collider2D* x, const Collider2D* y) { return x->m_link.order < y->m_link.order; });
    for (Collider2D* c : m_colliders) {
        c->m_link = Collider2D::Link();
        c->transform().AdjustPhysicsCount(-1);
        colliders.push_back(c);
    }
    // Parked ones are switched off: they join a world again when switched on.
    for (Collider2D* parked : m_parked)
        if (parked) parked->m_link = Collider2D::Link();
    m_parked.clear();
    m_parkedCount = 0;
    for (Rigidbody2D* b : m_bodies) {
        b->m_link = Rigidbody2D::Link();
        b->transform().AdjustPhysicsCount(-1);
        bodies.push_back(b);
    }
    m_colliders.clear();
    m_bodies.clear();
    m_flight.clear();
    m_pendingColliders.clear();
    m_pendingBodies.clear();
    m_pendingMass.clear();
    m_events.clear();
    m_free.clear();
    m_freeBoxes.clear();
    m_boxed.clear();
    m_boxedListed = false;
    m_watched = {};
    m_solids = {};
}

void PhysicsWorld::AddCollider(Collider2D* collider) {
    auto& link = collider->m_link;
    link = Collider2D::Link();
    link.world = this;
    Enlist(collider);
}

void PhysicsWorld::Enlist(Collider2D* collider) {
    auto& link = collider->m_link;
    link.order = ++g.nextOrder;
    link.index = static_cast<int>(m_colliders.size());
    m_colliders.push_back(collider);
    collider->transform().AdjustPhysicsCount(1);
    QueueCollider(collider);
}

template <typename T>
void PhysicsWorld::TakeOutOf(std::vector<T*>& items, int index) {
    if (index < 0) return;
    T* last = items.back();
    items[static_cast<size_t>(index)] = last;
    last->m_link.index = index;
    items.pop_back();
}

void PhysicsWorld::RemoveCollider(Collider2D* collider) {
    auto& link = collider->m_link;
    if (link.parked) {
        // Out of the lists and counts since it was parked: only its body is left to give back.
        Unqueue(collider);
        DestroyFixture(collider);
        link = Collider2D::Link();
        return;
    }
    DestroyFixture(collider);
    Attach(collider, nullptr);
    Delist(collider);
    link = Collider2D::Link();
}

void PhysicsWorld::Delist(Collider2D* collider) {
    auto& link = collider->m_link;
    if (link.pending >= 0) m_pendingColliders[static_cast<size_t>(link.pending)] = nullptr;
    link.pending = -1;
    TakeOutOf(m_colliders, link.index);
    link.index = -1;
    // The colliders that fill the next places taken out come from the end of the list, one per removal: a
    // mass removal fetches the one a few removals from now ahead.
    if (m_colliders.size() > kDelistAhead)
        __builtin_prefetch(&m_colliders[m_colliders.size() - 1 - kDelistAhead]->m_link.index, 1);
    collider->transform().AdjustPhysicsCount(-1);
    // The box keeps its size until enough have gone that working it out again pays.
    if (++m_removedSinceBounds > static_cast<int>(m_colliders.size()) / 2 + 16) m_boundsStale = true;
}

void PhysicsWorld::PrefetchPark(const Collider2D& collider) const {
    const auto& link = collider.m_link;
    if (link.fixture == nullptr || link.ownBody == nullptr) return;
    // Its fixture's user data and filter, its body's contact list, and the slot it leaves.
    PrefetchLines(link.fixture, sizeof(b2Fixture));
    PrefetchLines(link.ownBody, sizeof(b2Body));
    if (link.index >= 0 && static_cast<size_t>(link.index) < m_colliders.size())
        __builtin_prefetch(&m_colliders[static_cast<size_t>(link.index)], 1);
}

void PhysicsWorld::ParkCollider(Collider2D* collider) {
    auto& link = collider->m_link;
    if (link.parked) return;
    // A fixture on a rigid body weighs in its body's mass and moves with it: that one goes.
    if (!link.fixture || !link.ownBody) {
        RemoveCollider(collider);
        return;
    }
    DropContacts(link.ownBody);
    // Queries and the contact filter pass over a fixture that names no collider.
    link.fixture->GetUserData().pointer = 0;
    // The layer its fixture filters by. The two are set together, except between a refilter of every world and
    // the next step, when the link's is unset (-1) and only the fixture knows it.
    TouchLayer(link.layer >= 0 ? link.layer : link.fixture->GetFilterData().categoryBits);
    Delist(collider);
    link.parked = true;
    link.revived = false;
    link.parkSlot = m_parkedFront + m_parked.size();
    m_parked.push_back(collider);
    ++m_parkedCount;
}

void PhysicsWorld::UnparkCollider(Collider2D* collider) {
    auto& link = collider->m_link;
    if (!link.parked) return;
    Unqueue(collider);
    link.parked = false;
    // It answers queries after the colliders that stayed on, as a new one would; the next sync moves its kept
    // body to where it is now and hands its fixture to the queries and the contact filter again.
    link.revived = true;
    Enlist(collider);
}

void PhysicsWorld::Unqueue(Collider2D* collider) {
    m_parked[static_cast<size_t>(collider->m_link.parkSlot - m_parkedFront)] = nullptr;
    --m_parkedCount;
    // The queue starts and ends with a parked collider.
    while (!m_parked.empty() && !m_parked.front()) {
        m_parked.pop_front();
        ++m_parkedFront;
    }
    while (!m_parked.empty() && !m_parked.back()) m_parked.pop_back();
}

void PhysicsWorld::ReleaseParked() {
    // Each step starts with this, so every collider on the queue was parked before this step. The colliders, their
    // fixtures and bodies were last touched when they were parked: down that chain, a link a couple of releases at
    // a time, each link read from lines asked for the stage before (a parked collider on the queue is alive).
    const auto ahead = [this](size_t places) -> const Collider2D* {
        return places < m_parked.size() ? m_parked[places] : nullptr;
    };
    for (int released = 0; m_parkedCount > 0 && released < kReleasedPerStep; ++released) {
        if (const Collider2D* far = ahead(3 * kReleaseAhead)) PrefetchLines(&far->m_link, sizeof(far->m_link));
        if (const Collider2D* mid = ahead(2 * kReleaseAhead)) {
            PrefetchLines(mid->m_link.fixture, sizeof(b2Fixture));
            PrefetchLines(mid->m_link.ownBody, sizeof(b2Body));
        }
        if (const Collider2D* near = ahead(kReleaseAhead)) {
            // The shape the fixture frees and the body after it in Box2D's list, which the removal relinks.
            if (const b2Fixture* fixture = near->m_link.fixture) __builtin_prefetch(fixture->GetShape());
            if (const b2Body* body = near->m_link.ownBody) PrefetchLines(body->GetNext(), sizeof(b2Body));
        }
        RemoveCollider(m_parked.front());
    }
}

void PhysicsWorld::DropContacts(b2Body* body) {
    // Outside a step the recorder lets ending contacts go unheard, as when a body is destroyed.
    auto& contacts = const_cast<b2ContactManager&>(m_world.GetContactManager());
    for (b2ContactEdge* edge = body->GetContactList(); edge;) {
        b2Contact* contact = edge->contact;
        edge = edge->next;
        contacts.Destroy(contact);
    }
}

void PhysicsWorld::AddBody(Rigidbody2D* body) {
    body->m_link = Rigidbody2D::Link();
    body->m_link.world = this;
    body->m_link.index = static_cast<int>(m_bodies.size());
    m_bodies.push_back(body);
    m_flight.emplace_back().transform = &body->transform();
    body->transform().AdjustPhysicsCount(1);
    QueueBody(body);
    QueueSubtreeColliders(body->transform());
}

void PhysicsWorld::RemoveBody(Rigidbody2D* body) {
    auto& link = body->m_link;
    if (b2Body* b = link.body) {
        // Box2D frees the fixtures with the body; their colliders go back to being static (or onto a body
        // above) at the next sync.
        if (link.freeIndex >= 0) TakeOutOfFreeFlight(body);
        for (Collider2D* c : link.colliders) {
            if (c->m_link.fixture) TouchLayer(c->m_link.fixture->GetFilterData().categoryBits);
            c->m_link.fixture = nullptr;
            c->m_link.body = nullptr;
            c->m_link.dirty = true;
            QueueCollider(c);
        }
        link.colliders.clear();
        m_world.DestroyBody(b);
    }
    for (Collider2D* c : link.colliders) c->m_link.body = nullptr;
    if (link.pending >= 0) m_pendingBodies[static_cast<size_t>(link.pending)] = nullptr;
    if (link.massPending >= 0) m_pendingMass[static_cast<size_t>(link.massPending)] = nullptr;
    // The last body's flight takes this one's place with it.
    if (link.index >= 0) {
        m_flight[static_cast<size_t>(link.index)] = m_flight.back();
        m_flight.pop_back();
    }
    TakeOutOf(m_bodies, link.index);
    body->transform().AdjustPhysicsCount(-1);
    body->m_link = Rigidbody2D::Link();
    // Colliders below it may now sit on a body further up.
    QueueSubtreeColliders(body->transform());
}

void PhysicsWorld::QueueCollider(Collider2D* collider) {
    auto& link = collider->m_link;
    if (link.world != this || link.pending >= 0 || link.parked) return;
    if (link.body) Unquiet(link.body);
    link.pending = static_cast<int>(m_pendingColliders.size());
    m_pendingColliders.push_back(collider);
}

void PhysicsWorld::QueueBody(Rigidbody2D* body) {
    auto& link = body->m_link;
    if (link.world != this || link.pending >= 0) return;
    // Its sync compares its stamp.
    Materialize(FlightOf(body), body);
    link.pending = static_cast<int>(m_pendingBodies.size());
    m_pendingBodies.push_back(body);
}

void PhysicsWorld::QueueMass(Rigidbody2D* body) {
    auto& link = body->m_link;
    link.massDirty = true;
    if (link.world != this || link.massPending >= 0) return;
    link.massPending = static_cast<int>(m_pendingMass.size());
    m_pendingMass.push_back(body);
}

void PhysicsWorld::QueueSubtreeColliders(const Transform& transform) {
    if (transform.physicsCount() <= 0) return;
    for (const auto& component : transform.gameObject()->components()) {
        auto* c = component->As<Collider2D>();
        // A parked one looks for its body again when it is switched on.
        if (c && c->m_link.world == this && !c->m_link.parked) {
            c->m_link.dirty = true;
            QueueCollider(c);
        }
    }
    for (const auto& child : transform.children()) QueueSubtreeColliders(child->transform());
}

void PhysicsWorld::BuildBody(Rigidbody2D* body) {
    const Transform& t = body->transform();
    b2BodyDef def;
    def.position = ToB2(t.position().xy());
    def.angle = t.rotationZ() * kDeg2Rad;
    def.userData.pointer = reinterpret_cast<uintptr_t>(body);
    body->m_link.body = m_world.CreateBody(&def);
    body->m_link.stamp = t.hierarchyChangeStamp();
    body->ApplySettings();
}

Rigidbody2D* PhysicsWorld::FindBody(const Collider2D* collider) const {
    for (const Transform* t = &collider->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            auto* body = c->As<Rigidbody2D>();
            if (body && body->m_link.world == this && body->m_link.body) return body;
        }
    }
    return nullptr;
}

void PhysicsWorld::Attach(Collider2D* collider, Rigidbody2D* body) {
    auto& link = collider->m_link;
    if (link.body == body) return;
    if (link.body) Unquiet(link.body);
    if (body) Unquiet(body);
    if (link.body) std::erase(link.body->m_link.colliders, collider);
    link.body = body;
    if (body) body->m_link.colliders.push_back(collider);
}

void PhysicsWorld::DestroyFixture(Collider2D* collider) {
    auto& link = collider->m_link;
    if (link.fixture) {
        TouchLayer(link.fixture->GetFilterData().categoryBits);
        if (link.body && link.body->m_link.freeIndex >= 0) EndFreeFlight(link.body);
        // A collider's own static body frees its fixture along with it, below.
        b2Body* owner = link.fixture->GetBody();
        if (owner != link.ownBody) {
            owner->DestroyFixture(link.fixture);
            if (link.body) QueueMass(link.body);
        }
        link.fixture = nullptr;
    }
    if (link.ownBody) {
        m_world.DestroyBody(link.ownBody);
        link.ownBody = nullptr;
    }
}

void PhysicsWorld::CreateFixture(Collider2D* collider, const ColliderGeometry& geometry) {
    auto& link = collider->m_link;
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2FixtureDef def;
    if (geometry.kind == ColliderGeometry::Kind::Circle) {
        if (geometry.radius < kMinShapeSize) return;
        circle.m_p = ToB2(geometry.center);
        circle.m_radius = geometry.radius;
        def.shape = &circle;
    } else if (geometry.kind == ColliderGeometry::Kind::Polygon) {
        b2Vec2 v[4];
        for (int i = 0; i < geometry.count; ++i) v[i] = ToB2(geometry.vertices[i]);
        float area2 = (v[1] - v[0]).x * (v[2] - v[0]).y - (v[1] - v[0]).y * (v[2] - v[0]).x;
        if (std::fabs(area2) < kMinShapeSize * kMinShapeSize) return;
        polygon.Set(v, geometry.count);
        def.shape = &polygon;
    } else {
        return;
    }
    def.density = kDensity;
    def.friction = kFriction;
    def.restitution = kRestitution;
    def.isSensor = collider->isTrigger();
    def.userData.pointer = reinterpret_cast<uintptr_t>(collider);
    link.layer = collider->gameObject()->layer();
    def.filter = LayerFilterData(link.layer);
    b2Body* target = link.body ? link.body->m_link.body : link.ownBody;
    if (link.body && link.body->m_link.freeIndex >= 0) EndFreeFlight(link.body);
    link.fixture = target->CreateFixture(&def);
    TouchLayer(link.layer);
    if (link.body) QueueMass(link.body);
    GrowBounds(link.fixture);
}

bool PhysicsWorld::SyncCollider(Collider2D* collider) {
    auto& link = collider->m_link;
    const Transform& t = collider->transform();
    uint64_t stamp = t.hierarchyChangeStamp();
    if (!link.dirty && !link.revived && stamp == link.stamp) return true;
    link.stamp = stamp;
    const Scene* scene = collider->gameObject()->scene();
    if (scene != link.scene) {
        if (PhysicsWorld::ForScene(scene) != this) return false;
        link.scene = scene;
    }

    Rigidbody2D* body = FindBody(collider);
    if (body != link.body) {
        DestroyFixture(collider);
        Attach(collider, body);
    }

    // The shape lives in the frame of its body: the rigid body's, or the collider's own static body.
    ColliderGeometry geometry;
    Affine2D frame;
    if (body) {
        Affine2D chain = ScaleFrame(body->transform());
        // Local placements from below the body down to the collider, without the body's own rotation.
        const Transform* stop = &body->transform();
        Affine2D below;
        for (const Transform* p = &t; p && p != stop; p = p->parent())
            below = Affine2D::TRS(p->localPosition().xy(), p->localRotationZ(),
                                  {p->localScale().x, p->localScale().y}) * below;
        geometry = collider->ShapeIn(chain * below);
    } else {
        frame = RigidFrame(t);
        geometry = collider->ShapeIn(ScaleFrame(t));
    }

    bool sameShape = link.fixture && !link.dirty && geometry == link.geometry &&
                     link.fixture->IsSensor() == collider->isTrigger();
    if (!sameShape) {
        DestroyFixture(collider);
        if (!body) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = {frame.tx, frame.ty};
            def.angle = t.rotationZ() * kDeg2Rad;
            link.ownBody = m_world.CreateBody(&def);
        }
        link.geometry = geometry;
        CreateFixture(collider, geometry);
    } else if (link.ownBody) {
        b2Vec2 p{frame.tx, frame.ty};
        float angle = t.rotationZ() * kDeg2Rad;
        if (p != link.ownBody->GetPosition() || angle != link.ownBody->GetAngle()) {
            link.ownBody->SetTransform(p, angle);
            GrowBounds(link.fixture);
        }
    }
    if (link.revived) {
        link.revived = false;
        if (sameShape) Revive(collider);
    }
    link.dirty = false;
    return true;
}

void PhysicsWorld::Revive(Collider2D* collider) {
    auto& link = collider->m_link;
    b2Fixture* fixture = link.fixture;
    fixture->GetUserData().pointer = reinterpret_cast<uintptr_t>(collider);
    // Its proxy goes on the broad phase's list of moved ones (a new filter does that too), so that the pairs
    // it now makes are found, wherever it is, before the next step, as for a new fixture.
    const int layer = collider->gameObject()->layer();
    TouchLayer(fixture->GetFilterData().categoryBits);
    TouchLayer(layer);
    if (layer != link.layer) {
        link.layer = layer;
        fixture->SetFilterData(LayerFilterData(layer));
    } else {
        fixture->Refilter();
    }
    m_findPairs = true;
    // The box around the fixtures may have been worked out without it.
    GrowBounds(fixture);
}

void PhysicsWorld::QueueMovedSubtree(const Transform& transform) {
    for (const auto& component : transform.gameObject()->components()) {
        if (auto* c = component->As<Collider2D>()) {
            if (c->m_link.world) c->m_link.world->QueueCollider(c);
        } else if (auto* b = component->As<Rigidbody2D>()) {
            if (b->m_link.world) b->m_link.world->QueueBody(b);
        }
    }
    for (const auto& child : transform.children())
        if (child->transform().physicsCount() > 0) QueueMovedSubtree(child->transform());
}

void PhysicsWorld::Sync() {
    // What moved since the last sync is handed to the worlds of its colliders and bodies.
    static std::vector<Transform*> s_moved;
    Transform::TakeMoved(s_moved);
    for (const Transform* t : s_moved)
        if (t && t->physicsCount() > 0) QueueMovedSubtree(*t);
    s_moved.clear();
    // A collider may have moved into another world's scene, so every world catches up; colliders that
    // change worlds are queued in their new world, which the next round picks up.
    for (int round = 0; round < 3; ++round) {
        bool pending = false;
        for (size_t i = 0; i < g.worlds.size(); ++i) pending |= g.worlds[i]->SyncOwn();
        if (!pending) break;
    }
    g.seenStamp = Transform::latestChangeStamp();
    g.movedSinceSync = false;
}

bool PhysicsWorld::SyncOwn() {
    if (m_pendingBodies.empty() && m_pendingColliders.empty() && m_pendingMass.empty()) return false;

    for (size_t i = 0; i < m_pendingBodies.size(); ++i) {
        Rigidbody2D* body = m_pendingBodies[i];
        if (!body) continue;
        auto& link = body->m_link;
        link.pending = -1;
        if (!link.body) {
            BuildBody(body);
            continue;
        }
        const Transform& t = body->transform();
        uint64_t stamp = t.hierarchyChangeStamp();
        if (stamp == link.stamp) continue;
        link.stamp = stamp;
        if (link.freeIndex >= 0) EndFreeFlight(body);
        link.body->SetTransform(ToB2(t.position().xy()), t.rotationZ() * kDeg2Rad);
        link.body->SetAwake(true);
        for (b2Fixture* f = link.body->GetFixtureList(); f; f = f->GetNext()) GrowBounds(f);
    }
    m_pendingBodies.clear();

    m_moving.clear();
    for (size_t i = 0; i < m_pendingColliders.size(); ++i) {
        Collider2D* c = m_pendingColliders[i];
        if (!c) continue;
        c->m_link.pending = -1;
        if (!SyncCollider(c)) m_moving.push_back(c);
    }
    m_pendingColliders.clear();
    for (Collider2D* c : m_moving) {
        RemoveCollider(c);
        PhysicsWorld::ForScene(c->gameObject()->scene())->AddCollider(c);
    }

    for (size_t i = 0; i < m_pendingMass.size(); ++i) {
        Rigidbody2D* body = m_pendingMass[i];
        if (!body) continue;
        body->m_link.massPending = -1;
        if (body->m_link.massDirty) body->ApplyMass();
    }
    m_pendingMass.clear();
    return !m_moving.empty();
}

void PhysicsWorld::GrowBounds(const b2Fixture* fixture) {
    if (!fixture) return;
    GrowBounds(fixture->GetAABB(0));
}

void PhysicsWorld::GrowBounds(b2Vec2 origin, float reach) {
    b2AABB box;
    box.lowerBound = origin - b2Vec2(reach, reach);
    box.upperBound = origin + b2Vec2(reach, reach);
    GrowBounds(box);
}

void PhysicsWorld::GrowBounds(const b2AABB& box) {
    if (!m_hasBounds) {
        m_bounds = box;
        m_hasBounds = true;
    } else {
        m_bounds.Combine(box);
    }
}

void PhysicsWorld::RecomputeBounds() {
    m_hasBounds = false;
    m_boundsStale = false;
    m_removedSinceBounds = 0;
    for (Collider2D* c : m_colliders) {
        const b2Fixture* f = c->m_link.fixture;
        // A body in free flight has no broad-phase box: its shapes lie within their reach of its origin.
        if (f && !f->GetBody()->IsEnabled()) {
            const Rigidbody2D* body = c->m_link.body;
            const Flight* flight = body ? &FlightOf(body) : nullptr;
            const b2Vec2 p = flight && flight->unsettled ? b2Vec2(flight->free.x, flight->free.y)
                                                         : f->GetBody()->GetPosition();
            GrowBounds(p, Reach(c->m_link.geometry));
        } else {
            GrowBounds(f);
        }
    }
}

void PhysicsWorld::Step(float dt) {
    SyncOwn();
    ReleaseParked();
    bool refiltered = false;
    if (m_refilter || m_layerChanges != GameObject::layerChanges()) {
        m_refilter = false;
        m_layerChanges = GameObject::layerChanges();
        for (Collider2D* c : m_colliders) {
            auto& link = c->m_link;
            int layer = c->gameObject()->layer();
            if (link.fixture && layer != link.layer) {
                // A body in free flight keeps clear of what its layers met when it took off.
                if (link.body && link.body->m_link.freeIndex >= 0) EndFreeFlight(link.body);
                TouchLayer(link.fixture->GetFilterData().categoryBits);
                TouchLayer(layer);
                link.layer = layer;
                link.fixture->SetFilterData(LayerFilterData(layer));
                refiltered = true;
            }
        }
    }
    // With no body awake that can move, a step has nothing to solve and no contact to update (contacts are only
    // looked at while one of their bodies is awake), yet Box2D would walk every body, each static collider's
    // among them, several times over. A step after a refilter runs, so the contacts the new filter ends end now.
    const bool boxStep = StepFreeBodies(dt);
    // What moved since was placed by the step itself.
    g.seenStamp = Transform::latestChangeStamp();
    if (!refiltered && !boxStep) {
        // The pairs of what was made or moved are found all the same, as a step would first: the broad phase
        // keeps a list of them that every removal searches, so left to grow it makes removals quadratic.
        const_cast<b2ContactManager&>(m_world.GetContactManager()).FindNewContacts();
        m_findPairs = false;
        DispatchContacts();
        return;
    }
    if (m_findPairs) {
        // Box2D finds the pairs of moved proxies before a step only once a fixture was made or a body moved.
        m_findPairs = false;
        const_cast<b2ContactManager&>(m_world.GetContactManager()).FindNewContacts();
    }
    // Box2D's search for times of impact starts with a walk over every body it holds, those in free flight among
    // them, and then looks only at contacts between solid fixtures: where the bodies it steps can meet no solid
    // fixture, the search is left out.
    m_world.SetContinuousPhysics(!m_boxedListed || MayMeetSolid());
    // Box2D's step walks its whole list of bodies, those in free flight among them (switched off, so only passed
    // over), one body after another: their lines, last touched when they took off, are asked for together first.
    // The flights, walked just now, name them.
    for (const Flight& flight : m_flight) {
        if (flight.freeIndex >= 0) PrefetchLines(flight.body, sizeof(b2Body));
    }
    m_stepping = true;
    m_world.Step(dt, Physics2D::kVelocityIterations, Physics2D::kPositionIterations);
    m_stepping = false;
    if (m_forcesApplied) {
        m_forcesApplied = false;
        m_world.ClearForces();
    }
    WriteBackBodies();
    g.seenStamp = Transform::latestChangeStamp();
    DispatchContacts();
}

template <typename OnLayer>
void PhysicsWorld::FindOnLayers(LayerColliders& found, uint32_t layers, OnLayer onLayer) {
    const uint64_t changes = LayerChanges(layers);
    if (layers == found.layers && changes == found.changes) return;
    found.layers = layers;
    found.changes = changes;
    found.list.clear();
    for (Collider2D* c : m_colliders)
        if (onLayer(c, layers)) found.list.push_back(c);
}

bool PhysicsWorld::MayMeetSolid() {
    // The layers a solid fixture on an awake body Box2D steps could meet. A body that sleeps at the start of the
    // step is only woken by a solid contact with an awake one.
    uint32_t layers = 0;
    for (const Rigidbody2D* body : m_boxed) {
        const b2Body* b = body->m_link.body;
        if (!b->IsAwake() || !b->IsEnabled()) continue;
        for (const Collider2D* c : body->m_link.colliders) {
            const b2Fixture* f = c->m_link.fixture;
            if (!f || f->IsSensor()) continue;
            const int layer = f->GetFilterData().categoryBits;
            if (layer >= LayerMask::kLayerCount) return true;
            layers |= static_cast<uint32_t>(Physics2D::GetLayerCollisionMask(layer));
        }
    }
    if (layers == 0) return false;
    // The solid fixtures on those layers, found again when a fixture on one of them comes, goes or changes.
    FindOnLayers(m_solids, layers, [](const Collider2D* c, uint32_t on) {
        const b2Fixture* f = c->m_link.fixture;
        return f && !f->IsSensor() && f->GetFilterData().categoryBits < LayerMask::kLayerCount &&
               ((on >> f->GetFilterData().categoryBits) & 1u);
    });
    // A body in free flight is out of the broad phase for the whole step: no contact of its can form.
    for (const Collider2D* c : m_solids.list)
        if (!c->m_link.body || c->m_link.body->m_link.freeIndex < 0) return true;
    return false;
}

bool PhysicsWorld::HasAwakeBody() const {
    for (const Rigidbody2D* body : m_bodies) {
        const b2Body* b = body->m_link.body;
        if (b && b->GetType() != b2_staticBody && b->IsAwake() && b->IsEnabled()) return true;
    }
    return false;
}

// ---- free flight ----
//
// Most falling bodies spend their fall in open space, where Box2D would give each an island of its own, sync its
// fixtures and re-insert them in the broad-phase tree as they leave their fat boxes, and look for pairs among the
// board's fixtures that the layer matrix turns down. While nothing a body could meet (by the layer matrix, triggers
// included) is near the box its shapes sweep through the coming step, the world takes the body out of Box2D's
// stepping (disabled, so out of the broad phase) and moves it itself, with the float operations of Box2D's own
// step for a body without contacts, in the same order; it hands the body back, where it stands, before a step that
// brings it near such a fixture, so that contacts, times of impact and trigger events come as they would have.

void PhysicsWorld::TouchLayer(int layer) {
    if (layer >= 0 && layer < LayerMask::kLayerCount) ++m_fixtureLayerChanges[static_cast<size_t>(layer)];
}

PhysicsWorld::FreeKick PhysicsWorld::FreeKickOf(const b2Body& body, b2Vec2 gravity, float h) {
    // b2Island::Solve integrates velocities with gravity and the (empty) force, then applies damping.
    // A body without a shape that weighs has no mass, and Box2D no inverse of it: gravity leaves it alone.
    const float mass = body.GetMass();
    const float invMass = mass > 0.0f ? 1.0f / mass : 0.0f;
    const b2Vec2 force(0.0f, 0.0f);
    const b2Vec2 kick = h * invMass * (body.GetGravityScale() * mass * gravity + force);
    return {kick.x, kick.y, 1.0f / (1.0f + h * body.GetLinearDamping()), 1.0f / (1.0f + h * body.GetAngularDamping())};
}

// Inlined into the step's walk over the bodies, as the write-back below.
[[gnu::always_inline]] inline bool PhysicsWorld::PredictFreeStep(const FreeKick& kick, float h, FreeStep& step) {
    // b2Island::Solve for one body without contacts or joints: integrate velocities, apply damping, clamp the
    // translation and rotation, integrate positions.
    b2Vec2 c = step.center;
    float a = step.angle;
    b2Vec2 v = step.velocity;
    float w = step.angularVelocity;
    v += b2Vec2(kick.vx, kick.vy);
    w += 0.0f;  // h * invI * torque, with no torque waiting
    v *= kick.linearDamping;
    w *= kick.angularDamping;

    b2Vec2 translation = h * v;
    if (b2Dot(translation, translation) > b2_maxTranslationSquared) {
        float ratio = b2_maxTranslation / translation.Length();
        v *= ratio;
    }
    float rotation = h * w;
    if (rotation * rotation > b2_maxRotationSquared) {
        float ratio = b2_maxRotation / b2Abs(rotation);
        w *= ratio;
    }
    c += h * v;
    a += h * w;
    step = {c, a, v, w};
    // A body this slow counts towards sleep, which Box2D keeps to itself.
    constexpr float linTolSqr = b2_linearSleepTolerance * b2_linearSleepTolerance;
    constexpr float angTolSqr = b2_angularSleepTolerance * b2_angularSleepTolerance;
    return w * w > angTolSqr || b2Dot(v, v) > linTolSqr;
}

uint64_t PhysicsWorld::LayerChanges(uint32_t layers) const {
    uint64_t changes = 0;
    for (uint32_t rest = layers; rest != 0; rest &= rest - 1)
        changes += m_fixtureLayerChanges[static_cast<size_t>(std::countr_zero(rest))];
    return changes;
}

void PhysicsWorld::WatchObstacles(uint32_t layers) {
    FindOnLayers(m_watched, layers, [](const Collider2D* c, uint32_t on) {
        const int layer = c->m_link.layer;
        return c->m_link.fixture && layer >= 0 && layer < LayerMask::kLayerCount && ((on >> layer) & 1u);
    });
    m_obstacles.clear();
    for (const Collider2D* c : m_watched.list) {
        const b2Fixture* f = c->m_link.fixture;
        const b2Body* b = f->GetBody();
        // Only a static fixture's box says where it is for the whole step.
        const bool moves = b->GetType() != b2_staticBody;
        m_obstacles.push_back({moves ? b2AABB{} : f->GetAABB(0), b, c->m_link.layer, moves});
    }
    auto same = [](const Obstacle& x, const Obstacle& y) {
        return x.body == y.body && x.layer == y.layer && x.moves == y.moves && x.box.lowerBound == y.box.lowerBound &&
               x.box.upperBound == y.box.upperBound;
    };
    if (!std::equal(m_obstacles.begin(), m_obstacles.end(), m_lastObstacles.begin(), m_lastObstacles.end(), same)) {
        m_lastObstacles = m_obstacles;
        ++m_obstacleEpoch;
    }
}

bool PhysicsWorld::ClearOfObstacles(const b2AABB& sweep, uint32_t layers, const b2Body* self) const {
    for (const Obstacle& o : m_obstacles) {
        if (!((layers >> o.layer) & 1u) || o.body == self) continue;
        if (o.moves || b2TestOverlap(sweep, o.box)) return false;
    }
    return true;
}

bool PhysicsWorld::SweepClear(Flight& flight, const b2AABB& sweep, float slack, const b2Body* self) {
    b2AABB grown;
    grown.lowerBound = sweep.lowerBound - b2Vec2(slack, slack);
    grown.upperBound = sweep.upperBound + b2Vec2(slack, slack);
    if (ClearOfObstacles(grown, flight.layers, self)) {
        flight.clear = {grown.lowerBound.x, grown.lowerBound.y, grown.upperBound.x, grown.upperBound.y};
        flight.clearEpoch = m_obstacleEpoch;
        return true;
    }
    flight.clearEpoch = 0;
    return ClearOfObstacles(sweep, flight.layers, self);
}

void PhysicsWorld::BeginFreeFlight(Rigidbody2D* body, const b2AABB& box) {
    auto& link = body->m_link;
    Flight& flight = FlightOf(body);
    flight.clearEpoch = 0;
    flight.body = link.body;
    link.body->SetEnabled(false);
    link.freeIndex = flight.freeIndex = static_cast<int>(m_free.size());
    m_free.push_back(body);
    m_freeBoxes.push_back(box);
}

void PhysicsWorld::TakeOutOfFreeFlight(Rigidbody2D* body) {
    auto& link = body->m_link;
    Flight& flight = FlightOf(body);
    // Whatever handles the body next reads its own stamps and its colliders'.
    Materialize(flight, body);
    const auto index = static_cast<size_t>(link.freeIndex);
    if (index + 1 != m_free.size()) {
        Rigidbody2D* last = m_free.back();
        m_free[index] = last;
        m_freeBoxes[index] = m_freeBoxes.back();
        last->m_link.freeIndex = FlightOf(last).freeIndex = static_cast<int>(index);
    }
    m_free.pop_back();
    m_freeBoxes.pop_back();
    link.freeIndex = flight.freeIndex = -1;
    flight.unsettled = false;
    flight.quiet = false;
}

void PhysicsWorld::EndFreeFlight(Rigidbody2D* body) {
    body->Settle();
    TakeOutOfFreeFlight(body);
    body->m_link.body->SetEnabled(true);
}

void PhysicsWorld::Materialize(Flight& flight, Rigidbody2D* body) {
    if (!flight.lazy) return;
    flight.lazy = false;
    body->m_link.stamp = flight.stamp;
    for (Collider2D* c : body->m_link.colliders) c->m_link.stamp = flight.stamp;
}

void PhysicsWorld::Unquiet(Rigidbody2D* body) {
    if (body->m_link.world != this || body->m_link.index < 0) return;
    Flight& flight = FlightOf(body);
    Materialize(flight, body);
    flight.quiet = false;
}

bool PhysicsWorld::StepFreeBodies(float dt) {
    // Box2D keeps to itself how long a body has been slow and what force waits on it. A body handed back has its
    // sleep clock started again, as a step of Box2D's does for a body that fast, but a world that never sleeps
    // leaves the clocks alone: such a world, and bodies with a force waiting, are left to Box2D.
    const bool allowed = dt > 0.0f && Physics2D::freeFlight() && m_world.GetAllowSleeping();
    // Objects may have come and gone since the last step: the parent frame is worked out afresh.
    m_parentFrame.parent = nullptr;
    m_boxedListed = false;
    if (m_bodies.empty()) return false;
    if (!allowed && m_free.empty()) return HasAwakeBody();
    // The bodies Box2D steps (and may wake) are the only ones left to write back after its step.
    m_boxed.clear();
    m_boxedListed = true;
    const b2Vec2 gravity = m_world.GetGravity();
    // A fixture closer than this to a body's sweep takes the body back to Box2D: well beyond the distances at
    // which Box2D's contacts and times of impact start.
    constexpr float kClearance = b2_aabbExtension;
    bool watching = false;  // the obstacles are found as of this step once a body asks for them
    bool boxStep = false;
    m_hasFreeBounds = false;
    // A move not yet synced (one in a world stepped before, from what it told of its contacts) leaves some collider
    // behind its object: while one may wait, every body's are looked at.
    if (Transform::latestChangeStamp() != g.seenStamp) g.movedSinceSync = true;
    m_movedWaiting = g.movedSinceSync;
    // A body whose step length and gravity changed works its kick out again.
    if (dt != m_kickDt || !(gravity == m_kickGravity)) {
        m_kickDt = dt;
        m_kickGravity = gravity;
        ++m_kickEpoch;
    }
    const size_t count = m_bodies.size();
    for (size_t i = 0; i < count; ++i) {
        // The flights are walked in order; the objects they place lie apart, and are asked for a few bodies ahead.
        if (i + 4 < count) __builtin_prefetch(m_flight[i + 4].transform);
        Flight& flight = m_flight[i];
        const bool free = flight.freeIndex >= 0;
        // The body itself is looked at only when its flight cannot say all.
        Rigidbody2D* body = nullptr;
        const b2Body* self = nullptr;
        FreeStep step;
        b2Vec2 from;
        bool fly;
        if (allowed && free && flight.unsettled && flight.freeEpoch == m_kickEpoch) {
            self = flight.body;
            // Still in free flight, its Box2D body untouched since its kick was worked out: nothing there has
            // changed (a setting, a velocity asked for or given, a force, a fixture, a move would have told it).
            from = {flight.free.x, flight.free.y};
            step = {from, flight.free.angle, {flight.free.vx, flight.free.vy}, flight.free.angularVelocity};
            fly = PredictFreeStep(flight.kick, dt, step);
        } else {
            body = m_bodies[i];
            auto& link = body->m_link;
            b2Body* b = link.body;
            if (!b) continue;
            self = b;
            const bool pushed = link.pushed;
            link.pushed = false;
            fly = allowed && !pushed && b->GetType() == b2_dynamicBody && b->IsAwake() &&
                  (free || (b->IsEnabled() && b->GetContactList() == nullptr)) && b->GetJointList() == nullptr &&
                  b->GetLocalCenter() == b2Vec2_zero;
            // What the body's fixtures could meet and how far they reach: kept while it flies, since a fixture
            // that comes, goes, changes layer or shape takes the body back to Box2D first.
            if (fly && !free) {
                flight.layers = 0;
                flight.reach = 0.0f;
                for (const Collider2D* c : link.colliders) {
                    if (!c->m_link.fixture) continue;
                    const int layer = c->m_link.layer;
                    if (layer < 0 || layer >= LayerMask::kLayerCount) {
                        fly = false;
                        break;
                    }
                    flight.layers |= static_cast<uint32_t>(Physics2D::GetLayerCollisionMask(layer));
                    flight.reach = std::max(flight.reach, Reach(c->m_link.geometry));
                }
            }
            if (fly) {
                // Where the body stands: Box2D's body, or what free flight has left it as and not told it yet.
                const bool unsettled = free && flight.unsettled;
                from = unsettled ? b2Vec2(flight.free.x, flight.free.y) : b->GetWorldCenter();
                if (unsettled) {
                    step = {from, flight.free.angle, {flight.free.vx, flight.free.vy}, flight.free.angularVelocity};
                } else {
                    step = {from, b->GetAngle(), b->GetLinearVelocity(), b->GetAngularVelocity()};
                }
                flight.kick = FreeKickOf(*b, gravity, dt);
                flight.freeEpoch = m_kickEpoch;
                fly = PredictFreeStep(flight.kick, dt, step);
            }
        }
        b2AABB box;
        const float reach = flight.reach;
        if (fly) {
            const uint32_t layers = flight.layers;
            if (!watching || (layers & ~m_watched.layers) != 0) WatchObstacles(m_watched.layers | layers);
            watching = true;
            // The origin is the centre of mass: the shapes stay within their reach of the line it moves on.
            const float margin = reach + kClearance;
            b2AABB sweep;
            sweep.lowerBound = b2Min(from, step.center) - b2Vec2(margin, margin);
            sweep.upperBound = b2Max(from, step.center) + b2Vec2(margin, margin);
            // A sweep inside the box a body in free flight last found clear, the obstacles as they were then,
            // meets nothing either (the overlap test counts touching as meeting).
            const auto& clear = flight.clear;
            if (free && flight.clearEpoch == m_obstacleEpoch && clear.minX <= sweep.lowerBound.x &&
                clear.minY <= sweep.lowerBound.y && sweep.upperBound.x <= clear.maxX && sweep.upperBound.y <= clear.maxY)
                fly = true;
            else
                fly = free ? SweepClear(flight, sweep, 2.0f * margin, self) : ClearOfObstacles(sweep, layers, self);
            box.lowerBound = step.center - b2Vec2(reach, reach);
            box.upperBound = step.center + b2Vec2(reach, reach);
        }
        if (!fly) {
            if (!body) body = m_bodies[i];
            if (free) EndFreeFlight(body);
            const b2Body* b = body->m_link.body;
            if (b->GetType() != b2_staticBody) {
                m_boxed.push_back(body);
                if (b->IsAwake() && b->IsEnabled()) boxStep = true;
            }
            continue;
        }
        if (free) m_freeBoxes[static_cast<size_t>(flight.freeIndex)] = box;
        else BeginFreeFlight(body, box);
        // Where Box2D's step would leave it; its Box2D body hears of it only when something asks (Settle).
        flight.free = {step.center.x, step.center.y, step.angle, step.velocity.x, step.velocity.y, step.angularVelocity};
        flight.unsettled = true;
        // Box2D's step cannot touch it now: its object takes its place at once.
        if (!body && WriteBackQuiet(flight, reach)) continue;
        if (!body) body = m_bodies[i];
        WriteBackBody(body, &reach);
    }
    if (m_hasFreeBounds) GrowBounds(m_freeBounds);
    return boxStep;
}

template <typename Visit>
void PhysicsWorld::VisitFreeColliders(const b2AABB& box, Visit&& visit) const {
    for (size_t i = 0; i < m_free.size(); ++i) {
        if (!b2TestOverlap(box, m_freeBoxes[i])) continue;
        for (Collider2D* c : m_free[i]->m_link.colliders)
            if (c->m_link.fixture) visit(c);
    }
}

void PhysicsWorld::WriteBackBodies() {
    // Each body's component, its Box2D body, its list of colliders, the first collider and that one's object
    // lie apart in memory; with hundreds of bodies falling, the walk asks for them a few bodies ahead, each
    // step of the chain once the one before it has had time to arrive.
    const std::vector<Rigidbody2D*>& bodies = m_boxedListed ? m_boxed : m_bodies;
    const size_t count = bodies.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + 12 < count) __builtin_prefetch(&bodies[i + 12]->m_link);
        if (i + 8 < count) {
            const Rigidbody2D::Link& ahead = bodies[i + 8]->m_link;
            __builtin_prefetch(ahead.colliders.data());
            __builtin_prefetch(ahead.body);
        }
        if (i + 4 < count) {
            const Rigidbody2D* ahead = bodies[i + 4];
            __builtin_prefetch(&ahead->gameObject()->transform());
            if (!ahead->m_link.colliders.empty()) __builtin_prefetch(&ahead->m_link.colliders.front()->m_link);
        }
        if (i + 2 < count) {
            const std::vector<Collider2D*>& ahead = bodies[i + 2]->m_link.colliders;
            if (!ahead.empty()) __builtin_prefetch(&ahead.front()->gameObject()->transform());
        }
        Rigidbody2D* body = bodies[i];
        const auto& link = body->m_link;
        // Bodies in free flight were written back as they moved.
        if (!link.body || link.body->GetType() == b2_staticBody || !link.body->IsAwake() || link.freeIndex >= 0)
            continue;
        WriteBackBody(body);
    }
}

[[gnu::always_inline]] inline void PhysicsWorld::PlaceObject(Transform& t, const Transform* parent,
                                                            uint64_t parentStamp, b2Vec2 p, float angle,
                                                            bool freezeRotation, bool quiet) {
    Vector3 local;
    float rotation = t.localRotationZ();
    if (parent) {
        // setPosition and setRotationZ under a parent, with the parent's side worked out once for the bodies
        // that share it (falling bodies share one): the same operations on the same values.
        auto& frame = m_parentFrame;
        if (frame.parent != parent || frame.stamp != parentStamp) {
            frame.parent = parent;
            frame.stamp = parentStamp;
            frame.toLocal = parent->worldToLocal();
            frame.z = parent->position().z;
            frame.rotation = parent->rotationZ();
        }
        const float z = frame.z + t.localPosition().z;
        const Vector2 at = frame.toLocal.Apply({p.x, p.y});
        local = {at.x, at.y, z - frame.z};
        if (!freezeRotation) rotation = angle * kRad2Deg - frame.rotation;
    } else {
        local = {p.x, p.y, t.localPosition().z};
        if (!freezeRotation) rotation = angle * kRad2Deg;
    }
    if (quiet) {
        t.SetPlacementUnlisted(local, rotation);
    } else {
        t.setLocalPosition(local);
        if (!freezeRotation) t.setLocalRotationZ(rotation);
    }
}

void PhysicsWorld::GrowFreeBounds(b2Vec2 p, float reach) {
    const b2Vec2 lower = p - b2Vec2(reach, reach);
    const b2Vec2 upper = p + b2Vec2(reach, reach);
    if (!m_hasFreeBounds) {
        m_freeBounds.lowerBound = lower;
        m_freeBounds.upperBound = upper;
        m_hasFreeBounds = true;
    } else {
        m_freeBounds.lowerBound = b2Min(m_freeBounds.lowerBound, lower);
        m_freeBounds.upperBound = b2Max(m_freeBounds.upperBound, upper);
    }
}

[[gnu::always_inline]] inline bool PhysicsWorld::WriteBackQuiet(Flight& flight, float reach) {
    if (!flight.quiet || m_movedWaiting) return false;
    Transform& t = *flight.transform;
    const Transform* parent = t.parent();
    const uint64_t parentStamp = parent ? parent->hierarchyChangeStamp() : 0;
    // The colliders took the stamp of the last placement, and nothing about them has changed since: while neither
    // the object nor anything above it has been placed since either, they are still up to date.
    if (t.changeStamp() != flight.stamp || parentStamp > flight.stamp) return false;
    const bool quiet = !t.movedPending() && t.physicsCount() == 1 + flight.colliderCount;
    const b2Vec2 p(flight.free.x, flight.free.y);
    PlaceObject(t, parent, parentStamp, p, flight.free.angle, flight.freezeRotation, quiet);
    flight.stamp = Transform::latestChangeStamp();
    flight.lazy = true;
    if (flight.shaped) GrowFreeBounds(p, reach);
    return true;
}

[[gnu::always_inline]] inline void PhysicsWorld::WriteBackBody(Rigidbody2D* body, const float* knownReach) {
    auto& link = body->m_link;
    // Only a body in free flight has a flight that says more than its link (and it is not looked at otherwise).
    Flight* flight = knownReach ? &FlightOf(body) : nullptr;
    // Its stamps and its colliders' are read below.
    if (flight) Materialize(*flight, body);
    Transform& t = body->gameObject()->transform();
    const Transform* parent = t.parent();
    // The stamps the chain above the object has grown to, worked out once for the body and its colliders.
    const uint64_t parentStamp = parent ? parent->hierarchyChangeStamp() : 0;
    const uint64_t ownStamp = std::max(t.changeStamp(), parentStamp);
    // Colliders on the body that were up to date stay so: their shapes sit in the body's frame. Mostly all of them
    // are; only when one is not are the others listed.
    auto upToDate = [&](const Collider2D* c) {
        if (c->m_link.dirty) return false;
        // The collider sits on the body's object or below it.
        uint64_t stamp = ownStamp;
        const Transform* p = &c->gameObject()->transform();
        for (; p && p != &t; p = p->parent()) stamp = std::max(stamp, p->changeStamp());
        if (!p) stamp = c->transform().hierarchyChangeStamp();
        return c->m_link.stamp == stamp;
    };
    const std::vector<Collider2D*>& colliders = link.colliders;
    bool allUpToDate = true;
    float reach = 0.0f;
    bool shaped = false;
    for (const Collider2D* c : colliders) {
        allUpToDate = allUpToDate && upToDate(c);
        if (c->m_link.fixture) {
            if (!knownReach) reach = std::max(reach, Reach(c->m_link.geometry));
            shaped = true;
        }
    }
    if (!allUpToDate) {
        m_upToDate.clear();
        for (Collider2D* c : colliders)
            if (upToDate(c)) m_upToDate.push_back(c);
    }
    if (knownReach) reach = *knownReach;
    // A transform with no change of its own waiting, nothing of physics below it but the body's own
    // colliders, and those all matching it, is left out of the next sync: what the step wrote there is
    // what its body and colliders already hold.
    const bool quiet = !t.movedPending() && allUpToDate && t.physicsCount() == 1 + static_cast<int>(colliders.size());
    // A body in free flight stands at its centre of mass.
    const bool unsettled = flight && flight->unsettled;
    const b2Vec2 p = unsettled ? b2Vec2(flight->free.x, flight->free.y) : link.body->GetPosition();
    const float angle = unsettled ? flight->free.angle : link.body->GetAngle();
    PlaceObject(t, parent, parentStamp, p, angle, body->freezeRotation(), quiet);
    // The object was placed last of all: its stamp, and so its colliders' below it, is the latest.
    const uint64_t now = Transform::latestChangeStamp();
    link.stamp = now;
    for (Collider2D* c : allUpToDate ? colliders : m_upToDate) c->m_link.stamp = now;
    // What the next step of free flight may take as known, while nothing about the colliders changes.
    if (flight) {
        flight->stamp = now;
        flight->quiet = allUpToDate;
        flight->colliderCount = static_cast<int>(colliders.size());
        flight->shaped = shaped;
        flight->freezeRotation = body->freezeRotation();
    }
    // Every shape on the body lies within `reach` of its origin, whatever the body's turn: the box grows by
    // that, which asks nothing of the fixtures themselves. In free flight the step's bodies grow it at once.
    if (!shaped) return;
    if (!knownReach) {
        GrowBounds(p, reach);
        return;
    }
    GrowFreeBounds(p, reach);
}

void PhysicsWorld::DispatchContacts() {
    if (m_events.empty()) return;
    m_dispatching.swap(m_events);
    // A step's contacts are told pair by pair in the order their colliders were enabled, the earlier collider of
    // a pair first: the order Box2D keeps its contacts in follows its broad phase's history, which bodies in free
    // flight (and pooled colliders) change without changing what touches what.
    auto pairKey = [](const ContactEvent& e) {
        return std::pair(std::min(e.orderA, e.orderB), std::max(e.orderA, e.orderB));
    };
    if (m_dispatching.size() > 1)
        std::stable_sort(m_dispatching.begin(), m_dispatching.end(),
                         [&](const ContactEvent& x, const ContactEvent& y) { return pairKey(x) < pairKey(y); });
    for (ContactEvent& e : m_dispatching) {
        // Each side hears of the other; a callback may destroy either collider, so both are checked before each.
        const int first = e.orderA <= e.orderB ? 0 : 1;
        for (int turn = 0; turn < 2; ++turn) {
            const int side = first ^ turn;
            Collider2D* self = (side == 0 ? e.a : e.b).get();
            Collider2D* other = (side == 0 ? e.b : e.a).get();
            if (!self || !other) break;
            if (e.trigger) {
                Send(self, [&](CollisionReceiver& r) {
                    if (Collider2D* o = (side == 0 ? e.b : e.a).get()) {
                        if (e.begin) r.OnTriggerEnter2D(o);
                        else r.OnTriggerExit2D(o);
                    }
                });
                continue;
            }
            Collision2D c;
            c.collider = other;
            c.otherCollider = self;
            c.rigidbody = other->attachedRigidbody();
            c.otherRigidbody = self->attachedRigidbody();
            c.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
            c.contactCount = e.pointCount;
            for (int i = 0; i < e.pointCount; ++i) c.contacts[i] = {e.points[i], side == 0 ? -e.normal : e.normal};
            Send(self, [&](CollisionReceiver& r) {
                if (!(side == 0 ? e.b : e.a)) return;
                if (e.begin) r.OnCollisionEnter2D(c);
                else r.OnCollisionExit2D(c);
            });
        }
    }
    m_dispatching.clear();
}

ColliderGeometry PhysicsWorld::WorldGeometry(const Collider2D& collider) {
    ColliderGeometry g;
    const b2Fixture* f = collider.m_link.fixture;
    if (!f) return g;
    // A body in free flight is told where it is first, so that its frame is the one Box2D works out.
    if (const Rigidbody2D* body = collider.m_link.body) body->Settle();
    const b2Transform& xf = f->GetBody()->GetTransform();
    const b2Shape* shape = f->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        auto* circle = static_cast<const b2CircleShape*>(shape);
        g.kind = ColliderGeometry::Kind::Circle;
        g.center = FromB2(b2Mul(xf, circle->m_p));
        g.radius = circle->m_radius;
    } else if (shape->GetType() == b2Shape::e_polygon) {
        auto* polygon = static_cast<const b2PolygonShape*>(shape);
        g.kind = ColliderGeometry::Kind::Polygon;
        g.count = std::min(polygon->m_count, 4);
        for (int i = 0; i < g.count; ++i) g.vertices[i] = FromB2(b2Mul(xf, polygon->m_vertices[i]));
    }
    return g;
}

// ---- queries ----

struct PhysicsWorld::CastGather {
    PhysicsWorld& world;
    const b2BroadPhase& broadPhase;
    Vector2 origin;
    float radius;
    Vector2 dir;
    float distance;
    int layerMask;
    bool hitTriggers;

    bool QueryCallback(int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
        Collider2D* c = ColliderOf(proxy->fixture);
        if (!c) return true;  // parked
        return Consider(c);
    }
    bool Consider(Collider2D* c) {
        if (c->m_link.queryMark == world.m_queryMark) return true;
        c->m_link.queryMark = world.m_queryMark;
        if (!LayerMask(layerMask).Contains(c->gameObject()->layer())) return true;
        if (c->isTrigger() && !hitTriggers) return true;
        CastContact contact;
        if (!ShapeQueries::CircleCast(WorldGeometry(*c), origin, radius, dir, distance, contact)) return true;
        Hit h;
        h.hit.collider = c;
        h.hit.centroid = contact.centroid;
        h.hit.point = contact.point;
        h.hit.normal = contact.normal;
        h.hit.distance = contact.distance;
        h.hit.fraction = distance > 0.0f ? contact.distance / distance : 0.0f;
        h.order = c->m_link.order;
        world.m_hits.push_back(h);
        return true;
    }
};

int PhysicsWorld::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                             std::span<RaycastHit2D> results, int layerMask) {
    if (Physics2D::autoSyncTransforms()) Sync();
    if (m_boundsStale) RecomputeBounds();
    if (results.empty()) return 0;
    radius = std::max(radius, 0.0f);
    Vector2 dir = direction.Normalized();
    float length = dir.SqrMagnitude() > 0.0f ? std::max(distance, 0.0f) : 0.0f;
    m_hits.clear();
    if (!m_hasBounds) return 0;

    // Only the part of the sweep that can reach the world's shapes is searched.
    b2AABB reach = m_bounds;
    reach.lowerBound -= b2Vec2(radius, radius);
    reach.upperBound += b2Vec2(radius, radius);
    float t0 = 0.0f, t1 = length;
    if (!ClipLineToBox(origin, dir, {reach.lowerBound.x, reach.lowerBound.y}, {reach.upperBound.x, reach.upperBound.y},
                       t0, t1))
        return 0;

    ++m_queryMark;
    const b2BroadPhase& broadPhase = m_world.GetContactManager().m_broadPhase;
    CastGather gather{*this, broadPhase, origin, radius, dir, length, layerMask, Physics2D::queriesHitTriggers()};
    if (!m_free.empty()) {
        // Bodies in free flight are not in the broad phase: the whole sweep is searched among them at once.
        Vector2 a = origin + dir * t0;
        Vector2 b = origin + dir * t1;
        b2AABB box;
        box.lowerBound = {std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius};
        box.upperBound = {std::max(a.x, b.x) + radius, std::max(a.y, b.y) + radius};
        VisitFreeColliders(box, [&](Collider2D* c) { gather.Consider(c); });
    }
    // The sweep is searched piece by piece, each piece twice as long as the one before: a hit near the origin
    // costs one small query, a long way through empty space only a few.
    const size_t capacity = results.size();
    float s = t0;
    float pieceLength = std::max(kCastPieceRadii * radius, 1e-3f);
    do {
        const float e = t1 - s <= pieceLength ? t1 : s + pieceLength;
        Vector2 a = origin + dir * s;
        Vector2 b = origin + dir * e;
        b2AABB box;
        box.lowerBound = {std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius};
        box.upperBound = {std::max(a.x, b.x) + radius, std::max(a.y, b.y) + radius};
        broadPhase.Query(&gather, box);
        // Every hit nearer than the end of this piece is known now.
        size_t known = 0;
        for (const Hit& h : m_hits) known += h.hit.distance <= e;
        if (known >= capacity) break;
        s = e;
        pieceLength *= 2.0f;
    } while (s < t1);

    auto nearer = [](const Hit& x, const Hit& y) {
        return x.hit.distance != y.hit.distance ? x.hit.distance < y.hit.distance : x.order < y.order;
    };
    size_t count = std::min(capacity, m_hits.size());
    std::partial_sort(m_hits.begin(), m_hits.begin() + static_cast<long>(count), m_hits.end(), nearer);
    for (size_t i = 0; i < count; ++i) results[i] = m_hits[i].hit;
    return static_cast<int>(count);
}

struct PhysicsWorld::OverlapGather {
    PhysicsWorld& world;
    const b2BroadPhase& broadPhase;
    const ColliderGeometry& shape;
    const ContactFilter2D& filter;

    bool QueryCallback(int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
        Collider2D* c = ColliderOf(proxy->fixture);
        if (!c) return true;  // parked
        return Consider(c);
    }
    bool Consider(Collider2D* c) {
        if (!filter.Accepts(c->gameObject()->layer(), c->isTrigger())) return true;
        ColliderGeometry target = WorldGeometry(*c);
        bool overlaps = shape.kind == ColliderGeometry::Kind::Circle
                            ? ShapeQueries::OverlapsCircle(target, shape.center, shape.radius)
                            : ShapeQueries::OverlapsPolygon(target, shape.vertices, shape.count);
        if (overlaps) world.m_overlaps.push_back(c);
        return true;
    }
};

int PhysicsWorld::Overlap(const ColliderGeometry& shape, const ContactFilter2D& filter) {
    if (Physics2D::autoSyncTransforms()) Sync();
    m_overlaps.clear();
    b2AABB box;
    if (shape.kind == ColliderGeometry::Kind::Circle) {
        box.lowerBound = ToB2(shape.center - Vector2(shape.radius, shape.radius));
        box.upperBound = ToB2(shape.center + Vector2(shape.radius, shape.radius));
    } else if (shape.kind == ColliderGeometry::Kind::Polygon && shape.count > 0) {
        box.lowerBound = box.upperBound = ToB2(shape.vertices[0]);
        for (int i = 1; i < shape.count; ++i) {
            box.lowerBound = b2Min(box.lowerBound, ToB2(shape.vertices[i]));
            box.upperBound = b2Max(box.upperBound, ToB2(shape.vertices[i]));
        }
    } else {
        return 0;
    }
    const b2BroadPhase& broadPhase = m_world.GetContactManager().m_broadPhase;
    OverlapGather gather{*this, broadPhase, shape, filter};
    broadPhase.Query(&gather, box);
    VisitFreeColliders(box, [&](Collider2D* c) { gather.Consider(c); });
    std::sort(m_overlaps.begin(), m_overlaps.end(),
              [](const Collider2D* x, const Collider2D* y) { return x->m_link.order < y->m_link.order; });
    return static_cast<int>(m_overlaps.size());
}

}  // namespace Engine
