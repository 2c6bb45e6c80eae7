/*
 * Covers the screen, runs a scene change or other action behind the cover, frees unused resources
 * and uncovers again. Each switch is a coroutine started through Run; it sets an animator trigger
 * and then waits for completeEnd, which the cover clip's event sets through CompleteEnd. A single
 * registered instance serves all callers and is built on demand by Singleton. A shared counter of
 * live coroutines tells whether a switch is under way, and WhenSwitchEnds polls it for callers
 * that must react afterwards.
 */
#include "screens/ScreenTransition.h"

#include <spdlog/spdlog.h>

#include "engine/core/Accessibility.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "screens/ExtensionMethod.h"

namespace Tavoro {

ScreenTransition* ScreenTransition::instance_ = nullptr;

namespace {
// Counts a routine as running for as long as it exists (also when it is dropped half-way).
struct Running {
  explicit Running(std::shared_ptr<int> n) : count(std::move(n)) { ++*count; }
  ~Running() { --*count; }
  // A copy would lower the count twice for one increment.
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  std::shared_ptr<int> count;
};
}  // namespace

// Asks Registered rather than Singleton, so polling does not create an overlay; a missing overlay
// counts as no switch. With overlapping switches the count must fall to zero, so the last one to
// end decides.
void ScreenTransition::WhenSwitchEnds(Lifetime owner, std::function<void()> fn) {
  World::Current().scheduler().When(
      [] {
        const ScreenTransition* t = Registered();
        return !t || !t->IsSwitching();
      },
      std::move(owner), std::move(fn));
}

void ScreenTransition::Awake() {
  // The first overlay wins. The early return leaves instance_ alone, and OnDestroy compares before
  // clearing, so removing the duplicate does not unregister the original.
  if (instance_ && instance_ != this) {
    spdlog::error("Error: Have multi Screen Transision Object. Destroy Other Transision Object");
    GameObject::Destroy(gameObject());
    return;
  }
  instance_ = this;
}

void ScreenTransition::Start() {
  if (!transitionAnim) transitionAnim = GetComponent<Animator>();
}

void ScreenTransition::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
  if (completeEnd && World::HasCurrent()) World::Current().SetScreenCovered(false);
}

// Returns null when the template cannot be loaded or built, so callers need a path without an
// overlay.
ScreenTransition* ScreenTransition::Singleton() {
  if (instance_) return instance_;
  spdlog::warn("You should create Screen Transition first. Auto create new one object");
  auto& world = World::Current();
  GameObject* canvas = world.FindObject("CanvasMultiscreen");
  auto prefab = world.resources().Load<Prefab>("Prefabs/SceneTransition");
  if (!prefab) return nullptr;
  GameObject::Ptr made = world.Build(prefab->root, prefab->path);
  if (!made) return nullptr;
  if (canvas) {
    GameObject* raw = world.Attach(made, canvas);
    ExtensionMethod::SetUiObjectRuntime(raw, canvas);
  } else {
    spdlog::error("Screen Transition has no CanvasMultiscreen to live on");
    world.Attach(made, nullptr, &world.PersistentScene());
  }
  if (!instance_) {
    // An overlay made under an inactive canvas has not registered yet.
    instance_ = made->GetComponent<ScreenTransition>();
  }
  return instance_;
}

void ScreenTransition::CompleteStart() {
  spdlog::debug("Screen transition: uncovered");
  completeStart = true;
}

void ScreenTransition::CompleteEnd() {
  spdlog::debug("Screen transition: covered");
  completeEnd = true;
  // The cover's clip ends on the whole screen covered: the next screen may build behind it.
  World::Current().SetScreenCovered(true);
}

void ScreenTransition::PlayAnimOutScreen() {
  spdlog::debug("Screen transition: cover");
  // The flag is still true from the previous switch; without this reset the waiting coroutine
  // would run its action before the screen is covered.
  completeEnd = false;
  if (!transitionAnim) transitionAnim = GetComponent<Animator>();
  if (!transitionAnim) {
    // Without clips nothing would ever report the cover; cover at once so play goes on.
    spdlog::error("Screen Transition has no animator; switching without a cover");
    completeEnd = true;
    return;
  }
  // Reduced motion: the cover fades in where it stands instead of dropping in.
  transitionAnim->SetTrigger(Accessibility::ReducedMotion() ? "EndFade" : "End");
}

void ScreenTransition::PlayAnimInScreen() {
  spdlog::debug("Screen transition: uncover");
  // Withdrawn before the uncover clip starts, since the screen begins to show from here on.
  World::Current().SetScreenCovered(false);
  completeStart = false;
  if (!transitionAnim) transitionAnim = GetComponent<Animator>();
  if (!transitionAnim) {
    completeStart = true;
    return;
  }
  transitionAnim->SetTrigger("Start");
}

// The coroutine is tied to the overlay's lifetime: destroying the overlay drops it, and its
// Running local then lowers the shared count.
void ScreenTransition::Run(Routine r) {
  gameObject()->SetActive(true);
  World::Current().scheduler().Start(std::move(r), lifetime());
}

void ScreenTransition::SwitchScreen(Action doSomethingWhenSwitch) { Run(StartAnimTransition(std::move(doSomethingWhenSwitch))); }
void ScreenTransition::SwitchScreen(Loader doSomethingWhenSwitch) { Run(StartAnimTransition(std::move(doSomethingWhenSwitch))); }
void ScreenTransition::SwitchScreenPreload(Loader fn, Action cbAfterDone, Action cbAfterDone2) {
  Run(StartAnimTransitionPreload(std::move(fn), std::move(cbAfterDone), std::move(cbAfterDone2)));
}

Routine ScreenTransition::StartAnimTransition(Action cb) {
  Running running(running_);
  PlayAnimOutScreen();
  co_await WaitUntil{[this] { return completeEnd; }};
  co_await NextFrame{};
  if (cb) cb();
  // A replacing load takes effect from the frame after the one that asked for it.
  co_await NextFrame{};
  // Only now has the old scene been replaced, so what it alone was using can be released; a frame
  // earlier it would still hold its resources.
  World::Current().resources().UnloadUnused();
  co_await WaitSeconds{0.3};
  PlayAnimInScreen();
}

// Unlike the plain switch there is no fixed pause: the wait lasts as long as the operation
// returned by the function.
Routine ScreenTransition::StartAnimTransition(Loader cb) {
  Running running(running_);
  PlayAnimOutScreen();
  co_await WaitUntil{[this] { return completeEnd; }};
  co_await NextFrame{};
  AsyncOperationPtr op = cb ? cb() : nullptr;
  co_await WaitOperation{op};
  World::Current().resources().UnloadUnused();
  PlayAnimInScreen();
}

Routine ScreenTransition::StartAnimTransitionPreload(Loader cb, Action cbAfterDone, Action cbAfterDone2In) {
  Running running(running_);
  PlayAnimOutScreen();
  // Stored before the loader starts, so the completion handler finds it however early the load
  // ends. It is a member, so a second preload replaces it.
  cbAfterDone2 = std::move(cbAfterDone2In);
  AsyncOperationPtr op = cb ? cb() : nullptr;
  int handler = 0;
  if (op) {
    // The operation may complete after the overlay is destroyed; the lifetime is checked before
    // this is touched. Without an operation no handler is added and cbAfterDone2 does not run.
    auto life = lifetime();
    handler = op->AddCompleted([this, life](AsyncOperation&) {
      if (!life.expired() && cbAfterDone2) cbAfterDone2();
    });
  }
  // The load is already running while this waits, so the covered time is only what the load needs
  // beyond the cover clip.
  co_await WaitUntil{[this] { return completeEnd; }};
  co_await NextFrame{};
  co_await WaitOperation{op};
  if (op) op->RemoveCompleted(handler);
  if (cbAfterDone) cbAfterDone();
  co_await NextFrame{};
  World::Current().resources().UnloadUnused();
  PlayAnimInScreen();
}

TAVORO_COMPONENT(ScreenTransition, "") {
  t.Field("transitionAnim", &ScreenTransition::transitionAnim);
  t.Method("CompleteStart", &ScreenTransition::CompleteStart);
  t.Method("CompleteEnd", &ScreenTransition::CompleteEnd);
}

}  // namespace Tavoro
