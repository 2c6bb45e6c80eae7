/*
 * Holds the one ads service and passes a request to the first provider with a video ready.
 * singleton() builds the service object on demand, Awake claims the static pointer and Start makes
 * the providers. Until Start has run there are no providers, so a service just made reports no
 * video and drops requests.
 */
#include "services/ads/AdsManager.h"

#include <spdlog/spdlog.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "services/ads/AdmobManager.h"

namespace Tavoro {

AdsManager* AdsManager::_instance = nullptr;

namespace {
DesktopAdsBehaviour& Behaviour() {
  static DesktopAdsBehaviour behaviour = DesktopAdsBehaviour::Ready;
  return behaviour;
}
}  // namespace

void AdsManager::SetDesktopBehaviour(DesktopAdsBehaviour behaviour) {
  Behaviour() = behaviour;
  spdlog::info("Desktop ads: {}", DesktopAdsBehaviourName(behaviour));
}

DesktopAdsBehaviour AdsManager::DesktopBehaviour() { return Behaviour(); }

AdsManager* AdsManager::singleton() {
  // Without a world nothing can be built, so callers must expect null.
  if (_instance || !World::HasCurrent()) return _instance;
  World& world = World::Current();
  // Made straight into the survivors' scene: it serves every screen from now on.
  GameObject::Ptr node;
  if (auto prefab = world.resources().Load<Prefab>(kPrefab)) node = world.Build(prefab->root, prefab->path);
  if (!node) {
    node = GameObject::Create("AdsManager");
    node->AddComponent<AdsManager>();
  }
  // Nothing in this function sets _instance: the result relies on Awake having claimed it during
  // the attach.
  world.Attach(std::move(node), nullptr, &world.PersistentScene());
  return _instance;
}

void AdsManager::Awake() {
  if (_instance && _instance != this) {
    duplicate_ = true;
    GameObject::Destroy(gameObject());
    return;
  }
  _instance = this;
  World::Current().DontDestroyOnLoad(gameObject());
}

void AdsManager::Start() {
  // A duplicate makes no providers, so it never loads a second video beside the real service's.
  if (duplicate_ || adsManagers) return;
  adsManagers = std::make_unique<std::vector<std::unique_ptr<IAdsManager>>>();
  adsManagers->push_back(std::make_unique<AdmobManager>());
  for (auto& provider : *adsManagers) provider->Init();
}

void AdsManager::OnDestroy() {
  // A duplicate going away must leave the real service's pointer in place.
  if (_instance == this) _instance = nullptr;
}

bool AdsManager::IsReadyRewardVideo() {
  if (!adsManagers) return false;
  for (auto& provider : *adsManagers)
    if (provider->IsReadyVideo()) return true;
  return false;
}

void AdsManager::ShowRewardedVideo(std::function<void(bool)> cbVideo) {
  if (!adsManagers) return;
  for (auto& provider : *adsManagers)
    if (provider->IsReadyVideo()) {
      // The callback is moved into one provider, so the loop has to stop here.
      provider->ShowVideoReward(std::move(cbVideo));
      return;
    }
}

TAVORO_COMPONENT(AdsManager, "") {}

}  // namespace Tavoro
