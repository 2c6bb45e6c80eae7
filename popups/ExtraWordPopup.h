#pragma once

#include <vector>

#include "popups/PopupBase.h"

namespace Tavoro {

class GameObject;
class Image;
class Text;
struct ShowExtraWordMessage;

// The extra words found in this level and the extra-word meter: count against the words the tier
// needs, a ring filled to that fraction, the tier's coins and the claim that pays them.
class ExtraWordPopup : public PopupBase {
 public:
  Image* ring = nullptr;
  GameObject* btnClaim = nullptr;
  Text* countExtra = nullptr;
  // One label per word row; each sits in a row element that is shown or hidden.
  std::vector<Text*> extraWords;
  Text* coin = nullptr;
  // Shown instead of the rows while this level has no extra word yet.
  Text* emptyList = nullptr;

  // Pays the full meter's coins through the received-item popup and moves to the next tier.
  void ClickClaim();

  void Awake() override;

 private:
  void Handle(const ShowExtraWordMessage& m);
  void Refresh();
  static GameObject* RowOf(Text* label);
};

}  // namespace Tavoro
