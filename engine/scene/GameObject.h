#pragma once

#include "engine/core/TypeName.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Tavoro {

class Scene;

// A named node of a scene tree. Owns its components and children; destruction is deferred to a
// safe point at the end of the frame.
class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  using Ptr = std::shared_ptr<GameObject>;

  // Makes a detached node (no lifecycle runs until it is attached under an active node or scene).
  static Ptr Create(std::string name, bool rect = false);
  ~GameObject();
  // Nodes made and freed since the process started (benchmarks and tests of object churn).
  static long MadeCount();
  static long FreedCount();

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Runs Awake/OnEnable or OnDisable on the subtree whose hierarchy activity changes.
  void SetActive(bool value);
  bool IsDestroyed() const { return destroyed_ || pendingDestroy_; }
  Lifetime lifetime() const { return alive_; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  // Moves under `newParent` (nullptr: to the scene root). World position is kept when asked.
  void SetParent(GameObject* newParent, bool worldPositionStays = false);
  const std::vector<Ptr>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int i) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // Finds a descendant by a path of names joined by "/"; "Name[k]" takes the k-th child of that name.
  GameObject* Find(const std::string& path) const;
  // Depth-first search of the subtree (self included) for the first node with that name.
  GameObject* FindDeep(const std::string& name);
  // A readable path from the scene root, for log lines.
  std::string Path() const;

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), DefaultTypeName<T>());
    return raw;
  }
  // Adds an already made component (used by the template loader).
  Component* AddComponentInstance(std::shared_ptr<Component> c, const std::string& typeName);
  template <class T> T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  template <class T> T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  Component* FindComponentByTypeName(const std::string& typeName) const;

  // Marks this node (and its children) for destruction at the end of the frame.
  static void Destroy(GameObject* obj);
  // Marks one component for destruction at the end of the frame.
  static void Destroy(Component* c);

  // Walks the subtree in hierarchy order (self first).
  void ForEach(const std::function<void(GameObject&)>& fn);

 private:
  friend class World;
  friend class Scene;
  friend class Transform;
  GameObject(std::string name, bool rect);
  template <class T> static std::string DefaultTypeName();
  template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::shared_ptr<Component> c, const std::string& typeName);
  bool ParentChainActive() const;

  std::string name_;
  Transform transform_;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots; children ask their root
  std::vector<Ptr> children_;
  std::vector<std::shared_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool pendingDestroy_ = false;
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

template <class T>
std::string GameObject::DefaultTypeName() {
  return DemangleTypeName(typeid(T).name());
}

template <class T> T* Component::GetComponent() const { return owner_ ? owner_->GetComponent<T>() : nullptr; }
template <class T> T* Component::GetComponentInParent() const { return owner_ ? owner_->GetComponentInParent<T>() : nullptr; }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return owner_ ? owner_->GetComponentInChildren<T>(inc) : nullptr; }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
  return owner_ ? owner_->GetComponentsInChildren<T>(inc) : std::vector<T*>{};
}

}  // namespace Tavoro
