#pragma once

#include "engine/core/Lifetime.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/reactive/Subscription.h"

namespace Tavoro {

class GameObject;
class Transform;
class Routine;

// The base of every behaviour attached to a node. Lifecycle hooks, in order:
//  Awake     - once, when the node is first active in the hierarchy (within a scene load or an
//              instantiation every Awake runs before any OnEnable);
//  OnEnable  - each time the component becomes active and enabled;
//  Start     - once, before the component's first Update;
//  Update / LateUpdate - every frame while active and enabled; base timing on Time::deltaTime();
//  OnDisable - each time it stops being active and enabled (also before destruction);
//  OnDestroy - once, when the node or component is destroyed (only if Awake ran).
class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  const std::string& TypeName() const { return typeName_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  // Ends when the component is destroyed; timers, tweens and subscriptions bind to it.
  Lifetime lifetime() const { return alive_; }
  // Keeps a subscription until this component is destroyed.
  void AddTo(Subscription s) { subscriptions_.Add(std::move(s)); }
  // Runs a step sequence bound to this component's lifetime.
  void StartCoroutine(Routine routine);

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInParent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;
  friend class ComponentRegistry;
  GameObject* owner_ = nullptr;
  std::string typeName_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
  CompositeSubscription subscriptions_;
};

// `c` as a T, or null: what dynamic_cast gives. Nodes are searched for components every frame (the
// renderer asks each what it draws), and a dynamic_cast that fails walks the class graph, some
// hundreds of instructions; whether a component's type is a T is found once per type instead.
template <class T> T* ComponentAs(Component* c) {
  if (!c) return nullptr;
  thread_local std::unordered_map<const std::type_info*, bool> isT;
  const std::type_info* type = &typeid(*c);
  auto [it, fresh] = isT.try_emplace(type, false);
  if (fresh) it->second = dynamic_cast<T*>(c) != nullptr;
  if (!it->second) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
  else return dynamic_cast<T*>(c);  // another base beside Component (an interface)
}

}  // namespace Tavoro
