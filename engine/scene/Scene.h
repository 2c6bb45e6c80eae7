#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace Tavoro {

// A loaded scene: a name and its root objects.
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  bool isLoaded() const { return loaded_; }
  // Adds a detached node as a root of this scene (no lifecycle: the caller activates it).
  void AddRoot(GameObject::Ptr obj);
  void RemoveRoot(GameObject* obj);
  GameObject* FindRoot(const std::string& name) const;

 private:
  friend class World;
  friend class GameObject;
  std::string name_;
  std::vector<GameObject::Ptr> roots_;
  bool loaded_ = false;
};

// The handle of an asynchronous scene load or unload: a done flag and a completion callback
// that runs exactly once (at once when added after completion).
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  // The work ended without doing what was asked (a scene that could not be loaded).
  bool failed() const { return failed_; }
  float progress() const { return done_ ? 1.0f : progress_; }
  // Returns an id for RemoveCompleted.
  int AddCompleted(std::function<void(AsyncOperation&)> cb);
  void RemoveCompleted(int id);
  // Called by the engine when the work is finished; `ok` false marks it failed.
  void Finish(bool ok = true);
  void SetProgress(float p) { progress_ = p; }

 private:
  bool done_ = false;
  bool failed_ = false;
  float progress_ = 0;
  int nextId_ = 0;
  std::vector<std::pair<int, std::function<void(AsyncOperation&)>>> callbacks_;
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace Tavoro
