/*
 * Keeps the scene tree's links and works out which nodes are active, leaving most lifecycle work
 * to the current World. A node is active when it and its ancestors are switched on and its root
 * belongs to a scene. SetActive and SetParent measure that state before and after a change and
 * call the World only if it differs. Attach is the exception: it runs Awake and OnEnable itself on
 * an active node. Destroy only queues, and without a World it does nothing.
 */
#include "engine/scene/GameObject.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/time/Scheduler.h"

namespace Tavoro {

namespace {
// Relaxed ordering is enough because these are plain tallies; no other data is published through
// them.
std::atomic<long> g_made{0};
std::atomic<long> g_freed{0};
}  // namespace

GameObject::GameObject(std::string name, bool rect) : name_(std::move(name)), transform_(this) {
  if (rect) transform_.MakeRect();
  g_made.fetch_add(1, std::memory_order_relaxed);
}

GameObject::~GameObject() { g_freed.fetch_add(1, std::memory_order_relaxed); }

long GameObject::MadeCount() { return g_made.load(std::memory_order_relaxed); }
long GameObject::FreedCount() { return g_freed.load(std::memory_order_relaxed); }

GameObject::Ptr GameObject::Create(std::string name, bool rect) {
  // The constructor is private, so make_shared cannot reach it.
  return Ptr(new GameObject(std::move(name), rect));
}

// Climbs to the root, since only roots store scene_; a detached tree gives null.
Scene* GameObject::scene() const {
  const GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g->scene_;
}

// Looks at ancestors only, not at this node's own flag or the scene, so it is true for a root.
bool GameObject::ParentChainActive() const {
  for (const GameObject* g = parent_; g; g = g->parent_)
    if (!g->activeSelf_) return false;
  return true;
}

bool GameObject::activeInHierarchy() const {
  // Tests destroyed_ alone: pendingDestroy_ does not make a node inactive here, although
  // IsDestroyed() counts it.
  if (!activeSelf_ || destroyed_) return false;
  const GameObject* g = this;
  while (g->parent_) {
    g = g->parent_;
    if (!g->activeSelf_) return false;
  }
  // A detached node is not part of any running scene.
  return g->scene_ != nullptr;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value || destroyed_) return;
  const bool wasActive = activeInHierarchy();
  activeSelf_ = value;
  const bool nowActive = activeInHierarchy();
  // Under an inactive parent both readings are false, so only the flag changes and no hooks run.
  if (wasActive == nowActive || !World::HasCurrent()) return;
  if (nowActive)
    World::Current().RunActivation(this);
  else
    World::Current().RunDeactivation(this, wasActive);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  // A null parent is a no-op only for a node already at a scene root; a detached one goes on and
  // is added to a scene.
  if (newParent == parent_ && (newParent || scene_)) return;
  // Walks up from the new parent; meeting this node would mean a cycle, which would make every
  // climb to the root endless.
  for (GameObject* g = newParent; g; g = g->parent_)
    if (g == this) {
      spdlog::error("Cannot move {} under its own child", Path());
      return;
    }
  const bool wasActive = activeInHierarchy();
  // Read before unlinking, because the world position depends on the old parents.
  Vec3 worldPos = transform_.position();
  // The parent's child list may hold the last reference, so this one keeps the node alive while it
  // is in neither list.
  auto self = shared_from_this();
  // Must be found before the links are cut; a node moved to the root stays in its old scene, or
  // else goes to the active one.
  Scene* oldScene = scene();
  if (parent_) {
    std::erase_if(parent_->children_, [&](auto& p) { return p.get() == this; });
  } else if (scene_) {
    scene_->RemoveRoot(this);
  }
  parent_ = nullptr;
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(self);
  } else {
    Scene* target = oldScene ? oldScene : (World::HasCurrent() ? World::Current().ActiveScene() : nullptr);
    if (target) target->AddRoot(self);
  }
  if (worldPositionStays) transform_.SetPosition(worldPos);
  // Hooks run last, so they see the final parent and position. A move between two active parents
  // triggers none.
  const bool nowActive = activeInHierarchy();
  if (World::HasCurrent() && wasActive != nowActive) {
    if (nowActive)
      World::Current().RunActivation(this);
    else
      World::Current().RunDeactivation(this, wasActive);
  }
}

GameObject* GameObject::GetChild(int i) const {
  if (i < 0 || i >= childCount()) return nullptr;
  return children_[static_cast<size_t>(i)].get();
}

int GameObject::GetSiblingIndex() const {
  // A detached node has no sibling list; it falls back to its own children, never finds itself
  // there and returns 0.
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == this; });
  if (it == list->end()) return;
  auto self = *it;
  list->erase(it);
  // Clamped after the erase, when the list is one shorter. With A, B, C, moving A to 5 clamps to 2
  // and gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, std::move(self));
}

// The huge index relies on the clamp in SetSiblingIndex to mean the end.
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Each pass resolves one path part among the direct children. "A/B[1]" takes the first child A,
// then its second child named B, as k counts from 0. A missing part gives null. An empty path
// looks for a child with an empty name, not this node.
GameObject* GameObject::Find(const std::string& path) const {
  const GameObject* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    const size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    int wanted = 0;
    if (auto b = part.find('['); b != std::string::npos && !part.empty() && part.back() == ']') {
      wanted = std::atoi(part.c_str() + b + 1);
      part = part.substr(0, b);
    }
    const GameObject* next = nullptr;
    int seen = 0;
    for (auto& ch : cur->children_)
      if (!ch->IsDestroyed() && ch->name_ == part && seen++ == wanted) {
        next = ch.get();
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(cur);
}

// ForEach cannot stop early, so the whole subtree is walked and later matches are ignored.
GameObject* GameObject::FindDeep(const std::string& name) {
  GameObject* found = nullptr;
  ForEach([&](GameObject& g) {
    if (!found && g.name_ == name) found = &g;
  });
  return found;
}

std::string GameObject::Path() const {
  std::string p = name_;
  for (const GameObject* g = parent_; g; g = g->parent_) p = g->name_ + "/" + p;
  return p;
}

void GameObject::Attach(std::shared_ptr<Component> c, const std::string& typeName) {
  c->owner_ = this;
  c->typeName_ = typeName;
  components_.push_back(c);
  // A component added to a running node starts its lifecycle at once.
  if (activeInHierarchy() && World::HasCurrent()) {
    // Set before the hook runs, so code called from Awake already sees the component as awoken.
    // Start is not run here.
    c->awoken_ = true;
    c->Awake();
    // Checked again because Awake may have disabled or destroyed the component, or deactivated the
    // node.
    if (c->enabled_ && !c->destroyed_ && activeInHierarchy()) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
  }
}

Component* GameObject::AddComponentInstance(std::shared_ptr<Component> c, const std::string& typeName) {
  Component* raw = c.get();
  Attach(std::move(c), typeName);
  return raw;
}

// Compares the name given at attach time exactly, so a base type's name does not match a derived
// component.
Component* GameObject::FindComponentByTypeName(const std::string& typeName) const {
  for (auto& c : components_)
    if (!c->destroyed_ && c->typeName_ == typeName) return c.get();
  return nullptr;
}

void GameObject::Destroy(GameObject* obj) {
  if (!obj) return;
  if (World::HasCurrent()) World::Current().QueueDestroy(obj);
}

void GameObject::Destroy(Component* c) {
  if (!c) return;
  if (World::HasCurrent()) World::Current().QueueDestroy(c);
}

void GameObject::ForEach(const std::function<void(GameObject&)>& fn) {
  fn(*this);
  // Children may be added while walking; index-based iteration stays valid.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEach(fn);
}

// ----- Component -----

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  // Stored before the World is told, so hooks that read enabled() get the new value.
  enabled_ = value;
  if (World::HasCurrent()) World::Current().RunComponentEnabled(this, value);
}

bool Component::isActiveAndEnabled() const {
  // owner_ is null until the component is attached, which counts as inactive.
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

// Needs a current World, whose scheduler takes over the routine; passing lifetime() ties it to
// this component.
void Component::StartCoroutine(Routine routine) {
  World::Current().scheduler().Start(std::move(routine), lifetime());
}

}  // namespace Tavoro
