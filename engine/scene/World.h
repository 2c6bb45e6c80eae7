#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/reactive/MessageBus.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"

namespace Tavoro {

class TweenManager;

// The running game world: loaded scenes, the frame loop and the services every component reaches
// (time, scheduler, tweens, resources). One is current at a time; tests make a fresh one per case.
class World {
 public:
  explicit World(std::filesystem::path assetsRoot = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static bool HasCurrent();

  // One frame of `seconds` (before the time scale).
  void Step(double seconds);
  // Hook run after the frame's updates (the platform draws there).
  std::function<void()> afterFrame;
  // An opaque cover hides the whole screen (a screen transition between its cover and uncover):
  // what lies under it may be drawn incomplete, so new pictures decode in the background instead
  // of holding up the frame. The first frame after the cover lifts is drawn complete again.
  void SetScreenCovered(bool covered) { screenCovered_ = covered; }
  bool ScreenCovered() const { return screenCovered_; }

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  // The one pool of background threads of this world: decoding, loading, counting, requests.
  WorkerPool& workers() { return *workers_; }
  TweenManager& tweens() { return *tweens_; }
  Resources& resources() { return resources_; }
  std::mt19937& random() { return random_; }
  void Seed(uint32_t seed);

  // Scenes.
  // Replaces every loaded scene (except the survivors) from the next frame on. A scene that
  // cannot be loaded (no file, not a scene) is logged and the loaded scenes stay as they are.
  void LoadScene(const std::string& name);
  // Loads in the background; replacing or added to the loaded scenes. The operation ends failed,
  // with the loaded scenes untouched, when the scene cannot be loaded.
  AsyncOperationPtr LoadSceneAsync(const std::string& name, bool additive);
  AsyncOperationPtr UnloadSceneAsync(const std::string& name);
  Scene* GetSceneByName(const std::string& name) const;
  std::vector<Scene*> LoadedScenes() const;
  // The scene new objects go to: the first loaded scene that is not the survivors' scene.
  Scene* ActiveScene() const;
  // The scene of objects that survive scene changes.
  Scene& PersistentScene() { return *persistent_; }
  void DontDestroyOnLoad(GameObject* obj);
  // Builds a scene synchronously now (tests and the first scene); none when it cannot be loaded.
  Scene* LoadSceneNow(const std::string& name, bool additive);

  // Objects.
  // Makes a copy of a template under `parent` (nullptr: a root of the active scene) and runs its lifecycle.
  GameObject* Instantiate(const Prefab& prefab, GameObject* parent);
  GameObject* Instantiate(const std::string& prefabPath, GameObject* parent);
  // Builds a node tree from template JSON without lifecycle (attach it, then call Activate).
  GameObject::Ptr Build(const Json& node, const std::string& file);
  // Adds a detached object under a parent or as a root of a scene and runs its lifecycle.
  GameObject* Attach(GameObject::Ptr obj, GameObject* parent, Scene* scene = nullptr);
  // Finds an active object by name in every loaded scene (depth first, scene order).
  GameObject* FindObject(const std::string& name) const;
  // Finds a node by "Root/Child/Name[k]" across the loaded scenes.
  GameObject* FindByPath(const std::string& path) const;
  template <class T> T* FindObjectOfType(bool includeInactive = false) const {
    for (auto* s : LoadedScenes())
      for (auto* r : s->GetRootGameObjects())
        if (auto* c = r->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
  }
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto* s : LoadedScenes())
      for (auto* r : s->GetRootGameObjects())
        for (auto* c : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
    return out;
  }

  // Lifecycle plumbing used by GameObject.
  void RunActivation(GameObject* root);
  // Awake for every newly active component of the subtrees, then OnEnable for them.
  void RunActivation(const std::vector<GameObject*>& roots);
  void RunDeactivation(GameObject* root, bool wasActive);
  void RunComponentEnabled(Component* c, bool enabled);
  void QueueDestroy(GameObject* obj);
  void QueueDestroy(Component* c);
  // Destroys everything queued now (the end-of-frame safe point).
  void FlushDestroyed();

  long frameCount() const { return time_.frameCount; }

  // The game cannot go on (no content to play): a headless run ends with a failure, a window
  // stays up showing what the game said to the player. Logged once.
  void ReportFailure(const std::string& why);
  bool HasFailed() const { return !failure_.empty(); }

 private:
  bool screenCovered_ = false;
  struct PendingLoad {
    std::string name;
    bool additive = false;
    AsyncOperationPtr op;
    std::shared_ptr<Prefab> file;  // set once the file has been read
    bool ready = false;
  };
  struct PendingUnload {
    std::string name;
    AsyncOperationPtr op;
  };
  void ProcessSceneRequests();
  void DestroyScene(Scene* scene);
  Scene* BuildScene(const std::string& name, const Prefab& file, bool additive);
  // True when the scene's file exists; logs the one line of a missing scene otherwise.
  bool SceneFileExists(const std::string& name);
  GameObject::Ptr BuildNode(const Json& node, LoadContext& ctx, const std::string& path, int depth);
  void ApplyNodeSettings(GameObject& obj, const Json& node, LoadContext& ctx);
  void ApplyComponent(GameObject& obj, const Json& comp, LoadContext& ctx);
  void DestroyNow(GameObject* obj);
  void CollectUpdatable(GameObject* obj, std::vector<Component*>& out);

  TimeState time_;
  TimeState* previousTime_ = nullptr;
  // Made before the scheduler and gone after it: the scheduler waits for its jobs when it goes.
  std::unique_ptr<WorkerPool> workers_;
  Scheduler scheduler_;
  std::unique_ptr<TweenManager> tweens_;
  Resources resources_;
  std::mt19937 random_{12345};
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* persistent_ = nullptr;
  std::string pendingReplace_;
  std::vector<std::shared_ptr<PendingLoad>> pendingLoads_;
  std::vector<PendingUnload> pendingUnloads_;
  std::vector<GameObject::Ptr> destroyQueue_;
  std::vector<std::shared_ptr<Component>> destroyComponents_;
  World* previous_ = nullptr;
  std::string failure_;
  bool inFrame_ = false;
};

Resources& CurrentResources();

}  // namespace Tavoro
