#include "popups/ExtraWordPopup.h"

#include <spdlog/spdlog.h>

#include "data/GameData.h"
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
  return node->parent() ? node->parent() : node;
}

void ExtraWordPopup::Awake() {
  PopupBase::Awake();
  for (Text* label : extraWords)
    if (GameObject* row = RowOf(label)) row->SetActive(false);
  AddTo(MessageBus::Default().Receive<ShowExtraWordMessage>([this](const ShowExtraWordMessage& m) { Handle(m); }));
}

void ExtraWordPopup::Handle(const ShowExtraWordMessage& m) {
  gameObject()->SetActive(true);
  Refresh();
  static const std::vector<std::string> kNone;
  const auto& words = m.listExtraWord ? *m.listExtraWord : kNone;
  // Rows past this level's words go away: a shorter list never shows the last level's words.
  for (size_t i = 0; i < extraWords.size(); ++i) {
    Text* label = extraWords[i];
    if (!label) continue;
    if (GameObject* row = RowOf(label)) row->SetActive(i < words.size());
    if (i < words.size()) label->text = words[i];
  }
  // A bare box would read as broken; it says why it is empty and how to fill it.
  if (emptyList) emptyList->gameObject()->SetActive(words.empty());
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
  const float fraction = m > 0 ? static_cast<float>(n) / static_cast<float>(m) : 0.0f;
  if (coin) coin->text = std::to_string(data->CurrentCoinToGet());
  if (countExtra) countExtra->text = std::to_string(n) + "/" + std::to_string(m);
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
  const int amount = data->CurrentCoinToGet();
  data->ClickClaim();
  RecievedItemMessage reward;
  reward.TypeReceiveItem = ItemType::COIN;
  reward.number = amount;
  reward.activeBtnAds = false;
  reward.AutoClose = true;
  MessageBus::Default().Publish(reward);
  Refresh();
}

TAVORO_COMPONENT(ExtraWordPopup, "PopupBase") {
  t.Field("ring", &ExtraWordPopup::ring);
  t.Field("btnClaim", &ExtraWordPopup::btnClaim);
  t.Field("countExtra", &ExtraWordPopup::countExtra);
  t.Field("extraWords", &ExtraWordPopup::extraWords);
  t.Field("coin", &ExtraWordPopup::coin);
  t.Field("emptyList", &ExtraWordPopup::emptyList);
  t.Method("ClickClaim", &ExtraWordPopup::ClickClaim);
}

}  // namespace Tavoro
