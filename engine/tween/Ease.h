#pragma once
// Ease curves: map a tween's linear progress 0..1 onto its eased progress.

namespace Engine {

enum class Ease {
    /// The project's default ease (out-quad), used by every tween that does not choose one.
    Default,
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InBack,
    OutBack,
    InOutSine,
};

class Easing {
public:
    /// The ease that `Ease::Default` stands for.
    static constexpr Ease kProjectDefault = Ease::OutQuad;
    /// The overshoot of the back eases.
    static constexpr float kBackOvershoot = 1.70158f;

    /// Eased progress at linear progress `t` (0..1; the back eases leave 0..1 on the way).
    static float Evaluate(Ease ease, float t);
    /// The eased value from `from` to `to` at linear progress `t`.
    static float Value(float from, float to, float t, Ease ease) { return from + (to - from) * Evaluate(ease, t); }
};

}  // namespace Engine
