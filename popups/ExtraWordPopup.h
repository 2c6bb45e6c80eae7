#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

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

  // The meaning card under the list: a line that invites a tap, then the tapped word and what it
  // means (meaningLabel's object is hidden for a word the dictionary does not hold).
  GameObject* meaningCard = nullptr;
  Text* meaningHint = nullptr;
  Text* meaningWord = nullptr;
  Text* meaningLabel = nullptr;
  int meaningPosSize = 30;
  std::string meaningPosColor = "#9A6B3A";
  // The tapped row's tint.
  Color selectedRowColor{1.0f, 0.86f, 0.55f, 1};

  // Pays the full meter's coins through the received-item popup and moves to the next tier.
  void ClickClaim();
  // A tap on word row `index` ("0", "1", ...): shows that word's meaning; a second tap on it, or a
  // row without a word, goes back to the invitation.
  void ClickExtraWord(const std::string& index);
  // The row whose meaning shows, -1 for none.
  int selectedWord() const { return selected_; }

  void Awake() override;

 private:
  void Handle(const ShowExtraWordMessage& m);
  void Refresh();
  void Select(int index);
  static GameObject* RowOf(Text* label);

  std::vector<std::string> words_;
  std::vector<Color> rowColors_;
  int selected_ = -1;
  std::optional<Vec2> wordAt_;  // where the word label sits above a meaning
};

}  // namespace Tavoro
