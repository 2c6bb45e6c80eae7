#pragma once

#include <array>
#include <memory>
#include <random>
#include <vector>

#include "data/SpinRewardData.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Rotation.h"
#include "engine/tween/Tween.h"
#include "messages/ItemType.h"
#include "messages/SpinMessage.h"
#include "popups/PopupBase.h"

namespace Tavoro {

class GameObject;
class Image;
class Text;
struct Sprite;

// The lucky wheel: six 60-degree segments carrying the spin table's rewards. A turn costs coins
// or a video, or comes free with a SpinMessage; the stop angle is drawn by the table's chances
// before the wheel starts, and the segment under the pointer when it rests is paid through the
// received-item popup. Segment i covers wheel angles [60 i, 60 (i + 1)).
class SpinPopup : public PopupBase {
 public:
  static constexpr int kSegments = 6;
  // Larger amounts in a table are taken for typing slips and cut down to this.
  static constexpr int kMaxAmount = 100000;

  int NumberCoinUseToOneClick = 60;
  bool isSpinning = false;
  GameObject* spinTrans = nullptr;
  Tavoro::RotateMode RotateMode = Tavoro::RotateMode::FastBeyond360;
  GameObject* btnClickToStop = nullptr;
  GameObject* btnClickCoin = nullptr;
  GameObject* btnClickAds = nullptr;
  std::shared_ptr<Sprite> iconBomb, iconCoin, iconCoin1, iconCoin2, iconHint;
  std::vector<Image*> icon;
  std::vector<Text*> number;
  bool ramdomAngleToRotate = true;
  float duration1 = 5;
  Ease EaseType1 = Ease::OutQuart;
  float z1 = 1800;

  void ClicKCoin();
  void ClickWatchAds();
  void ClicKTapToStop();
  void ClickClose() override;
  void SetSpinData();
  std::shared_ptr<Sprite> GetSpriteBy(ItemType type, int numberCoin) const;

  // The stop angle for a draw r in [0, 100): segment by the cumulative chances, then an angle
  // inside it away from its edges (angleDraw picks in [0, 56)); 0 when r lies beyond the chances.
  int StopAngleFor(int r, int angleDraw);
  // Segment a wheel angle (degrees, any sign or size) lies in.
  static int SegmentAt(float angle);
  // The wheel's angle about z, in [0, 360).
  float WheelAngle() const;
  const std::array<int, 7>& CumulativePercent() const { return arrPercent; }
  std::shared_ptr<SpinRewardData> Table() const { return data; }
  bool SpinEnabled() const { return enableSpin; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;

 private:
  void OnSpin(const SpinMessage& m);
  void Spin();
  int DrawStopAngle();
  void StartStopButtonTiming();
  void RecieveItem();
  void RefillPercent();
  int Segments() const;
  void Show(GameObject* go, bool on);

  TweenPtr tweener;
  std::shared_ptr<SpinRewardData> data;
  std::array<int, 7> arrPercent{};
  bool enableSpin = false;
};

}  // namespace Tavoro
