#pragma once

namespace Tavoro {

// Frame timing of the running world. Scaled values follow timeScale; unscaled ones do not.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static double time();
  static double unscaledTime();
  static long frameCount();
  static float timeScale();
  static void SetTimeScale(float s);
  // The clock these read: the running world's (it binds its own when made and gives back the one
  // before when it goes). Reading with none bound is a fault of the caller.
  static void Bind(struct TimeState* state);
  static struct TimeState* Bound();
};

struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  long frameCount = 0;
  float timeScale = 1;
};

}  // namespace Tavoro
