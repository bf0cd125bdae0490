#include "engine/kernel/Transform.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Scene.h"
#include "engine/kernel/World.h"

namespace Engine {

Affine2D Affine2D::operator*(const Affine2D& o) const {
    Affine2D r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return Affine2D{1, 0, 0, 1, -tx, -ty};
    Affine2D r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine2D Affine2D::TRS(Vector2 t, float degrees, Vector2 s) {
    float rad = degrees * kDeg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    return Affine2D{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Transform::~Transform() {
    if (m_movedIndex >= 0) s_moved[static_cast<size_t>(m_movedIndex)] = nullptr;
}

void Transform::NoteMoved() {
    m_movedIndex = static_cast<int>(s_moved.size());
    s_moved.push_back(this);
}

void Transform::ForgetMoved() {
    if (m_movedIndex < 0) return;
    s_moved[static_cast<size_t>(m_movedIndex)] = nullptr;
    m_movedIndex = -1;
}

void Transform::AdjustPhysicsCount(int delta) {
    for (Transform* t = this; t; t = t->m_parent) t->m_physicsCount += delta;
}

void Transform::NoteStructureChange(Transform* from) {
    if (from == nullptr) return;
    const uint64_t stamp = ++s_latestStructureStamp;
    for (Transform* t = from; t != nullptr; t = t->m_parent) t->m_structureStamp = stamp;
}

void Transform::TakeMoved(std::vector<Transform*>& out) {
    out.clear();
    out.swap(s_moved);
    for (Transform* t : out)
        if (t) t->m_movedIndex = -1;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &m_children[index]->transform();
}

int Transform::GetSiblingIndex() const {
    const auto* list = m_parent ? &m_parent->m_children : (m_gameObject->scene() ? &m_gameObject->scene()->m_roots : nullptr);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == m_gameObject) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = m_parent ? &m_parent->m_children : (m_gameObject->scene() ? &m_gameObject->scene()->m_roots : nullptr);
    if (!list || list->empty()) return;
    int current = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (index == current) return;
    auto owned = std::move((*list)[current]);
    list->erase(list->begin() + current);
    list->insert(list->begin() + index, std::move(owned));
    NoteStructureChange(m_parent);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : current->m_children)
            if (child->name() == part) {
                next = &child->transform();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

Affine2D Transform::localToWorld() const {
    const uint64_t stamp = hierarchyChangeStamp();
    if (stamp == m_worldStamp) return m_world;
    Affine2D local = Affine2D::TRS(m_localPosition.xy(), m_localRotationZ, {m_localScale.x, m_localScale.y});
    if (m_parent) {
        m_world = m_parent->localToWorld() * local;
        m_worldZ = m_parent->m_worldZ + m_localPosition.z;
    } else {
        m_world = local;
        m_worldZ = m_localPosition.z;
    }
    m_worldStamp = stamp;
    return m_world;
}

// The parent's placement is worked out once along the chain and kept until something on it changes.
Vector3 Transform::position() const {
    if (!m_parent) return m_localPosition;
    Vector2 p = m_parent->localToWorld().Apply(m_localPosition.xy());
    return {p.x, p.y, m_parent->m_worldZ + m_localPosition.z};
}

void Transform::setPosition(Vector3 world) {
    Touch();
    if (!m_parent) {
        m_localPosition = world;
        return;
    }
    // The parent's placement and z come out of one look along its chain.
    const Affine2D parentWorld = m_parent->localToWorld();
    Vector2 p = parentWorld.Inverse().Apply(world.xy());
    m_localPosition = {p.x, p.y, world.z - m_parent->m_worldZ};
}

float Transform::rotationZ() const { return m_parent ? m_parent->rotationZ() + m_localRotationZ : m_localRotationZ; }
void Transform::setRotationZ(float degrees) {
    m_localRotationZ = m_parent ? degrees - m_parent->rotationZ() : degrees;
    Touch();
}

uint64_t Transform::hierarchyChangeStamp() const {
    uint64_t stamp = m_changeStamp;
    for (const Transform* t = m_parent; t; t = t->m_parent) stamp = std::max(stamp, t->m_changeStamp);
    return stamp;
}

Vector3 Transform::lossyScale() const {
    return m_parent ? Vector3::Scale(m_parent->lossyScale(), m_localScale) : m_localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector2 p = localToWorld().Apply(local.xy());
    return {p.x, p.y, m_worldZ + local.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector2 p = worldToLocal().Apply(world.xy());
    return {p.x, p.y, world.z - worldZ()};
}

Vector2 Transform::TransformVector(Vector2 local) const { return localToWorld().ApplyVector(local); }
Vector2 Transform::InverseTransformVector(Vector2 world) const { return worldToLocal().ApplyVector(world); }

Vector2 Transform::up() const {
    float rad = rotationZ() * kDeg2Rad;
    return {-std::sin(rad), std::cos(rad)};
}
Vector2 Transform::right() const {
    float rad = rotationZ() * kDeg2Rad;
    return {std::cos(rad), std::sin(rad)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Cannot parent '" + m_gameObject->name() + "' under its own child");
        return;
    }
    // The world placement to keep; a move that keeps the local placement needs none of it.
    Vector3 worldPos;
    float worldRot = 0.0f;
    Vector3 worldScale;
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotationZ();
        worldScale = lossyScale();
    }

    std::unique_ptr<GameObject> owned = World::TakeFromOwner(m_gameObject);
    if (!owned) return;

    // The physics counts follow the subtree to its new parents.
    const int physics = m_physicsCount;
    if (physics > 0 && m_parent) m_parent->AdjustPhysicsCount(-physics);
    m_parent = parent;
    if (physics > 0 && m_parent) m_parent->AdjustPhysicsCount(physics);
    Touch();
    NoteStructureChange(parent);  // the old parents were told as it was taken from them
    if (parent) {
        parent->m_children.push_back(std::move(owned));
        if (parent->m_gameObject->scene() != m_gameObject->scene())
            m_gameObject->SetSceneRecursive(parent->m_gameObject->scene());
    } else {
        Scene* scene = m_gameObject->scene() ? m_gameObject->scene() : SceneManager::EnsureActiveScene();
        m_gameObject->SetSceneRecursive(scene);
        scene->Adopt(std::move(owned));
    }

    if (worldPositionStays) {
        setPosition(worldPos);
        setRotationZ(worldRot);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::One();
        auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        m_localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        Touch();
    }
    m_gameObject->RefreshActive();
}

namespace {

float DivideScale(float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; }

}  // namespace

void Transform::SetParentOfEach(std::span<Transform* const> children, Transform* parent, bool worldPositionStays) {
    if (parent == nullptr) {
        for (Transform* child : children)
            if (child != nullptr) child->SetParent(nullptr, worldPositionStays);
        return;
    }
    // The frame of the parent joined and of the parent left last: the values SetParent reads, taken from the
    // same caches, so every placement comes out the same. Neither changes while children move this way: a
    // child above the parent joined is refused, and a child above the parent left last has a parent of its
    // own above that one, so it is read again for the next child. Only the plain moves, whose hooks may move
    // anything, make both be read again.
    bool haveTarget = false;
    Affine2D toTarget;
    float targetZ = 0.0f, targetRotation = 0.0f;
    Vector3 targetScale;
    const Transform* source = nullptr;
    Affine2D fromSource;
    float sourceZ = 0.0f, sourceRotation = 0.0f;
    Vector3 sourceScale;

    // Children moved but still held by the lists of the parents they left, and those parents.
    std::vector<GameObject*> moved;
    std::vector<Transform*> sources;
    std::vector<std::unique_ptr<GameObject>> taken;
    auto settle = [&] {
        if (moved.empty()) return;
        for (Transform* left : sources) {
            NoteStructureChange(left);
            left->m_children.take_if([left](const GameObject* o) { return o->m_transform.m_parent != left; }, taken);
        }
        // Each one taken is in `moved`, and goes to the new list in the order the children came.
        for (std::unique_ptr<GameObject>& object : taken) object.release();
        taken.clear();
        parent->m_children.reserve(parent->m_children.size() + moved.size());
        for (GameObject* child : moved) parent->m_children.push_back(std::unique_ptr<GameObject>(child));
        NoteStructureChange(parent);
        // The parents left and joined are both on or both off, so no child's activity changes and no hook runs.
        moved.clear();
        sources.clear();
    };

    moved.reserve(children.size());
    for (Transform* child : children) {
        if (child == nullptr || child->m_parent == parent) continue;
        Transform* from = child->m_parent;
        // From a scene's roots, between an active and an inactive parent, or of a child whose own activity is
        // out of date (destroyed, or still being made, since it was last switched): hooks run, the plain move.
        const GameObject& object = *child->m_gameObject;
        const bool parentActive = parent->m_gameObject->activeInHierarchy();
        if (from == nullptr || from->m_gameObject->activeInHierarchy() != parentActive ||
            object.m_activeInHierarchy != object.ActiveUnder(parentActive)) {
            settle();
            child->SetParent(parent, worldPositionStays);
            haveTarget = false;
            source = nullptr;
            continue;
        }
        if (parent->IsChildOf(child)) {
            Log::Error("Cannot parent '" + child->m_gameObject->name() + "' under its own child");
            continue;
        }
        Vector3 worldPosition;
        float worldRotation = 0.0f;
        Vector3 worldScale;
        if (worldPositionStays) {
            if (from != source) {
                source = from;
                fromSource = from->localToWorld();
                sourceZ = from->m_worldZ;
                sourceRotation = from->rotationZ();
                sourceScale = from->lossyScale();
            }
            const Vector2 p = fromSource.Apply(child->m_localPosition.xy());
            worldPosition = {p.x, p.y, sourceZ + child->m_localPosition.z};
            worldRotation = sourceRotation + child->m_localRotationZ;
            worldScale = Vector3::Scale(sourceScale, child->m_localScale);
        }

        if (sources.empty() || sources.back() != from) {
            if (std::find(sources.begin(), sources.end(), from) == sources.end()) sources.push_back(from);
        }
        const int physics = child->m_physicsCount;
        if (physics > 0) from->AdjustPhysicsCount(-physics);
        child->m_parent = parent;
        if (physics > 0) parent->AdjustPhysicsCount(physics);
        if (parent->m_gameObject->scene() != child->m_gameObject->scene())
            child->m_gameObject->SetSceneRecursive(parent->m_gameObject->scene());

        if (worldPositionStays) {
            if (!haveTarget) {
                haveTarget = true;
                toTarget = parent->worldToLocal();
                targetZ = parent->m_worldZ;
                targetRotation = parent->rotationZ();
                targetScale = parent->lossyScale();
            }
            const Vector2 p = toTarget.Apply(worldPosition.xy());
            child->m_localPosition = {p.x, p.y, worldPosition.z - targetZ};
            child->m_localRotationZ = worldRotation - targetRotation;
            child->m_localScale = {DivideScale(worldScale.x, targetScale.x), DivideScale(worldScale.y, targetScale.y),
                                   DivideScale(worldScale.z, targetScale.z)};
        }
        child->Touch();
        moved.push_back(child->m_gameObject);
    }
    settle();
}

}  // namespace Engine
