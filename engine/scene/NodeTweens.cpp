/*
 * Starts tweens that animate a node's transform. Each mover gives the current world's tween
 * manager a getter and a setter that work on the live Transform, then binds the tween to the
 * node's lifetime; Kill finds the tweens again through that same lifetime. The two shakes ask the
 * accessibility setting first and become a plain delay under reduced motion.
 */
#include "engine/scene/NodeTweens.h"

#include "engine/core/Accessibility.h"
#include "engine/scene/World.h"

namespace Tavoro::Tw {
namespace {
TweenManager& M() { return World::Current().tweens(); }

// A shake that keeps its length but moves nothing, so whatever waits for its end (or loops it)
// goes on as before while the player has asked for stillness.
TweenPtr HoldStill(GameObject* go, float duration) { return M().Delay(duration)->SetTarget(go->lifetime()); }

}  // namespace

TweenPtr LocalMove(GameObject* go, Vec3 to, float duration) {
  auto& t = go->transform();
  // The lambdas hold a bare reference into the node, so the SetTarget binding matters: without it
  // the tween could outlive the node and write into freed memory.
  return M().To([&t] { return t.localPosition(); }, [&t](Vec3 v) { t.SetLocalPosition(v); }, to, duration)->SetTarget(go->lifetime());
}

TweenPtr Move(GameObject* go, Vec3 to, float duration) {
  auto& t = go->transform();
  // The setter converts through the parent's matrix at each step, so the target stays a world
  // position even while the parent moves.
  return M().To([&t] { return t.position(); }, [&t](Vec3 v) { t.SetPosition(v); }, to, duration)->SetTarget(go->lifetime());
}

TweenPtr AnchorPos(GameObject* go, Vec2 to, float duration) {
  auto& t = go->transform();
  // Has no visible effect on a node that is not a rect: its localPosition() ignores
  // anchoredPosition.
  return M().To([&t] { return t.rect().anchoredPosition; }, [&t](Vec2 v) { t.SetAnchoredPosition(v); }, to, duration)->SetTarget(go->lifetime());
}

TweenPtr Scale(GameObject* go, Vec3 to, float duration) {
  auto& t = go->transform();
  return M().To([&t] { return t.localScale(); }, [&t](Vec3 v) { t.SetLocalScale(v); }, to, duration)->SetTarget(go->lifetime());
}

TweenPtr Scale(GameObject* go, float to, float duration) { return Scale(go, Vec3{to, to, to}, duration); }

TweenPtr PunchScale(GameObject* go, Vec3 punch, float duration, int vibrato, float elasticity) {
  auto& t = go->transform();
  return M().Punch([&t] { return t.localScale(); }, [&t](Vec3 v) { t.SetLocalScale(v); }, punch, duration, vibrato, elasticity)->SetTarget(go->lifetime());
}

TweenPtr PunchPosition(GameObject* go, Vec3 punch, float duration, int vibrato, float elasticity) {
  auto& t = go->transform();
  return M().Punch([&t] { return t.localPosition(); }, [&t](Vec3 v) { t.SetLocalPosition(v); }, punch, duration, vibrato, elasticity)->SetTarget(go->lifetime());
}

TweenPtr LocalRotate(GameObject* go, Vec3 to, float duration, RotateMode mode) {
  auto& t = go->transform();
  return M().Rotate([&t] { return t.localEulerAngles(); }, [&t](Vec3 v) { t.SetLocalEulerAngles(v); }, to, duration, mode)->SetTarget(go->lifetime());
}

TweenPtr ShakeRotation(GameObject* go, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  if (Accessibility::ReducedMotion()) return HoldStill(go, duration);
  auto& t = go->transform();
  // All three angles shake, but the 2D matrix is built from z alone.
  return M().Shake([&t] { return t.localEulerAngles(); }, [&t](Vec3 v) { t.SetLocalEulerAngles(v); }, duration, {strength, strength, strength}, vibrato, randomness, fadeOut)->SetTarget(go->lifetime());
}

TweenPtr ShakePosition(GameObject* go, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  if (Accessibility::ReducedMotion()) return HoldStill(go, duration);
  auto& t = go->transform();
  // The z strength is 0, so the shake leaves the node's depth as it was.
  return M().Shake([&t] { return t.localPosition(); }, [&t](Vec3 v) { t.SetLocalPosition(v); }, duration, {strength, strength, 0}, vibrato, randomness, fadeOut)->SetTarget(go->lifetime());
}

TweenPtr Delay(float seconds, Lifetime owner) { return M().Delay(seconds)->SetTarget(std::move(owner)); }

size_t Kill(GameObject* go, bool complete) {
  // The lifetime is held weakly. If it has expired there is nothing to look up and the count is 0.
  auto life = go->lifetime().lock();
  return life ? M().KillTarget(life.get(), complete) : 0;
}

}  // namespace Tavoro::Tw
