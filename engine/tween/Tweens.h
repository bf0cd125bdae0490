#pragma once
// Making tweens: generic values over a getter and a setter, transform moves, scales, turns, paths and punches,
// fades and fills on anything with the matching accessors; and the controls by target.
//
//   Tweens::LocalMove(transform(), {0, 2, 0}, 0.5f).SetEase(Ease::OutBack);
//   Tweens::Fade(*m_canvasGroup, 1.0f, 0.15f).SetUnscaled();
//   co_await Tweens::Scale(transform(), 1.0f, 0.25f).WaitForCompletion();
//   if (!Tweens::IsTweening(&transform())) ...
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Object.h"
#include "engine/kernel/Transform.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine {

/// Types with a colour: sprites, images, texts.
template <typename T>
concept ColorTweenable = requires(T& t, const T& ct, Color c) {
    { ct.color() } -> std::convertible_to<Color>;
    t.setColor(c);
};
/// Types with an opacity of their own: canvas groups.
template <typename T>
concept AlphaTweenable = requires(T& t, const T& ct, float a) {
    { ct.alpha() } -> std::convertible_to<float>;
    t.setAlpha(a);
};
/// Types with a fill share: filled images.
template <typename T>
concept FillTweenable = requires(T& t, const T& ct, float f) {
    { ct.fillAmount() } -> std::convertible_to<float>;
    t.setFillAmount(f);
};
/// Types placed by an anchored position: UI rectangles.
template <typename T>
concept AnchoredTweenable = requires(T& t, const T& ct, Vector2 p) {
    { ct.anchoredPosition() } -> std::convertible_to<Vector2>;
    t.setAnchoredPosition(p);
};

class Tweens {
public:
    using Getter = std::function<void(float*)>;
    using Setter = std::function<void(const float*)>;

    // Generic values; `target` is the key that Kill and IsTweening match.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                    const void* target = nullptr);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                    float duration, const void* target = nullptr);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                    float duration, const void* target = nullptr);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration,
                    const void* target = nullptr);
    /// An integer value: the setter receives the tweened value rounded to the nearest whole number.
    static Tween ToInt(std::function<int()> getter, std::function<void(int)> setter, int end, float duration,
                       const void* target = nullptr);
    /// A number from `from` to `to`, handed to `onValue` at every step.
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    static Tween IntValue(int from, int to, float duration, std::function<void(int)> onValue);

    // Transforms; the transform is the target key.
    static Tween Move(Transform& transform, Vector3 end, float duration);
    static Tween LocalMove(Transform& transform, Vector3 end, float duration);
    static Tween Scale(Transform& transform, Vector3 end, float duration);
    static Tween Scale(Transform& transform, float end, float duration) { return Scale(transform, Vector3(end, end, end), duration); }
    /// World z rotation in degrees.
    static Tween RotateZ(Transform& transform, float degrees, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotateZ(Transform& transform, float degrees, float duration, RotateMode mode = RotateMode::Fast);
    /// Along a Catmull-Rom spline from the current world position through `points` (a first point equal to the
    /// current position is not repeated), at constant speed over the arc. SetSpeedBased reads `duration` as
    /// units per second.
    static Tween Path(Transform& transform, std::vector<Vector3> points, float duration);
    static Tween LocalPath(Transform& transform, std::vector<Vector3> points, float duration);
    /// Swings the local scale out by `punch` and back, `vibrato` times a second, settling on the start scale.
    /// `elasticity` 1 swings as far to the other side, 0 only back to the start.
    static Tween PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);

    /// Fades the opacity of a canvas group (alpha) or of anything coloured (colour alpha; rgb kept).
    template <typename T>
        requires AlphaTweenable<T> || ColorTweenable<T>
    static Tween Fade(T& target, float alpha, float duration) {
        T* p = &target;
        if constexpr (AlphaTweenable<T>) {
            return Make(1, &alpha, duration, p, LifeOf(target), [p](float* o) { o[0] = p->alpha(); },
                        [p](const float* v) { p->setAlpha(v[0]); });
        } else {
            return Make(1, &alpha, duration, p, LifeOf(target), [p](float* o) { o[0] = Color(p->color()).a; },
                        [p](const float* v) {
                            Color c = p->color();
                            c.a = v[0];
                            p->setColor(c);
                        });
        }
    }
    template <ColorTweenable T>
    static Tween ColorTo(T& target, Color color, float duration) {
        T* p = &target;
        const float end[4] = {color.r, color.g, color.b, color.a};
        return Make(4, end, duration, p, LifeOf(target),
                    [p](float* o) {
                        const Color c = p->color();
                        o[0] = c.r;
                        o[1] = c.g;
                        o[2] = c.b;
                        o[3] = c.a;
                    },
                    [p](const float* v) { p->setColor(Color(v[0], v[1], v[2], v[3])); });
    }
    template <FillTweenable T>
    static Tween Fill(T& target, float amount, float duration) {
        T* p = &target;
        return Make(1, &amount, duration, p, LifeOf(target), [p](float* o) { o[0] = p->fillAmount(); },
                    [p](const float* v) { p->setFillAmount(v[0]); });
    }
    template <AnchoredTweenable T>
    static Tween AnchorPos(T& target, Vector2 position, float duration) {
        T* p = &target;
        const float end[2] = {position.x, position.y};
        return Make(2, end, duration, p, LifeOf(target),
                    [p](float* o) {
                        const Vector2 a = p->anchoredPosition();
                        o[0] = a.x;
                        o[1] = a.y;
                    },
                    [p](const float* v) { p->setAnchoredPosition(Vector2(v[0], v[1])); });
    }

    /// An empty sequence to fill with Append, Join, Insert and the interval and callback items.
    static Sequence NewSequence();

    /// Kills every tween on `target` (running alone or nested); with `complete` each first jumps to its end.
    /// Returns how many were killed.
    static int Kill(const void* target, bool complete = false);
    static bool IsTweening(const void* target);
    static void KillAll(bool complete = false);
    /// Tweens and sequences running on their own.
    static int ActiveCount();

    /// A value tween over packed floats (`dims` of them): the building block of the shortcuts above.
    static Tween Make(int dims, const float* end, float duration, const void* target, std::shared_ptr<bool> life,
                      Getter get, Setter set);

    /// The liveness token that stops a tween on `target` once its engine object is destroyed.
    template <typename T>
    static std::shared_ptr<bool> LifeOf(const T& target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return target.LifeToken();
        } else if constexpr (std::is_same_v<T, Transform>) {
            return target.gameObject() ? target.gameObject()->LifeToken() : nullptr;
        } else {
            return nullptr;
        }
    }
};

}  // namespace Engine
