/*
 * Owns the scenes and drives them frame by frame. Step handles the waiting scene requests, takes
 * one snapshot of the active components, runs their hooks with the scheduler and tweens in
 * between, and carries out queued destruction at the end. New nodes are built whole, attached, and
 * then activated, with the Awake calls before the OnEnable calls. Flags on the components record
 * which hooks have run, so that nested or repeated calls do not run them twice.
 */
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/tween/TweenManager.h"
#include <thread>

namespace Tavoro {
namespace {
World* g_current = nullptr;
const char* kPersistentSceneName = "DontDestroyOnLoad";
}  // namespace

Resources& CurrentResources() { return World::Current().resources(); }

// The pool has two to four threads: a hardware count of 0, meaning unknown, gives 2, and 16 gives
// 4. The former current world is remembered, so worlds can nest and the destructor can put it
// back.
World::World(std::filesystem::path assetsRoot)
    : workers_(std::make_unique<WorkerPool>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u), true)),
      tweens_(std::make_unique<TweenManager>()) {
  scheduler_.SetWorkers(workers_.get());
  previous_ = g_current;
  g_current = this;
  resources_.SetRoot(std::move(assetsRoot));
  resources_.SetScheduler(&scheduler_);
  scenes_.push_back(std::make_unique<Scene>(kPersistentSceneName));
  persistent_ = scenes_.back().get();
  persistent_->loaded_ = true;
}

World::~World() {
  // Tear down every scene with its lifecycle so components release what they hold.
  for (auto& s : scenes_) DestroyScene(s.get());
  // Runs while the scenes still exist and this world is still the current one, since OnDisable and
  // OnDestroy handlers may use both.
  FlushDestroyed();
  scenes_.clear();
  if (g_current == this) g_current = previous_;
}

World& World::Current() {
  if (!g_current) {
    spdlog::critical("No world is running");
    std::abort();
  }
  return *g_current;
}
bool World::HasCurrent() { return g_current != nullptr; }

void World::ReportFailure(const std::string& why) {
  if (!failure_.empty()) return;
  failure_ = why.empty() ? "unknown failure" : why;
  spdlog::critical("The game cannot go on: {}", failure_);
}

void World::Seed(uint32_t seed) {
  random_.seed(seed);
  tweens_->SetSeed(seed);
}

// ----- frame loop -----

void World::CollectUpdatable(GameObject* obj, std::vector<Component*>& out) {
  // Stopping here cuts off everything below an inactive node, so the components collected are
  // active through all their ancestors.
  if (!obj->activeSelf_ || obj->IsDestroyed()) return;
  for (auto& c : obj->components_)
    if (c->enabled_ && c->awoken_ && !c->destroyed_) out.push_back(c.get());
  for (auto& ch : obj->children_) CollectUpdatable(ch.get(), out);
}

void World::Step(double seconds) {
  inFrame_ = true;
  time_.unscaledDeltaTime = static_cast<float>(seconds);
  // A timeScale of 0 freezes deltaTime and time, while the unscaled pair goes on.
  time_.deltaTime = static_cast<float>(seconds * time_.timeScale);
  time_.unscaledTime += seconds;
  time_.time += seconds * time_.timeScale;
  ++time_.frameCount;

  // Comes before the snapshot, so a scene loaded here gets its Start and first Update in this same
  // frame.
  ProcessSceneRequests();

  // These are bare pointers, which is why destruction is queued until after the last loop: a
  // component freed midway would leave a dangling entry. Components created during the loops are
  // not in the list and get their Start in the next frame.
  std::vector<Component*> active;
  for (auto& s : scenes_)
    for (auto& r : s->roots_) CollectUpdatable(r.get(), active);

  // The state is tested again in each loop, because an earlier hook may have switched a component
  // off. Start runs for the whole list before the first Update, so Update can count on its
  // neighbours' setup.
  for (auto* c : active)
    if (!c->started_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
  for (auto* c : active)
    if (c->started_ && c->isActiveAndEnabled()) c->Update();

  scheduler_.Tick(time_);
  // Tweens move before LateUpdate, which therefore sees this frame's final tweened positions.
  tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);

  for (auto* c : active)
    if (c->started_ && c->isActiveAndEnabled()) c->LateUpdate();

  FlushDestroyed();
  inFrame_ = false;
  if (afterFrame) afterFrame();
}

// ----- scenes -----

Scene* World::GetSceneByName(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->name() == name && s.get() != persistent_) return s.get();
  return nullptr;
}

std::vector<Scene*> World::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

Scene* World::ActiveScene() const {
  // Relies on the order of the list: the first scene that is not the persistent one counts as
  // active.
  for (auto& s : scenes_)
    if (s.get() != persistent_) return s.get();
  return persistent_;
}

void World::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  while (obj->parent_) obj = obj->parent_;  // only whole roots survive
  Scene* from = obj->scene_;
  if (from == persistent_ || !from) return;
  auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [&](auto& p) { return p.get() == obj; });
  if (it == from->roots_.end()) return;
  // A copy of the shared pointer keeps the node alive between leaving one list and joining the
  // other.
  auto keep = *it;
  from->roots_.erase(it);
  persistent_->AddRoot(std::move(keep));
}

// Only notes the name; the switch happens at the start of the next Step. A second call before then
// replaces the first.
void World::LoadScene(const std::string& name) { pendingReplace_ = name; }

AsyncOperationPtr World::LoadSceneAsync(const std::string& name, bool additive) {
  auto pending = std::make_shared<PendingLoad>();
  pending->name = name;
  pending->additive = additive;
  pending->op = std::make_shared<AsyncOperation>();
  // Queued even when the file turns out to be missing, so the failure too is reported from
  // ProcessSceneRequests and the caller has time to add its callback.
  pendingLoads_.push_back(pending);
  if (!SceneFileExists(name)) {
    pending->ready = true;
    return pending->op;
  }
  resources_.LoadAsync<Prefab>("Scenes/" + name, [pending](std::shared_ptr<Prefab> file) {
    pending->file = std::move(file);
    pending->ready = true;
  });
  return pending->op;
}

AsyncOperationPtr World::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  pendingUnloads_.push_back({name, op});
  return op;
}

void World::DestroyScene(Scene* scene) {
  for (auto& r : scene->roots_) QueueDestroy(r.get());
}

Scene* World::BuildScene(const std::string& name, const Prefab& file, bool additive) {
  // Checked before anything is unloaded: a broken scene must not leave the player on an empty screen.
  if (!file.root.contains("roots") || !file.root["roots"].is_array()) {
    spdlog::error("Scene {} cannot be loaded: {} has no \"roots\" list; the current screen stays", name, file.path);
    return nullptr;
  }
  if (!additive) {
    for (auto& s : scenes_)
      if (s.get() != persistent_) DestroyScene(s.get());
    // The old scenes' OnDisable and OnDestroy must be over before the new scene is built and its
    // components wake.
    FlushDestroyed();
    std::erase_if(scenes_, [&](auto& s) { return s.get() != persistent_; });
  }
  auto scene = std::make_unique<Scene>(name);
  Scene* raw = scene.get();
  scenes_.push_back(std::move(scene));
  // The survivors' scene stays last so the new scene is the active one.
  std::stable_partition(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() != persistent_; });

  const Json* roots = &file.root["roots"];
  {
    std::vector<GameObject::Ptr> built;
    std::vector<std::unique_ptr<LoadContext>> contexts;
    std::vector<GameObject*> rootList;
    for (size_t i = 0; i < roots->size(); ++i) {
      // Each root has its own context, so a relative path starts from that root, while all of them
      // share rootList for paths with a leading slash.
      auto rootCtx = std::make_unique<LoadContext>();
      rootCtx->file = file.path;
      rootCtx->sceneRoots = &rootList;
      auto obj = BuildNode((*roots)[i], *rootCtx, "", 0);
      if (!obj) continue;
      rootCtx->root = obj.get();
      rootList.push_back(obj.get());
      built.push_back(obj);
      contexts.push_back(std::move(rootCtx));
    }
    // Waits until each root is in rootList, so that a reference can name a root that stands later
    // in the file.
    for (auto& c : contexts)
      for (auto& d : c->deferred) d();
    for (auto& obj : built) raw->AddRoot(obj);
    raw->loaded_ = true;
    // Every object of the scene is created before any is first enabled.
    std::vector<GameObject*> activeRoots;
    for (auto& r : built) activeRoots.push_back(r.get());
    // Takes the roots together, so Awake runs across the whole scene before the first OnEnable.
    RunActivation(activeRoots);
  }
  raw->loaded_ = true;
  spdlog::debug("Scene {} loaded", name);
  return raw;
}

bool World::SceneFileExists(const std::string& name) {
  if (!resources_.ResolveFor<Prefab>("Scenes/" + name).empty()) return true;
  spdlog::error("Scene {} cannot be loaded: no file Scenes/{}; the current screen stays", name, name);
  return false;
}

Scene* World::LoadSceneNow(const std::string& name, bool additive) {
  if (!SceneFileExists(name)) return nullptr;
  // A file that is not a template has been logged by its loader.
  auto file = resources_.Load<Prefab>("Scenes/" + name);
  return file ? BuildScene(name, *file, additive) : nullptr;
}

void World::ProcessSceneRequests() {
  if (!pendingReplace_.empty()) {
    // The request is cleared before loading. If an Awake in the new scene calls LoadScene, that
    // name survives for the next Step.
    const std::string name = std::exchange(pendingReplace_, {});
    LoadSceneNow(name, false);
  }
  for (size_t i = 0; i < pendingLoads_.size();) {
    auto p = pendingLoads_[i];
    if (!p->ready) {
      ++i;
      continue;
    }
    // Removed before building, since Awake and completion callbacks may add to this list. The
    // index stays put because the next entry has moved into its place, and p keeps the request
    // alive.
    pendingLoads_.erase(pendingLoads_.begin() + static_cast<long>(i));
    // A missing file was logged when the load was asked for, a malformed one by its loader.
    const Scene* built = p->file ? BuildScene(p->name, *p->file, p->additive) : nullptr;
    p->op->Finish(built != nullptr);
  }
  // Taken as a batch: an unload asked for by a callback below waits for the next Step.
  auto unloads = std::move(pendingUnloads_);
  pendingUnloads_.clear();
  for (auto& u : unloads) {
    Scene* s = GetSceneByName(u.name);
    if (!s) {
      spdlog::warn("Unload of scene {} that is not loaded", u.name);
    } else {
      DestroyScene(s);
      FlushDestroyed();
      std::erase_if(scenes_, [&](auto& p) { return p.get() == s; });
    }
    u.op->Finish();
  }
}

// ----- objects -----

GameObject* World::Attach(GameObject::Ptr obj, GameObject* parent, Scene* scene) {
  GameObject* raw = obj.get();
  if (parent) {
    obj->parent_ = parent;
    parent->children_.push_back(std::move(obj));
  } else {
    (scene ? scene : ActiveScene())->AddRoot(std::move(obj));
  }
  // Under an inactive parent nothing is called yet; the components first wake when the node
  // becomes active.
  if (raw->activeInHierarchy()) RunActivation(raw);
  return raw;
}

GameObject* World::Instantiate(const Prefab& prefab, GameObject* parent) {
  auto obj = Build(prefab.root, prefab.path);
  if (!obj) return nullptr;
  return Attach(std::move(obj), parent);
}

GameObject* World::Instantiate(const std::string& prefabPath, GameObject* parent) {
  auto prefab = resources_.Load<Prefab>(prefabPath);
  if (!prefab) return nullptr;
  return Instantiate(*prefab, parent);
}

// Builds a detached tree and settles its references, with no lifecycle calls. The deferred steps
// have to run here because the context ends with this function.
GameObject::Ptr World::Build(const Json& node, const std::string& file) {
  LoadContext ctx;
  ctx.file = file;
  auto obj = BuildNode(node, ctx, "", 0);
  if (!obj) return nullptr;
  ctx.root = obj.get();
  for (auto& d : ctx.deferred) d();
  return obj;
}

GameObject* World::FindObject(const std::string& name) const {
  for (auto& s : scenes_)
    for (auto& r : s->roots_) {
      if (!r->activeInHierarchy()) continue;
      GameObject* found = nullptr;
      r->ForEach([&](GameObject& g) {
        // The visit goes on after a match, so the test on found keeps the first one from being
        // replaced.
        if (!found && g.name() == name && g.activeInHierarchy()) found = &g;
      });
      if (found) return found;
    }
  return nullptr;
}

GameObject* World::FindByPath(const std::string& path) const {
  const auto slash = path.find('/');
  const std::string rootPart = path.substr(0, slash);
  std::string rootName = rootPart;
  int wanted = 0;
  // "Enemy[2]/Head" gives the name "Enemy" and wanted = 2, so the third live root of that name is
  // taken and "Head" is looked up below it. Without brackets it is the first. Unlike in
  // FindObject, inactive roots count.
  if (auto b = rootPart.find('['); b != std::string::npos && rootPart.back() == ']') {
    rootName = rootPart.substr(0, b);
    wanted = std::atoi(rootPart.c_str() + b + 1);
  }
  int seen = 0;
  for (auto& s : scenes_)
    for (auto& r : s->roots_) {
      if (r->IsDestroyed() || r->name() != rootName) continue;
      if (seen++ != wanted) continue;
      if (slash == std::string::npos) return r.get();
      return r->Find(path.substr(slash + 1));
    }
  return nullptr;
}

// ----- lifecycle -----

void World::RunActivation(GameObject* root) { RunActivation(std::vector<GameObject*>{root}); }

void World::RunActivation(const std::vector<GameObject*>& roots) {
  // Collected up front because an Awake may change the tree; the loops then test each component
  // again before calling it.
  std::vector<Component*> all;
  for (auto* root : roots)
    root->ForEach([&](GameObject& g) {
      if (g.activeInHierarchy())
        for (auto& c : g.components_) all.push_back(c.get());
    });
  for (auto* c : all)
    if (!c->awoken_ && !c->destroyed_ && c->owner_->activeInHierarchy()) {
      // Set before the call, so that an Awake which triggers another activation does not wake this
      // component again. Awake does not depend on the enabled flag, OnEnable does.
      c->awoken_ = true;
      c->Awake();
    }
  for (auto* c : all)
    if (!c->destroyed_ && c->enabled_ && c->awoken_ && !c->enabledCalled_ && c->owner_->activeInHierarchy()) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
}

void World::RunDeactivation(GameObject* root, bool) {
  std::vector<Component*> all;
  root->ForEach([&](GameObject& g) {
    for (auto& c : g.components_) all.push_back(c.get());
  });
  // Expects the node to be switched off already: components whose node still counts as active are
  // left alone.
  for (auto* c : all)
    if (c->enabledCalled_ && !c->owner_->activeInHierarchy()) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
}

void World::RunComponentEnabled(Component* c, bool enabled) {
  if (!c->owner_ || !c->owner_->activeInHierarchy() || c->destroyed_) return;
  if (enabled) {
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    // Tested after Awake, which may itself have switched the component off.
    if (c->enabled_ && !c->enabledCalled_) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
  } else if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
}

void World::QueueDestroy(GameObject* obj) {
  if (!obj || obj->destroyed_ || obj->pendingDestroy_) return;
  obj->pendingDestroy_ = true;
  // The shared pointer keeps the node alive until the flush, and the pending flag keeps it from
  // being queued twice.
  destroyQueue_.push_back(obj->shared_from_this());
}

void World::QueueDestroy(Component* c) {
  if (!c || c->destroyed_ || !c->owner_) return;
  // A component can be queued more than once; the flush skips it when it is already destroyed.
  for (auto& sp : c->owner_->components_)
    if (sp.get() == c) destroyComponents_.push_back(sp);
}

void World::DestroyNow(GameObject* obj) {
  if (obj->destroyed_) return;
  // Disable the whole subtree first, then tell each component once that it is going away.
  std::vector<GameObject*> nodes;
  obj->ForEach([&](GameObject& g) { nodes.push_back(&g); });
  for (auto* g : nodes)
    for (auto& c : g->components_)
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
  for (auto* g : nodes) {
    // Marked before the handlers run, so an OnDestroy that asks to destroy this node again is
    // ignored. The lifetime ends only after OnDestroy, so the component can still use what is
    // bound to it there.
    g->destroyed_ = true;
    for (auto& c : g->components_)
      if (!c->destroyed_) {
        c->destroyed_ = true;
        if (c->awoken_) c->OnDestroy();
        c->alive_.reset();
        c->subscriptions_.Dispose();
      }
    g->alive_.reset();
  }
  if (obj->parent_) {
    auto& sib = obj->parent_->children_;
    // Only the top node is unlinked; its descendants go with it. This may drop the list's last
    // reference, so the caller must hold its own.
    std::erase_if(sib, [&](auto& p) { return p.get() == obj; });
    obj->parent_ = nullptr;
  } else if (obj->scene_) {
    obj->scene_->RemoveRoot(obj);
  }
}

// Empties both queues, components first. If A's OnDestroy destroys B, the first round handles A
// and the second B. After 64 rounds it stops, so handlers that keep queueing cannot hang the
// frame, and the rest waits for the next flush.
void World::FlushDestroyed() {
  // Destroying may queue more (OnDestroy handlers destroy other objects); loop until quiet.
  for (int guard = 0; guard < 64 && (!destroyQueue_.empty() || !destroyComponents_.empty()); ++guard) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& c : comps) {
      if (c->destroyed_) continue;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
      c->alive_.reset();
      c->subscriptions_.Dispose();
      if (auto* o = c->owner_) std::erase_if(o->components_, [&](auto& p) { return p == c; });
    }
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& o : objs) DestroyNow(o.get());
  }
}

}  // namespace Tavoro
