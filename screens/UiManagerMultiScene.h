#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace Tavoro {

class GameObject;
struct EffectUIMessage;
struct RecievedItemMessage;
struct SpinMessage;

// The popup host on a screen's canvas: makes the shop, spin, received-item and coin-fly overlays
// from their templates on their first message, then publishes that message again so the new
// overlay receives it. Later messages reach the overlays directly.
class UiManagerMultiScene : public Component {
 public:
  static constexpr const char* pathReceiveItemPopup = "Prefabs/RecieveItemPopup";
  static constexpr const char* pathSpinPopup = "Prefabs/SpinPopup";
  static constexpr const char* pathShoppopup = "Prefabs/ShopPopup";
  static constexpr const char* pathEffectCollectCoin = "Prefabs/EffectCollectCoin";

  // The host made last, or none (never makes one).
  static UiManagerMultiScene* singleton() { return instance; }

  // The overlays made so far (none until their first message).
  GameObject* shopPopupNode() const { return shopPopup.lock().get(); }
  GameObject* spinPopupNode() const { return spinPopup.lock().get(); }
  GameObject* receiveItemPopupNode() const { return receiveItemPopup.lock().get(); }
  GameObject* effectCollectCoinNode() const { return effectCollectCoin.lock().get(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  void hasShoppopup();
  void hasSpinPopup(const SpinMessage& spinMessage);
  void hasreceiveItemPopup(const RecievedItemMessage& receiveMess);
  void hasEffectCollectCoin(const EffectUIMessage& mes);
  void SetSiblingIndexTransEffect();
  // Makes an overlay as the last child of the host's canvas; none (logged) when the template is missing.
  std::weak_ptr<GameObject> Make(const char* path);
  GameObject* CanvasNode() const;

  static UiManagerMultiScene* instance;
  std::weak_ptr<GameObject> shopPopup;
  std::weak_ptr<GameObject> spinPopup;
  std::weak_ptr<GameObject> receiveItemPopup;
  std::weak_ptr<GameObject> effectCollectCoin;
};

}  // namespace Tavoro
