#pragma once

#include "engine/time/AsyncOperation.h"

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


}  // namespace Tavoro
