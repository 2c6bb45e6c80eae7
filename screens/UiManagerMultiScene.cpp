/*
 * Creates shared popups and effects the first time a message asks for them. Each handler ignores
 * the message while its object is alive; otherwise it builds the object, remembers it weakly and
 * publishes the message again so that the newcomer hears it. The object answers later messages
 * itself until it is destroyed.
 */
#include "screens/UiManagerMultiScene.h"

#include <spdlog/spdlog.h>

#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"
#include "messages/EffectUIMessage.h"
#include "messages/RecievedItemMessage.h"
#include "messages/ShowShopMessage.h"
#include "messages/SpinMessage.h"

namespace Tavoro {

UiManagerMultiScene* UiManagerMultiScene::instance = nullptr;

void UiManagerMultiScene::Awake() {
  instance = this;
  auto& bus = MessageBus::Default();
  AddTo(bus.Receive<ShowShopMessage>([this](const ShowShopMessage&) { hasShoppopup(); }));
  AddTo(bus.Receive<SpinMessage>([this](const SpinMessage& m) { hasSpinPopup(m); }));
  AddTo(bus.Receive<RecievedItemMessage>([this](const RecievedItemMessage& m) { hasreceiveItemPopup(m); }));
  AddTo(bus.Receive<EffectUIMessage>([this](const EffectUIMessage& m) { hasEffectCollectCoin(m); }));
}

void UiManagerMultiScene::OnDestroy() {
  // A newer manager may have taken the slot in its Awake; only the current holder clears it.
  if (instance == this) instance = nullptr;
}

GameObject* UiManagerMultiScene::CanvasNode() const {
  if (auto* canvas = GetComponentInParent<Canvas>()) return canvas->gameObject();
  return gameObject();
}

// Returns a weak reference, so destroying the popup is enough to let the next message build a
// fresh one. A hidden popup still counts as alive.
std::weak_ptr<GameObject> UiManagerMultiScene::Make(const char* path) {
  GameObject* made = World::Current().Instantiate(path, CanvasNode());
  if (!made) {
    spdlog::error("UiManagerMultiScene: cannot make {}", path);
    return {};
  }
  made->SetAsLastSibling();
  return made->shared_from_this();
}

void UiManagerMultiScene::hasShoppopup() {
  if (!shopPopup.expired()) return;
  shopPopup = Make(pathShoppopup);
  // Publishing again re-enters this handler. It stops at the first check because shopPopup is
  // already set; had the build failed, the calls would repeat without end, hence this return.
  if (shopPopup.expired()) return;
  MessageBus::Default().Publish(ShowShopMessage{});
  SetSiblingIndexTransEffect();
}

void UiManagerMultiScene::hasSpinPopup(const SpinMessage& spinMessage) {
  if (!spinPopup.expired()) return;
  spinPopup = Make(pathSpinPopup);
  if (spinPopup.expired()) return;
  MessageBus::Default().Publish(SpinMessage{spinMessage.openPopupAndSpin});
  SetSiblingIndexTransEffect();
}

void UiManagerMultiScene::hasreceiveItemPopup(const RecievedItemMessage& receiveMess) {
  if (!receiveItemPopup.expired()) return;
  receiveItemPopup = Make(pathReceiveItemPopup);
  if (receiveItemPopup.expired()) return;
  // The original message is passed on whole, so the new popup gets the same content.
  MessageBus::Default().Publish(receiveMess);
}

void UiManagerMultiScene::hasEffectCollectCoin(const EffectUIMessage& mes) {
  if (!effectCollectCoin.expired()) return;
  effectCollectCoin = Make(pathEffectCollectCoin);
  if (effectCollectCoin.expired()) return;
  MessageBus::Default().Publish(mes);
}

// Lifts older overlays above the popup just added last. With both alive and n = 5, the effect goes
// to index 4 and the item popup to 3, leaving the new one at 2.
void UiManagerMultiScene::SetSiblingIndexTransEffect() {
  const int n = CanvasNode()->childCount();
  if (auto effect = effectCollectCoin.lock()) effect->SetSiblingIndex(n - 1);
  if (auto receive = receiveItemPopup.lock()) receive->SetSiblingIndex(n - 2);
}

TAVORO_COMPONENT(UiManagerMultiScene, "") {}

}  // namespace Tavoro
