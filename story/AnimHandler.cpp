/*
 * Turns clip events into sound requests: one macro list both defines the handlers and registers
 * them by name, so the two stay in step. Without a sound manager they do nothing.
 */
#include "story/AnimHandler.h"

#include "audio/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"

namespace Tavoro {

void AnimHandler::PlaySound(const char* nameSound, bool on) {
  if (auto* sm = SoundManager::singleton()) sm->PlaySound(nameSound, on);
}

// X(walk_off, "walk", false) becomes walk_off() calling PlaySound("walk", false).
#define TAVORO_DEFINE_SOUND_HANDLER(handler, sound, on) \
  void AnimHandler::handler() { PlaySound(sound, on); }
TAVORO_ANIM_SOUND_EVENTS(TAVORO_DEFINE_SOUND_HANDLER)
#undef TAVORO_DEFINE_SOUND_HANDLER

TAVORO_COMPONENT(AnimHandler, "PopupBase") {
  t.Field("animator", &AnimHandler::animator);
#define TAVORO_REGISTER_SOUND_HANDLER(handler, sound, on) t.Method(#handler, &AnimHandler::handler);
  TAVORO_ANIM_SOUND_EVENTS(TAVORO_REGISTER_SOUND_HANDLER)
#undef TAVORO_REGISTER_SOUND_HANDLER
  t.Handler("complete_animation", false, [](AnimHandler& a, const std::string&) { a.complete_animation(); });
}

}  // namespace Tavoro
