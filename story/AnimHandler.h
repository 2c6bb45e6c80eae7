#pragma once

#include <functional>

#include "popups/PopupBase.h"

namespace Tavoro {

class Animator;

// Every sound event of the cartoon clips: handler name, sound name, start (true) or stop (false).
// A handler ending in "_on" starts the sound named without it, "_off" stops it, outSound plays
// "out", every other handler plays the sound of its own name.
#define TAVORO_ANIM_SOUND_EVENTS(X) \
  X(home_sound, "home_sound", true) \
  X(bottle_rolling, "bottle_rolling", true) \
  X(popup_show, "popup_show", true) \
  X(popup, "popup", true) \
  X(popup1, "popup1", true) \
  X(popup2, "popup2", true) \
  X(whistling_off, "whistling", false) \
  X(whistling_on, "whistling", true) \
  X(scream, "scream", true) \
  X(board_draw_off, "board_draw", false) \
  X(board_draw_on, "board_draw", true) \
  X(smile, "smile", true) \
  X(walk_on, "walk", true) \
  X(walk_off, "walk", false) \
  X(working_on, "working", true) \
  X(working_off, "working", false) \
  X(sleep, "sleep", true) \
  X(fart, "fart", true) \
  X(nga, "nga", true) \
  X(outSound, "out", true) \
  X(boom_gas, "boom_gas", true) \
  X(ruoibay_off, "ruoibay", false) \
  X(ruoibay_on, "ruoibay", true) \
  X(truotchan, "truotchan", true) \
  X(truotvochuoi, "truotvochuoi", true) \
  X(tuoicay, "tuoicay", true) \
  X(water_off, "water", false) \
  X(water_on, "water", true) \
  X(alarm_clock, "alarm_clock", true) \
  X(angry_man, "angry_man", true) \
  X(angry_woman, "angry_woman", true) \
  X(bicycle_horn, "bicycle_horn", true) \
  X(bird, "bird", true) \
  X(bird2, "bird2", true) \
  X(blip, "blip", true) \
  X(bottle_crash, "bottle_crash", true) \
  X(breaking, "breaking", true) \
  X(brushing_teeth, "brushing_teeth", true) \
  X(cloth, "cloth", true) \
  X(cloth_flap, "cloth_flap", true) \
  X(crash, "crash", true) \
  X(door_opening, "door_opening", true) \
  X(draw, "draw", true) \
  X(drink, "drink", true) \
  X(fall, "fall", true) \
  X(finish_draw, "finish_draw", true) \
  X(footstep_stone, "footstep_stone", true) \
  X(footsteps_grass, "footsteps_grass", true) \
  X(footsteps_road, "footsteps_road", true) \
  X(footsteps_room, "footsteps_room", true) \
  X(gargling_water, "gargling_water", true) \
  X(hmm, "hmm", true) \
  X(horn_beep, "horn_beep", true) \
  X(hum, "hum", true) \
  X(kiss, "kiss", true) \
  X(laugh, "laugh", true) \
  X(laugh2, "laugh2", true) \
  X(laugh3, "laugh3", true) \
  X(laugh_evil, "laugh_evil", true) \
  X(motorcycle_engine_stop, "motorcycle_engine_stop", true) \
  X(noodle, "noodle", true) \
  X(perc_horn, "perc_horn", true) \
  X(scream2, "scream2", true) \
  X(slurp_water, "slurp_water", true) \
  X(splash, "splash", true) \
  X(swing, "swing", true) \
  X(swoosh_slash, "swoosh_slash", true) \
  X(timing_clock, "timing_clock", true) \
  X(traffic, "traffic", true) \
  X(traffic_loop, "traffic_loop", true) \
  X(water_drop, "water_drop", true) \
  X(water_splash, "water_splash", true) \
  X(whoosch, "whoosch", true) \
  X(working, "working", true) \
  X(yawn, "yawn", true) \
  X(blinking_eye, "blinking_eye", true)

// The base of animation-driven objects: answers the sound events of their clips through the
// sound manager. Story objects and the intro build on it.
class AnimHandler : public PopupBase {
 public:
  // The continuation to run when the animation's work is done (set by subclasses).
  std::function<void()> completeAnim;
  Animator* animator = nullptr;

#define TAVORO_DECLARE_SOUND_HANDLER(handler, sound, on) void handler();
  TAVORO_ANIM_SOUND_EVENTS(TAVORO_DECLARE_SOUND_HANDLER)
#undef TAVORO_DECLARE_SOUND_HANDLER

  virtual void complete_animation() {}

 private:
  void PlaySound(const char* nameSound, bool on);
};

}  // namespace Tavoro
