/*
 * Shows the extra words found in a level, the meaning of a tapped word and the progress towards a
 * coin reward. A ShowExtraWordMessage opens the popup: Handle refreshes the meter, copies the
 * words into words_, fills the rows and clears the selection. Taps go through ClickExtraWord to
 * Select, which owns the row highlight and the meaning card. ClickClaim takes the reward,
 * announces it on the message bus and refreshes the meter.
 */
#include "popups/ExtraWordPopup.h"

#include <spdlog/spdlog.h>

#include <cctype>

#include "data/GameData.h"
#include "data/WordMeanings.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"
#include "messages/RecievedItemMessage.h"
#include "messages/ShowExtraWordMessage.h"
#include "services/analytics/Analytics.h"

namespace Tavoro {

GameObject* ExtraWordPopup::RowOf(Text* label) {
  if (!label) return nullptr;
  GameObject* node = label->gameObject();
  // A label without a parent serves as its own row.
  return node->parent() ? node->parent() : node;
}

void ExtraWordPopup::Awake() {
  PopupBase::Awake();
  rowColors_.clear();
  for (Text* label : extraWords) {
    GameObject* row = RowOf(label);
    auto* picture = row ? row->GetComponent<Image>() : nullptr;
    // A colour is stored even for a missing label or picture, so that rowColors_ keeps the same
    // indexes as extraWords.
    rowColors_.push_back(picture ? picture->color : Color::White());
    if (row) row->SetActive(false);
  }
  if (meaningCard) meaningCard->SetActive(false);
  AddTo(MessageBus::Default().Receive<ShowExtraWordMessage>([this](const ShowExtraWordMessage& m) { Handle(m); }));
}

void ExtraWordPopup::Handle(const ShowExtraWordMessage& m) {
  gameObject()->SetActive(true);
  Refresh();
  static const std::vector<std::string> kNone;
  const auto& words = m.listExtraWord ? *m.listExtraWord : kNone;
  // The message only points at its list, so a copy is kept for taps that come later.
  words_ = words;
  // Rows past this level's words go away: a shorter list never shows the last level's words.
  for (size_t i = 0; i < extraWords.size(); ++i) {
    Text* label = extraWords[i];
    if (!label) continue;
    if (GameObject* row = RowOf(label)) row->SetActive(i < words.size());
    if (i < words.size()) label->text = words[i];
  }
  // A bare box would read as broken; it says why it is empty and how to fill it.
  if (emptyList) emptyList->gameObject()->SetActive(words.empty());
  if (meaningCard) meaningCard->SetActive(!words.empty());
  // Clears the highlight and meaning of the last showing, whose index may not fit the new list.
  Select(-1);
}

void ExtraWordPopup::ClickExtraWord(const std::string& index) {
  int i = -1;
  for (char c : index) {
    // The index arrives as text: "12" goes from -1 to 1 to 12. A character that isn't a digit ends
    // the call with the selection unchanged. The limit stops long input before the int can
    // overflow, as no value gets past 10009.
    if (!std::isdigit(static_cast<unsigned char>(c)) || i > 1000) return;
    i = (i < 0 ? 0 : i * 10) + (c - '0');
  }
  const bool shown = i >= 0 && i < static_cast<int>(extraWords.size()) && i < static_cast<int>(words_.size());
  // Tapping the selected row again clears the selection, and so does an empty or out-of-range
  // index.
  Select(shown && i != selected_ ? i : -1);
}

void ExtraWordPopup::Select(int index) {
  // The index must be -1 or lie within words_, which is read below without a check.
  selected_ = index;
  for (size_t i = 0; i < extraWords.size(); ++i) {
    GameObject* row = RowOf(extraWords[i]);
    auto* picture = row ? row->GetComponent<Image>() : nullptr;
    if (picture && i < rowColors_.size()) picture->color = static_cast<int>(i) == index ? selectedRowColor : rowColors_[i];
  }
  const bool chosen = index >= 0;
  if (meaningHint) meaningHint->gameObject()->SetActive(!chosen);
  if (meaningWord) meaningWord->gameObject()->SetActive(chosen);
  std::optional<WordMeaning> meaning;
  if (chosen) {
    const std::string& word = words_[static_cast<size_t>(index)];
    meaning = WordMeanings::Shared().Lookup(word);
    if (meaningWord) {
      std::string shown = word;
      for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      meaningWord->text = shown;
    }
  }
  if (meaningLabel) {
    meaningLabel->text = meaning ? WordMeanings::RichText(*meaning, meaningPosSize, meaningPosColor) : std::string();
    meaningLabel->gameObject()->SetActive(meaning.has_value());
  }
  // Without a meaning the word alone sits in the middle of the card rather than over a gap.
  if (meaningWord && meaningWord->gameObject()->parent()) {
    Transform& t = meaningWord->gameObject()->transform();
    // The label's place is remembered once, before it is ever moved, so every later call starts
    // from the original spot and not from a centred one.
    if (!wordAt_) wordAt_ = t.rect().anchoredPosition;
    Vec2 at = *wordAt_;
    // The label hangs from the card's top edge: half the free height down centres it.
    if (chosen && !meaning) at.y = -(meaningWord->gameObject()->parent()->transform().RectSize().y - t.RectSize().y) / 2;
    t.SetAnchoredPosition(at);
  }
}

void ExtraWordPopup::Refresh() {
  auto data = GameData::Instance().ExtraWordData();
  if (!data) {
    spdlog::warn("ExtraWordPopup: no extra-word reward table");
    if (btnClaim)
      if (auto* b = btnClaim->GetComponent<Button>()) b->interactable = false;
    return;
  }
  const int n = data->ListExtraWordIsFound().Value().currentNumberExtra();
  const int m = data->CurrentExtraWordToGetCoin();
  // A target of zero would divide by zero; it counts as no progress and keeps the button off.
  const float fraction = m > 0 ? static_cast<float>(n) / static_cast<float>(m) : 0.0f;
  if (coin) coin->text = std::to_string(data->CurrentCoinToGet());
  if (countExtra) countExtra->text = std::to_string(n) + "/" + std::to_string(m);
  // Finds beyond the target still show in the count but the ring stops at full: 7 of 5 reads
  // "7/5", gives 1.4 and fills the ring to 1, with the button enabled.
  if (ring) ring->fillAmount = fraction > 1 ? 1.0f : fraction;
  if (btnClaim)
    if (auto* b = btnClaim->GetComponent<Button>()) b->interactable = m > 0 && fraction >= 1;
}

void ExtraWordPopup::ClickClaim() {
  auto data = GameData::Instance().ExtraWordData();
  if (!data) return;
  const int n = data->ListExtraWordIsFound().Value().currentNumberExtra();
  const int m = data->CurrentExtraWordToGetCoin();
  if (m <= 0 || n < m) return;  // the button takes no press before the meter is full
  Analytics::LogEvent("extra_bttclaim_times_", GameData::Instance().CurrentLevelPlay().Value());
  // Read before the claim, so the message carries the amount on offer when the button was pressed,
  // whatever the claim changes in the table.
  const int amount = data->CurrentCoinToGet();
  data->ClickClaim();
  RecievedItemMessage reward;
  reward.TypeReceiveItem = ItemType::COIN;
  reward.number = amount;
  reward.activeBtnAds = false;
  reward.AutoClose = true;
  MessageBus::Default().Publish(reward);
  // Redraws the count, the next amount and the button from the table as the claim left it.
  Refresh();
}

TAVORO_COMPONENT(ExtraWordPopup, "PopupBase") {
  t.Field("ring", &ExtraWordPopup::ring);
  t.Field("btnClaim", &ExtraWordPopup::btnClaim);
  t.Field("countExtra", &ExtraWordPopup::countExtra);
  t.Field("extraWords", &ExtraWordPopup::extraWords);
  t.Field("coin", &ExtraWordPopup::coin);
  t.Field("emptyList", &ExtraWordPopup::emptyList);
  t.Field("meaningCard", &ExtraWordPopup::meaningCard);
  t.Field("meaningHint", &ExtraWordPopup::meaningHint);
  t.Field("meaningWord", &ExtraWordPopup::meaningWord);
  t.Field("meaningLabel", &ExtraWordPopup::meaningLabel);
  t.Field("meaningPosSize", &ExtraWordPopup::meaningPosSize);
  t.Field("meaningPosColor", &ExtraWordPopup::meaningPosColor);
  t.Field("selectedRowColor", &ExtraWordPopup::selectedRowColor);
  t.Method("ClickClaim", &ExtraWordPopup::ClickClaim);
  t.Method("ClickExtraWord", &ExtraWordPopup::ClickExtraWord);
}

}  // namespace Tavoro
