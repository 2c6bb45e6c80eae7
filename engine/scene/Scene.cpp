#include "engine/scene/Scene.h"

#include <algorithm>

namespace Tavoro {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& r : roots_)
    if (!r->IsDestroyed()) out.push_back(r.get());
  return out;
}

void Scene::AddRoot(GameObject::Ptr obj) {
  obj->scene_ = this;
  obj->parent_ = nullptr;
  roots_.push_back(std::move(obj));
}

void Scene::RemoveRoot(GameObject* obj) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == obj; });
  if (it != roots_.end()) {
    (*it)->scene_ = nullptr;
    roots_.erase(it);
  }
}

GameObject* Scene::FindRoot(const std::string& name) const {
  for (auto& r : roots_)
    if (!r->IsDestroyed() && r->name() == name) return r.get();
  return nullptr;
}

}  // namespace Tavoro
