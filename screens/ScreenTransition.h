#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"

namespace Tavoro {

// The process-wide overlay that covers the screen, runs a scene change (or another action) while
// covered, releases unreferenced resources and uncovers the new screen.
class ScreenTransition : public Component {
 public:
  using Action = std::function<void()>;
  using Loader = std::function<AsyncOperationPtr()>;

  // The cover and uncover clips; the animator on the same node when not set.
  Animator* transitionAnim = nullptr;

  // The overlay, made from "Prefabs/SceneTransition" under "CanvasMultiscreen" when missing.
  static ScreenTransition* Singleton();
  static ScreenTransition* Registered() { return instance_; }

  // Plain switch: cover, run the action, pause 0.3 s, uncover.
  void SwitchScreen(Action doSomethingWhenSwitch);
  // Waiting switch: cover, run the function and wait for its pending operation, uncover.
  void SwitchScreen(Loader doSomethingWhenSwitch);
  void SwitchScreen(std::nullptr_t) { SwitchScreen(Action{}); }
  template <class F>
    requires std::is_invocable_v<F>
  void SwitchScreen(F f) {
    if constexpr (std::is_void_v<std::invoke_result_t<F>>)
      SwitchScreen(Action(std::move(f)));
    else
      SwitchScreen(Loader(std::move(f)));
  }
  // Preload switch: the function starts at once while the cover plays; cbAfterDone2 runs as soon
  // as its load completes, cbAfterDone once both the cover and the load are done.
  void SwitchScreenPreload(Loader doSomethingWhenSwitch, Action cbAfterDone, Action cbAfterDone2);

  Routine StartAnimTransition(Action cb);
  Routine StartAnimTransition(Loader cb);
  Routine StartAnimTransitionPreload(Loader cb, Action cbAfterDone, Action cbAfterDone2);

  // Animation events of the clips.
  void CompleteStart();
  void CompleteEnd();
  // Start covering / uncovering.
  void PlayAnimOutScreen();
  void PlayAnimInScreen();

  bool IsCovered() const { return completeEnd; }
  bool IsUncovered() const { return completeStart; }
  // A switch is under way (from its cover to the start of its uncover).
  bool IsSwitching() const { return *running_ > 0; }
  // Runs `fn` once no switch runs any more, while `owner` lives. A screen's button latch uses it:
  // a switch that left the screen took the latch's owner with it, so when `fn` runs the switch
  // did not happen (its scene could not be loaded) and the buttons may work again.
  static void WhenSwitchEnds(Lifetime owner, std::function<void()> fn);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Run(Routine r);
  static ScreenTransition* instance_;
  Action cbAfterDone2;
  // Shared with the running routines, whose locals can outlive this component.
  std::shared_ptr<int> running_ = std::make_shared<int>(0);
  bool completeStart = false;
  bool completeEnd = false;
};

}  // namespace Tavoro
