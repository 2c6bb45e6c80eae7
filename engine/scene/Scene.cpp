/*
 * Keeps a scene's list of shared root nodes and hands the outcome of asynchronous scene work to
 * its waiting callbacks.
 */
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
    // The erase may release the last reference, so the back pointer is cleared before it.
    roots_.erase(it);
  }
}

GameObject* Scene::FindRoot(const std::string& name) const {
  for (auto& r : roots_)
    if (!r->IsDestroyed() && r->name() == name) return r.get();
  return nullptr;
}

int AsyncOperation::AddCompleted(std::function<void(AsyncOperation&)> cb) {
  const int id = ++nextId_;
  // The id returned here matches no stored entry, so a later RemoveCompleted with it does nothing.
  if (done_) {
    cb(*this);
    return id;
  }
  callbacks_.emplace_back(id, std::move(cb));
  return id;
}

void AsyncOperation::RemoveCompleted(int id) {
  std::erase_if(callbacks_, [id](auto& p) { return p.first == id; });
}

void AsyncOperation::Finish(bool ok) {
  if (done_) return;
  done_ = true;
  failed_ = !ok;
  // The list is moved out because a callback may add or remove others while it runs. One added now
  // runs at once, since done_ is already set; removing one no longer stops it.
  auto cbs = std::move(callbacks_);
  callbacks_.clear();
  for (auto& [id, cb] : cbs) cb(*this);
}

}  // namespace Tavoro
