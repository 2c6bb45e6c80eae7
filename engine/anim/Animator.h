#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace Tavoro {

class Animator;

// The playback behind an animator (states, clips, transitions). The animation runtime installs a
// factory; without one an animator only records what it was asked to do.
class IAnimatorBackend {
 public:
  virtual ~IAnimatorBackend() = default;
  virtual void SetTrigger(const std::string& name) = 0;
  virtual void ResetTrigger(const std::string& name) = 0;
  virtual void SetBool(const std::string& name, bool value) = 0;
  virtual void Play(const std::string& state, int layer, float normalizedTime) = 0;
  virtual void Update(float dt) = 0;
  virtual std::string CurrentState(int layer) const = 0;
  // Time in the current state of a layer, in passes of its clip (1 = the clip's end).
  virtual float NormalizedTime(int layer) const { (void)layer; return 0; }
  // Whether some layer (or the given one) has a state of that name.
  virtual bool HasState(const std::string& state, int layer) const { (void)state; (void)layer; return true; }
};

// A state-machine animator on a node. Clip events call the handler of the same name on the node's
// components (with an optional string argument).
class Animator : public Component {
 public:
  using BackendFactory = std::function<std::unique_ptr<IAnimatorBackend>(Animator&)>;

  // Resource path of the controller file ("Animations/SceneTransition").
  std::string controller;
  float speed = 1;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Plays a state by name from normalised time 0 (layer -1: the first layer that has it).
  void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
  std::string CurrentState(int layer = 0) const;
  float NormalizedTime(int layer = 0) const;
  // Whether Play would find the state (layer -1: any layer); false without a controller.
  bool HasState(const std::string& state, int layer = -1) const;

  // Delivers a clip event to the node's handlers; a missing handler is logged once per name.
  void RaiseEvent(const std::string& name, const std::string& argument = "", bool hasArgument = false);

  // What the animator was asked to do, newest last (for tests and the log).
  const std::vector<std::string>& history() const { return history_; }
  bool WasTriggered(const std::string& name) const;

  static BackendFactory& Factory();
  IAnimatorBackend* backend() const { return backend_.get(); }

  void Awake() override;
  void Update() override;

 private:
  std::unique_ptr<IAnimatorBackend> backend_;
  std::map<std::string, bool> bools_;
  std::vector<std::string> history_;
  std::set<std::string> missingLogged_;
};

}  // namespace Tavoro
