#pragma once

#include <deque>
#include <memory>

#include "messages/ItemType.h"
#include "messages/RecievedItemMessage.h"
#include "popups/PopupBase.h"

namespace Tavoro {

class GameObject;
class Image;
class Text;
struct Sprite;

// The one way rewards reach the player: shows the item's picture and "+" amount, optionally
// doubles it by a rewarded video, and pays it into Coin (coins) or Bomb (anything else).
// Rewards that arrive while one is on show wait their turn, so each is shown and paid once.
class ReceiveItemPopup : public PopupBase {
 public:
  GameObject* btnAds = nullptr;
  Image* imageReward = nullptr;
  Text* numberTxt = nullptr;
  std::shared_ptr<Sprite> bomb;
  std::shared_ptr<Sprite> coin;
  int number = 0;
  ItemType typeReceiveItem = ItemType::COIN;
  GameObject* bgSpin = nullptr;
  int timeAutoClose = 2;
  bool enablePoup = false;

  void SetValueRecieveItem(ItemType type, int amount, bool activeBtnAds);
  // Doubles the amount by a rewarded video.
  void ClickAds();
  // Pays the item on show and hides the popup.
  void GetCoin();

  // Rewards waiting behind the one on show.
  size_t waiting() const { return queue_.size(); }

  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  void Handle(const RecievedItemMessage& m);
  void Show(const RecievedItemMessage& m);

  std::deque<RecievedItemMessage> queue_;
  bool unpaid_ = false;  // the item on show has not been paid yet
  long shown_ = 0;       // counts the items shown, so a late timer knows its item is gone
};

}  // namespace Tavoro
