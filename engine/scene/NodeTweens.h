#pragma once

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace Tavoro {

// Motions of nodes on the world's tweening facility (the UI's own tweens: engine/ui/UiTweens.h). Each tween is bound to the
// lifetime of what it moves and dies with it.
namespace Tw {
TweenPtr LocalMove(GameObject* go, Vec3 to, float duration);
TweenPtr Move(GameObject* go, Vec3 worldTo, float duration);
TweenPtr AnchorPos(GameObject* go, Vec2 to, float duration);
TweenPtr Scale(GameObject* go, Vec3 to, float duration);
TweenPtr Scale(GameObject* go, float to, float duration);
TweenPtr PunchScale(GameObject* go, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenPtr PunchPosition(GameObject* go, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenPtr LocalRotate(GameObject* go, Vec3 to, float duration, RotateMode mode = RotateMode::Fast);
TweenPtr ShakeRotation(GameObject* go, float duration, float strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);
TweenPtr ShakePosition(GameObject* go, float duration, float strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);
TweenPtr Delay(float seconds, Lifetime owner);
// Kills every tween bound to the node (not its components).
size_t Kill(GameObject* go, bool complete = false);
}  // namespace Tw

}  // namespace Tavoro
