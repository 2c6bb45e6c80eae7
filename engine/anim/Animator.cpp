/*
 * Keeps its own record of requests and bools and passes them on to a playback backend when one
 * exists, so callers need no check for it. Awake makes the backend from the installed factory.
 * State queries are answered by the backend alone, while GetBool and WasTriggered read the local
 * record. Clip events travel the other way, from RaiseEvent to the node's components.
 */
#include "engine/anim/Animator.h"

#include <spdlog/spdlog.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace Tavoro {

// A function-local static exists from the first call, so start-up code elsewhere can install the
// factory in any order.
Animator::BackendFactory& Animator::Factory() {
  static BackendFactory factory;
  return factory;
}

void Animator::Awake() {
  // Requests made before this reach only the local record and are not replayed here.
  if (!backend_ && Factory()) backend_ = Factory()(*this);
}

void Animator::Update() {
  if (backend_) backend_->Update(Time::deltaTime() * speed);
}

void Animator::SetTrigger(const std::string& name) {
  history_.push_back("trigger:" + name);
  if (backend_) backend_->SetTrigger(name);
}

void Animator::ResetTrigger(const std::string& name) {
  history_.push_back("reset:" + name);
  if (backend_) backend_->ResetTrigger(name);
}

void Animator::SetBool(const std::string& name, bool value) {
  bools_[name] = value;
  if (backend_) backend_->SetBool(name, value);
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  history_.push_back("play:" + state);
  if (backend_) backend_->Play(state, layer, normalizedTime);
}

std::string Animator::CurrentState(int layer) const { return backend_ ? backend_->CurrentState(layer) : std::string{}; }

float Animator::NormalizedTime(int layer) const { return backend_ ? backend_->NormalizedTime(layer) : 0.0f; }

bool Animator::HasState(const std::string& state, int layer) const { return backend_ && backend_->HasState(state, layer); }

bool Animator::WasTriggered(const std::string& name) const {
  // ResetTrigger does not erase the entry, so the answer stays true once the trigger was set.
  for (auto& h : history_)
    if (h == "trigger:" + name) return true;
  return false;
}

void Animator::RaiseEvent(const std::string& name, const std::string& argument, bool hasArgument) {
  (void)hasArgument;
  bool handled = false;
  // A copy, so a handler may add or remove components while the loop runs.
  auto comps = gameObject()->components();
  for (auto& c : comps)
    if (!c->IsDestroyed() && ComponentRegistry::Instance().Invoke(c.get(), name, argument)) handled = true;
  // Only unhandled names enter the set.
  if (!handled && missingLogged_.insert(name).second)
    spdlog::warn("Animation event {} on {} has no handler", name, gameObject()->Path());
}

TAVORO_COMPONENT(Animator, "") {
  t.Field("controller", &Animator::controller);
  t.Field("speed", &Animator::speed);
}

}  // namespace Tavoro
