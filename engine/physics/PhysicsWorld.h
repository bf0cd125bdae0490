#pragma once
// One Box2D world with the colliders and bodies of the scenes that live in it.
#include <box2d/b2_world.h>

#include <array>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "engine/kernel/Object.h"
#include "engine/kernel/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Engine {

class Scene;
class Transform;

class PhysicsWorld {
public:
    /// The world of `scene`'s objects (made when missing): the scene's own for a physics scene, else the shared one.
    static PhysicsWorld* ForScene(const Scene* scene);
    static PhysicsWorld* ById(int id);
    /// One fixed step of every world.
    static void StepAll(float dt);
    /// Brings every world up to date with the objects.
    static void SyncAll();
    static void DestroyAll();
    static void SetGravityAll(Vector2 gravity);
    /// Every world filters its contacts again (the collision matrix changed).
    static void RefilterAll();

    PhysicsWorld(int id, const Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    int id() const { return m_id; }
    const Scene* scene() const { return m_scene; }

    /// A parked collider's body is given back from the next step on: one switched off and on again before it (a
    /// pool's round trip, a board's reset and reload) keeps it. Left longer in the broad phase, parked fixtures
    /// would slow every query that passes them (casts over a board that just popped). At most this many are given
    /// back in one step, the oldest first: a pop of hundreds spreads the cost.
    static constexpr int kReleasedPerStep = 64;

    void AddCollider(Collider2D* collider);
    /// Takes a collider out of the world for good (parked or not): its fixture and body go.
    void RemoveCollider(Collider2D* collider);
    /// Takes a switched-off collider out of every query, contact and event but keeps its static body and
    /// fixture where they are, so that switching it on again costs a move rather than a new body. A collider
    /// on a rigid body, or without a fixture yet, is removed instead.
    void ParkCollider(Collider2D* collider);
    /// A hint: fetches what parking `collider`, a collider of this world whose link is in the cache, will touch.
    void PrefetchPark(const Collider2D& collider) const;
    /// Brings a parked collider back, as AddCollider would a new one: its kept body follows it to its place,
    /// shape and layer at the next sync.
    void UnparkCollider(Collider2D* collider);
    /// Box2D bodies in the world (the parked colliders' among them).
    int bodyCount() const { return m_world.GetBodyCount(); }
    int parkedCount() const { return m_parkedCount; }
    void AddBody(Rigidbody2D* body);
    void RemoveBody(Rigidbody2D* body);
    /// Something about a collider changed that its transform does not show: it is brought up to date at the
    /// next sync.
    void QueueCollider(Collider2D* collider);
    void QueueBody(Rigidbody2D* body);
    /// The body's mass is worked out again at the next sync, after its fixtures.
    void QueueMass(Rigidbody2D* body);

    /// Brings Box2D up to date with the objects: new and moved colliders and bodies, re-parented colliders.
    /// Only what changed since the last sync is looked at: the transforms that moved (with physics on or below
    /// them) and the colliders and bodies queued. Every world catches up, since colliders may have moved
    /// between them.
    void Sync();
    void Step(float dt);

    int CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, std::span<RaycastHit2D> results,
                   int layerMask);
    /// Colliders overlapping `shape` (world space, a circle or a polygon) that `filter` accepts, in enable order.
    /// Fills `m_overlaps`.
    int Overlap(const ColliderGeometry& shape, const ContactFilter2D& filter);
    const std::vector<Collider2D*>& overlaps() const { return m_overlaps; }

    /// A collider's shape in world space, from its fixture.
    static ColliderGeometry WorldGeometry(const Collider2D& collider);

private:
    friend class Rigidbody2D;
    class ContactRecorder;
    class LayerFilter;
    struct CastGather;
    struct OverlapGather;
    struct ContactEvent {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        bool begin;
        bool trigger;
        Vector2 normal;  // from a towards b
        int pointCount;
        Vector2 points[2];
        Vector2 relativeVelocity;  // b's velocity minus a's
        uint64_t orderA;           // the colliders' enable orders, which the step's events are told in
        uint64_t orderB;
    };
    struct Hit {
        RaycastHit2D hit;
        uint64_t order;
    };
    /// A fixture a body in free flight must keep clear of, as of the start of a step.
    struct Obstacle {
        b2AABB box;
        const b2Body* body;
        int layer;
        bool moves;  // on a body that can move: no body it could meet flies free
    };
    /// In free flight, where the world moved the body since its Box2D body last heard (its origin is its centre of
    /// mass).
    struct FreeState {
        float x = 0.0f, y = 0.0f, angle = 0.0f;
        float vx = 0.0f, vy = 0.0f, angularVelocity = 0.0f;
    };
    /// What a step adds to the velocity and the factors damping scales it by, worked out from the Box2D body.
    struct FreeKick {
        float vx = 0.0f, vy = 0.0f;
        float linearDamping = 1.0f, angularDamping = 1.0f;
    };
    struct ClearBox {
        float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    };
    /// What a step of free flight reads and writes of one body, in two lines, kept in the order of the bodies: the
    /// step walks these in turn and, while nothing about the body has changed, reads nothing else of it but its
    /// object's placement.
    struct alignas(64) Flight {
        FreeState free;  // in free flight, `unsettled`: where the step left it, its Box2D body not yet told
        // What a step adds to the velocity, worked out from the Box2D body for the step length and gravity of the
        // world's `freeEpoch` (0 once a setting changed).
        FreeKick kick;
        Transform* transform = nullptr;  // the body's object's
        // The change stamp the last step placed the object at. While `lazy`, the body's link and its colliders' have
        // yet to be given it (they are when anything asks about them).
        uint64_t stamp = 0;
        float reach = 0.0f;  // in free flight: how far its shapes reach from its origin
        int freeIndex = -1;
        // A box around its last sweep that kept clear of everything its layers meet, as of the world's obstacles
        // of `clearEpoch` (0: none known).
        ClearBox clear;
        uint64_t clearEpoch = 0;
        uint64_t freeEpoch = 0;
        const b2Body* body = nullptr;  // its Box2D body (only ever compared)
        uint32_t layers = 0;           // in free flight: the layers its fixtures could meet
        int colliderCount = 0;         // as of the last step that looked at them
        bool unsettled = false;
        // The colliders were all up to date at the last step, and nothing about them has changed since: the next
        // step may place the object without looking at them.
        bool quiet = false;
        bool lazy = false;
        bool shaped = false;  // some collider on it has a fixture
        bool freezeRotation = false;
    };
    /// One step of a body that touches nothing.
    struct FreeStep {
        b2Vec2 center;
        float angle;
        b2Vec2 velocity;
        float angularVelocity;
    };

    /// Catches this world up; true when colliders left it for another world.
    bool SyncOwn();
    /// Puts a collider of this world on its list of colliders, next in the order of answers, to be brought up
    /// to date at the next sync.
    void Enlist(Collider2D* collider);
    void BuildBody(Rigidbody2D* body);
    /// Attaches, rebuilds or moves one collider's fixture. False when it now belongs to another world.
    bool SyncCollider(Collider2D* collider);
    void DestroyFixture(Collider2D* collider);
    /// Hands a revived collider's kept fixture back to the queries and the contact filter.
    void Revive(Collider2D* collider);
    /// Ends the contacts of a fixture that is about to be parked, without an event.
    void DropContacts(b2Body* body);
    /// Takes a parked collider off the queue of parked ones.
    void Unqueue(Collider2D* collider);
    /// Takes a collider off the world's list and counts (removed for good or parked).
    void Delist(Collider2D* collider);
    /// How many removals ahead `Delist` fetches the collider that will fill a place taken out.
    static constexpr size_t kDelistAhead = 2;
    /// Gives back the bodies of parked colliders, the oldest first, a few a step.
    void ReleaseParked();
    void CreateFixture(Collider2D* collider, const ColliderGeometry& geometry);
    Rigidbody2D* FindBody(const Collider2D* collider) const;
    /// Moves a collider's fixture onto `body` (null: its own static body) in the bodies' lists.
    void Attach(Collider2D* collider, Rigidbody2D* body);
    /// Queues the colliders of this world on `object` and below it, marked for a rebuild (a body above them
    /// came or went).
    void QueueSubtreeColliders(const Transform& transform);
    /// Takes the collider or body at `index` out of `items` by moving the last one into its place.
    template <typename T>
    static void TakeOutOf(std::vector<T*>& items, int index);
    /// Queues, in their worlds, the colliders and bodies on a moved transform and below it.
    static void QueueMovedSubtree(const Transform& transform);
    /// The box around every fixture, worked out again when many have gone since it was last.
    void GrowBounds(const b2Fixture* fixture);
    /// Grows the box by a square of half-size `reach` around `origin`.
    void GrowBounds(b2Vec2 origin, float reach);
    void GrowBounds(const b2AABB& box);
    void RecomputeBounds();
    void WriteBackBodies();
    /// Puts an awake body's object where its Box2D body is (in free flight: where the world moved it). `reach`,
    /// when given, is how far the body's shapes reach from its origin (so the box around them grows by it).
    void WriteBackBody(Rigidbody2D* body, const float* reach = nullptr);
    /// The same for a body in free flight whose colliders are known to be up to date (its flight is `quiet` and
    /// nothing has placed the object since): they are not looked at, and take the new stamp when next asked.
    /// False, with nothing done, when that is not known.
    bool WriteBackQuiet(Flight& flight, float reach);
    /// Puts the object at `p` and `angle` (world space) under `parent`, listed for the next sync unless `quiet`.
    void PlaceObject(Transform& t, const Transform* parent, uint64_t parentStamp, b2Vec2 p, float angle,
                     bool freezeRotation, bool quiet);
    /// Adds a box of half-size `reach` around `p` to what the step's bodies in free flight add to the world's box.
    void GrowFreeBounds(b2Vec2 p, float reach);
    Flight& FlightOf(const Rigidbody2D* body) { return m_flight[static_cast<size_t>(body->m_link.index)]; }
    /// Gives the body's link and its colliders the stamp its flight holds for them.
    void Materialize(Flight& flight, Rigidbody2D* body);
    /// Something about the colliders on `body` may have changed: the next step looks at them again.
    void Unquiet(Rigidbody2D* body);
    /// Whether a solid fixture on an awake body Box2D steps could meet another solid fixture by their layers (else
    /// Box2D's step finds no time of impact).
    bool MayMeetSolid();
    /// Whether some body that can move is awake (else a step has nothing to do).
    bool HasAwakeBody() const;
    /// Moves through the coming step the awake bodies that nothing they could meet is near, and hands the others
    /// (back) to Box2D. True when some body that can move is left for Box2D to step.
    bool StepFreeBodies(float dt);
    /// What Box2D's step of `dt` adds to a dynamic body's velocity (gravity, no force waiting) and how its damping
    /// scales the velocities: the same for every step while the body's settings, the step and gravity stay.
    static FreeKick FreeKickOf(const b2Body& body, b2Vec2 gravity, float dt);
    /// Box2D's step of a dynamic body without contacts or a force waiting: `step` comes in as where the body
    /// stands and goes out as where the step leaves it. False when the step leaves the body slow enough that Box2D
    /// would count it towards sleep.
    static bool PredictFreeStep(const FreeKick& kick, float dt, FreeStep& step);
    /// Whether `sweep` (a box a body's shapes stay in through the step) keeps clear of everything on the layers
    /// of `layers` other than `self`.
    bool ClearOfObstacles(const b2AABB& sweep, uint32_t layers, const b2Body* self) const;
    /// The same answer for a body in free flight whose sweep left the box it last found clear (or the obstacles
    /// changed since): the obstacles are searched for a box `slack` larger all round, kept when clear, and else for
    /// the sweep itself.
    bool SweepClear(Flight& flight, const b2AABB& sweep, float slack, const b2Body* self);
    /// How many times a fixture on one of `layers` came, went or changed layer: a list of them found at one count
    /// holds while it stays.
    uint64_t LayerChanges(uint32_t layers) const;
    /// The fixtures on `layers` and on the layers already watched, with their boxes as of now.
    void WatchObstacles(uint32_t layers);
    /// Colliders found on some layers, with the layers and their count of changes they were found at.
    struct LayerColliders {
        uint32_t layers = 0;
        uint64_t changes = 0;
        std::vector<Collider2D*> list;
    };
    /// Finds again the colliders on `layers` that `onLayer(collider, layers)` keeps, unless `found` holds them
    /// as of now already.
    template <typename OnLayer>
    void FindOnLayers(LayerColliders& found, uint32_t layers, OnLayer onLayer);
    void BeginFreeFlight(Rigidbody2D* body, const b2AABB& box);
    /// Hands a body in free flight back to Box2D where it stands (its fixtures rejoin the broad phase).
    void EndFreeFlight(Rigidbody2D* body);
    /// Takes a body out of the bodies in free flight, leaving its Box2D body as it is.
    void TakeOutOfFreeFlight(Rigidbody2D* body);
    /// Calls `visit` with each collider on a body in free flight whose box overlaps `box`.
    template <typename Visit>
    void VisitFreeColliders(const b2AABB& box, Visit&& visit) const;
    /// A fixture on `layer` came, went or changed layer.
    void TouchLayer(int layer);
    void DispatchContacts();
    /// Colliders and bodies still here when the world goes; they join their scene's world again.
    void Release(std::vector<Collider2D*>& colliders, std::vector<Rigidbody2D*>& bodies);
    friend void ReleaseWorld(std::unique_ptr<PhysicsWorld> world);

    int m_id;
    const Scene* m_scene;
    b2World m_world;
    std::unique_ptr<ContactRecorder> m_recorder;
    std::unique_ptr<LayerFilter> m_filter;
    std::vector<Collider2D*> m_colliders;
    std::vector<Rigidbody2D*> m_bodies;
    std::vector<Flight> m_flight;  // one for each of m_bodies, in the same order
    // What the next sync brings up to date (null where one has left the world since).
    std::vector<Collider2D*> m_pendingColliders;
    std::vector<Rigidbody2D*> m_pendingBodies;
    std::vector<Rigidbody2D*> m_pendingMass;
    std::vector<ContactEvent> m_events;
    std::vector<ContactEvent> m_dispatching;
    std::vector<Hit> m_hits;
    std::vector<Collider2D*> m_overlaps;
    std::vector<Collider2D*> m_moving;  // colliders leaving for another world during a sync
    std::vector<Collider2D*> m_upToDate;
    // The parent the last body written back hangs under, as of its hierarchy stamp: its world-to-local frame,
    // world z and world rotation.
    struct ParentFrame {
        const Transform* parent = nullptr;
        uint64_t stamp = 0;
        Affine2D toLocal;
        float z = 0.0f;
        float rotation = 0.0f;
    };
    ParentFrame m_parentFrame;
    // Bodies in free flight: Box2D holds them disabled (out of its broad phase) while the world moves them. Each
    // has the box its shapes lie in after the last step, for the queries.
    std::vector<Rigidbody2D*> m_free;
    std::vector<b2AABB> m_freeBoxes;
    // The step length and gravity the bodies' kicks are worked out for, counted up whenever either changes.
    float m_kickDt = 0.0f;
    b2Vec2 m_kickGravity{0.0f, 0.0f};
    uint64_t m_kickEpoch = 1;
    // The bodies that can move and are left to Box2D this step, in the bodies' order (when listed).
    std::vector<Rigidbody2D*> m_boxed;
    bool m_boxedListed = false;
    // The colliders on the layers bodies in free flight could meet, found again when a fixture on one of those
    // layers comes or goes (each layer counts its changes).
    std::array<uint64_t, 32> m_fixtureLayerChanges{};
    LayerColliders m_watched;
    // The colliders with solid fixtures on the layers asked for, found again when a fixture on one of them comes,
    // goes or changes.
    LayerColliders m_solids;
    std::vector<Obstacle> m_obstacles;
    // The obstacles as last found, and a count that grows whenever they are found different (a body's box found
    // clear before stays clear while it does not).
    std::vector<Obstacle> m_lastObstacles;
    uint64_t m_obstacleEpoch = 1;
    // What the bodies written back in free flight this step add to the box around every fixture.
    b2AABB m_freeBounds{};
    bool m_hasFreeBounds = false;
    // Parked colliders, oldest first (null where one has left the queue); `m_parkedFront` is the slot of the first.
    std::deque<Collider2D*> m_parked;
    uint64_t m_parkedFront = 0;
    int m_parkedCount = 0;
    // A revived fixture is back in the broad phase's list of moved proxies: its pairs are found before the next
    // step, as a new fixture's would be.
    bool m_findPairs = false;
    // A box around every fixture (it may be larger than they need once some have moved or gone).
    b2AABB m_bounds{};
    bool m_hasBounds = false;
    bool m_boundsStale = false;
    int m_removedSinceBounds = 0;
    bool m_stepping = false;
    // A force or torque was applied since Box2D's last step cleared them (Box2D, left to itself, clears every body's
    // after each step).
    bool m_forcesApplied = false;
    // A transform was waiting to be synced when the step began: no body's colliders are taken as up to date unseen.
    bool m_movedWaiting = false;
    bool m_refilter = false;
    uint64_t m_layerChanges = 0;
    uint32_t m_queryMark = 0;
};

}  // namespace Engine
