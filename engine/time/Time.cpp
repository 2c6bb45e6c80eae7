#include "engine/time/Time.h"

#include "engine/scene/World.h"

namespace Tavoro {

float Time::deltaTime() { return World::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
double Time::time() { return World::Current().time().time; }
double Time::unscaledTime() { return World::Current().time().unscaledTime; }
long Time::frameCount() { return World::Current().time().frameCount; }
float Time::timeScale() { return World::Current().time().timeScale; }
void Time::SetTimeScale(float s) { World::Current().time().timeScale = s < 0 ? 0 : s; }

}  // namespace Tavoro
