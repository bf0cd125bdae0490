/*
 * Turns requests for moves, scales, turns, paths, punches and plain values into filled slots of
 * the TweenRunner pool. A factory creates a slot, finds it again through the new handle, and
 * stores an end value or waypoints with a getter and setter that exchange packed floats, so the
 * slot need not know whether they form a number, a vector or a colour. No getter is called here,
 * so no start value is read at creation. The slot has to be filled before the runner first steps
 * it, which is why the lookup directly follows the creation. The kill and query calls go straight
 * to the runner.
 */
#include "engine/tween/Tweens.h"

#include "engine/tween/TweenRunner.h"

namespace Engine {
namespace {

// The overloads write two, three or four floats and check nothing, so `o` must have room for the
// type being packed.
void Pack(Vector2 v, float* o) {
    o[0] = v.x;
    o[1] = v.y;
}
void Pack(Vector3 v, float* o) {
    o[0] = v.x;
    o[1] = v.y;
    o[2] = v.z;
}
void Pack(Color c, float* o) {
    o[0] = c.r;
    o[1] = c.g;
    o[2] = c.b;
    o[3] = c.a;
}

/// A tween of one of the transform's vectors, read and written through its accessors.
template <Vector3 (Transform::*Get)() const, void (Transform::*Set)(Vector3)>
Tween MakeVector(Transform& transform, Vector3 end, float duration) {
    // The lambdas capture this plain pointer, so they read and write the live transform; the life
    // token passed beside them ties the tween to the engine object.
    Transform* t = &transform;
    float packed[3];
    Pack(end, packed);
    return Tweens::Make(3, packed, duration, t, Tweens::LifeOf(transform), [t](float* o) { Pack((t->*Get)(), o); },
                        [t](const float* v) { (t->*Set)(Vector3(v[0], v[1], v[2])); });
}

Tween MakePath(Transform& transform, std::vector<Vector3> points, float duration, bool local) {
    Transform* t = &transform;
    Tween tween = TweenRunner::Create(TweenKind::Path, duration, t, Tweens::LifeOf(transform));
    TweenCore* c = TweenRunner::Find(tween.index(), tween.generation());
    c->dims = 3;
    // The points are kept as given and the path object is only default-built, because the curve
    // also needs the current position, which is not read here. `end` is not filled for this kind.
    c->waypoints = std::move(points);
    c->path = std::make_unique<CatmullRomPath>();
    if (local) {
        c->get = [t](float* o) { Pack(t->localPosition(), o); };
        c->set = [t](const float* v) { t->setLocalPosition(Vector3(v[0], v[1], v[2])); };
    } else {
        c->get = [t](float* o) { Pack(t->position(), o); };
        c->set = [t](const float* v) { t->setPosition(Vector3(v[0], v[1], v[2])); };
    }
    return tween;
}

Tween MakeRotation(Transform& transform, float degrees, float duration, RotateMode mode, bool local) {
    Transform* t = &transform;
    Tween tween = local ? Tweens::Make(1, &degrees, duration, t, Tweens::LifeOf(transform),
                                       [t](float* o) { o[0] = t->localRotationZ(); },
                                       [t](const float* v) { t->setLocalRotationZ(v[0]); })
                        : Tweens::Make(1, &degrees, duration, t, Tweens::LifeOf(transform),
                                       [t](float* o) { o[0] = t->rotationZ(); },
                                       [t](const float* v) { t->setRotationZ(v[0]); });
    // Make has no rotation parameters, so the slot is looked up again to mark its single float as
    // an angle and to store the mode. Setting these late works because a new tween does not start
    // until the next frame.
    TweenCore* c = TweenRunner::Find(tween.index(), tween.generation());
    c->rotation = true;
    c->rotateMode = mode;
    return tween;
}

}  // namespace

Tween Tweens::Make(int dims, const float* end, float duration, const void* target, std::shared_ptr<bool> life,
                   Getter get, Setter set) {
    Tween tween = TweenRunner::Create(TweenKind::Value, duration, target, std::move(life));
    TweenCore* c = TweenRunner::Find(tween.index(), tween.generation());
    // Keeps the count within 1 to 4, four being what a Color needs. A count of 6 is stored as 4
    // and a count of 0 as 1, so `end` must point at one readable float even then.
    c->dims = dims < 1 ? 1 : (dims > 4 ? 4 : dims);
    // The floats are copied into the slot because callers pass the address of a parameter or a
    // local array that is gone once they return.
    for (int i = 0; i < c->dims; ++i) c->end[i] = end[i];
    c->get = std::move(get);
    c->set = std::move(set);
    return tween;
}

// No life token is passed, so `target` is only a key for Kill and IsTweening. Whatever the two
// functions capture must outlive the tween, or the tween must be killed first. Both must be
// non-empty, since the wrapping lambdas call them without a check.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                 const void* target) {
    return Make(1, &end, duration, target, nullptr, [g = std::move(getter)](float* o) { o[0] = g(); },
                [s = std::move(setter)](const float* v) { s(v[0]); });
}

Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration,
                 const void* target) {
    float packed[2];
    Pack(end, packed);
    return Make(2, packed, duration, target, nullptr, [g = std::move(getter)](float* o) { Pack(g(), o); },
                [s = std::move(setter)](const float* v) { s(Vector2(v[0], v[1])); });
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration,
                 const void* target) {
    float packed[3];
    Pack(end, packed);
    return Make(3, packed, duration, target, nullptr, [g = std::move(getter)](float* o) { Pack(g(), o); },
                [s = std::move(setter)](const float* v) { s(Vector3(v[0], v[1], v[2])); });
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration,
                 const void* target) {
    float packed[4];
    // Alpha is the fourth float, so it is tweened along with the colour channels.
    Pack(end, packed);
    return Make(4, packed, duration, target, nullptr, [g = std::move(getter)](float* o) { Pack(g(), o); },
                [s = std::move(setter)](const float* v) { s(Color(v[0], v[1], v[2], v[3])); });
}

Tween Tweens::ToInt(std::function<int()> getter, std::function<void(int)> setter, int end, float duration,
                    const void* target) {
    // A float holds every whole number exactly only up to 16,777,216 in size; an end of 16,777,217
    // is already 16,777,216 here, before the setter's rounding.
    const float packed = static_cast<float>(end);
    return Make(1, &packed, duration, target, nullptr,
                [g = std::move(getter)](float* o) { o[0] = static_cast<float>(g()); },
                [s = std::move(setter)](const float* v) { s(Mathf::RoundToInt(v[0])); });
}

Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    // The getter returns the captured `from`, so the start is fixed at creation, unlike in To,
    // which asks the caller's getter. The target is null, so keep the returned handle to control
    // this tween alone.
    return Make(1, &to, duration, nullptr, nullptr, [from](float* o) { o[0] = from; },
                [s = std::move(onValue)](const float* v) { s(v[0]); });
}

Tween Tweens::IntValue(int from, int to, float duration, std::function<void(int)> onValue) {
    const float packed = static_cast<float>(to);
    // A tweened value of 2.6 reaches `onValue` as 3, and a slow tween can hand over the same whole
    // number on several steps.
    return Make(1, &packed, duration, nullptr, nullptr, [from](float* o) { o[0] = static_cast<float>(from); },
                [s = std::move(onValue)](const float* v) { s(Mathf::RoundToInt(v[0])); });
}

Tween Tweens::Move(Transform& transform, Vector3 end, float duration) {
    return MakeVector<&Transform::position, &Transform::setPosition>(transform, end, duration);
}

Tween Tweens::LocalMove(Transform& transform, Vector3 end, float duration) {
    return MakeVector<&Transform::localPosition, &Transform::setLocalPosition>(transform, end, duration);
}

Tween Tweens::Scale(Transform& transform, Vector3 end, float duration) {
    return MakeVector<&Transform::localScale, &Transform::setLocalScale>(transform, end, duration);
}

Tween Tweens::RotateZ(Transform& transform, float degrees, float duration, RotateMode mode) {
    return MakeRotation(transform, degrees, duration, mode, false);
}

Tween Tweens::LocalRotateZ(Transform& transform, float degrees, float duration, RotateMode mode) {
    return MakeRotation(transform, degrees, duration, mode, true);
}

Tween Tweens::Path(Transform& transform, std::vector<Vector3> points, float duration) {
    return MakePath(transform, std::move(points), duration, false);
}

Tween Tweens::LocalPath(Transform& transform, std::vector<Vector3> points, float duration) {
    return MakePath(transform, std::move(points), duration, true);
}

Tween Tweens::PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    Transform* t = &transform;
    Tween tween = TweenRunner::Create(TweenKind::Punch, duration, t, LifeOf(transform));
    TweenCore* c = TweenRunner::Find(tween.index(), tween.generation());
    c->dims = 3;
    // For a punch, `end` holds the size of the swing and not a scale to arrive at.
    Pack(punch, c->end);
    // A `vibrato` of 0 or less is stored as 1, and an elasticity of 1.5 as 1.
    c->vibrato = vibrato < 1 ? 1 : vibrato;
    c->elasticity = Mathf::Clamp01(elasticity);
    c->get = [t](float* o) { Pack(t->localScale(), o); };
    c->set = [t](const float* v) { t->setLocalScale(Vector3(v[0], v[1], v[2])); };
    return tween;
}

Sequence Tweens::NewSequence() { return TweenRunner::CreateSequence(); }

// Pass the same address the tween was made with, which is the Transform itself for moves, scales
// and turns.
int Tweens::Kill(const void* target, bool complete) { return TweenRunner::KillTarget(target, complete); }
bool Tweens::IsTweening(const void* target) { return TweenRunner::IsTweening(target); }
void Tweens::KillAll(bool complete) { TweenRunner::KillAll(complete); }
int Tweens::ActiveCount() { return TweenRunner::ActiveCount(); }

}  // namespace Engine
