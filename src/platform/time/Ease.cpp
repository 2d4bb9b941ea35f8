/*
 * Turns linear progress into eased progress. Evaluate clamps the input, settles both ends itself
 * and then picks a curve. Most families are written once as an "in" curve; Out mirrors it and
 * InOut joins a half-size copy to its mirror image, so a change to an "in" curve changes its whole
 * family. Bounce starts from its "out" form instead, and InOutBack has its own "in" curve.
 */
#include "platform/time/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float BACK = 1.70158f;              // overshoot of about 10 %
constexpr float BACK_IN_OUT = BACK * 1.525f;  // the same overshoot for each half
constexpr float ELASTIC_PERIOD = 0.3f;

// Four parabolas with the same steepness. As n is d squared, the first reaches 1 at t = 1/d; the
// later ones dip to 0.75, 0.9375 and 0.984375 and meet at 1. For t = 0.5 the second applies: t
// becomes -0.04545, giving 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Needs in(1) = 1, so that both halves meet at 0.5. With In2, t = 0.75 gives 1 - In2(0.5) * 0.5 =
// 0.875.
float InOut(float t, float (*in)(float)) {
  return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

float InPow(float t, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

float InElastic(float t) {
  // The formula gives about -0.0005 at 0, so the ends are returned as they are.
  if (t <= 0.0f || t >= 1.0f) return t;
  // A quarter period of shift puts the sine at -1 when t is 1, which lands the curve on 1.
  constexpr float s = ELASTIC_PERIOD / 4.0f;
  return -std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.0f - s) * (2.0f * PI) / ELASTIC_PERIOD);
}

// Below zero until t = BACK / (BACK + 1), about 0.63; at t = 0.5 it is about -0.088.
float InBack(float t) { return t * t * ((BACK + 1.0f) * t - BACK); }
float InBackInOut(float t) { return t * t * ((BACK_IN_OUT + 1.0f) * t - BACK_IN_OUT); }
float InSine(float t) { return 1.0f - std::cos(t * PI * 0.5f); }
// The power alone would start at 2^-10, about 0.001, and not at 0.
float InExpo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); }
// The max keeps a t above 1 from reaching the root as a negative number, which would give NaN.
float InCirc(float t) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)); }
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }
float In2(float t) { return InPow(t, 2); }
float In3(float t) { return InPow(t, 3); }
float In4(float t) { return InPow(t, 4); }
float In5(float t) { return InPow(t, 5); }

// Runs the curve backwards and upside down: with In2, t = 0.25 gives 1 - 0.5625 = 0.4375.
float Out(float t, float (*in)(float)) { return 1.0f - in(1.0f - t); }

}  // namespace

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The ends are exact whatever rounding the curve does in between.
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return InSine(t);
    case Ease::OutSine: return Out(t, InSine);
    case Ease::InOutSine: return InOut(t, InSine);
    case Ease::InQuad: return In2(t);
    case Ease::OutQuad: return Out(t, In2);
    case Ease::InOutQuad: return InOut(t, In2);
    case Ease::InCubic: return In3(t);
    case Ease::OutCubic: return Out(t, In3);
    case Ease::InOutCubic: return InOut(t, In3);
    case Ease::InQuart: return In4(t);
    case Ease::OutQuart: return Out(t, In4);
    case Ease::InOutQuart: return InOut(t, In4);
    case Ease::InQuint: return In5(t);
    case Ease::OutQuint: return Out(t, In5);
    case Ease::InOutQuint: return InOut(t, In5);
    case Ease::InExpo: return InExpo(t);
    case Ease::OutExpo: return Out(t, InExpo);
    case Ease::InOutExpo: return InOut(t, InExpo);
    case Ease::InCirc: return InCirc(t);
    case Ease::OutCirc: return Out(t, InCirc);
    case Ease::InOutCirc: return InOut(t, InCirc);
    case Ease::InBack: return InBack(t);
    case Ease::OutBack: return Out(t, InBack);
    // InOut halves the dip along with the curve, so the larger constant is needed to keep it at
    // about 10 %.
    case Ease::InOutBack: return InOut(t, InBackInOut);
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return Out(t, InElastic);
    case Ease::InOutElastic: return InOut(t, InElastic);
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(t, InBounce);
  }
  // Reached only by a value outside the enum, which is treated as linear.
  return t;
}

std::string_view EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear: return "Linear";
    case Ease::InSine: return "InSine";
    case Ease::OutSine: return "OutSine";
    case Ease::InOutSine: return "InOutSine";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InOutCubic: return "InOutCubic";
    case Ease::InQuart: return "InQuart";
    case Ease::OutQuart: return "OutQuart";
    case Ease::InOutQuart: return "InOutQuart";
    case Ease::InQuint: return "InQuint";
    case Ease::OutQuint: return "OutQuint";
    case Ease::InOutQuint: return "InOutQuint";
    case Ease::InExpo: return "InExpo";
    case Ease::OutExpo: return "OutExpo";
    case Ease::InOutExpo: return "InOutExpo";
    case Ease::InCirc: return "InCirc";
    case Ease::OutCirc: return "OutCirc";
    case Ease::InOutCirc: return "InOutCirc";
    case Ease::InBack: return "InBack";
    case Ease::OutBack: return "OutBack";
    case Ease::InOutBack: return "InOutBack";
    case Ease::InElastic: return "InElastic";
    case Ease::OutElastic: return "OutElastic";
    case Ease::InOutElastic: return "InOutElastic";
    case Ease::InBounce: return "InBounce";
    case Ease::OutBounce: return "OutBounce";
    case Ease::InOutBounce: return "InOutBounce";
  }
  return "?";
}

}  // namespace Engine
