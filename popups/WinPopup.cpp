/*
 * Drives the popup shown after a won level. A WinMessage runs ShowStep, which fills the word card,
 * plays the character's entrance and picks one of two offers. A gain in rage points waits on
 * doneAds for that step, then fills the bar and, when it is full, opens the chest, whose end
 * publishes a reward. The handlers that leave the popup or play a video ask Blocked first.
 */
#include "popups/WinPopup.h"

#include <algorithm>
#include <cctype>
#include <random>

#include <spdlog/spdlog.h>

#include "audio/SoundManager.h"
#include "data/GameData.h"
#include "data/WordMeanings.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/ResourceField.h"
#include "engine/tween/EaseNames.h"
#include "engine/ui/UiTweens.h"
#include "engine/scene/World.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/UiComponents.h"
#include "gameplay/GameplayManager.h"
#include "messages/RecievedItemMessage.h"
#include "messages/SpinMessage.h"
#include "messages/SwitchToNextLevelMessage.h"
#include "messages/WinMessage.h"
#include "popups/EffectAnimButtons.h"
#include "screens/ScreenTransition.h"
#include "screens/SwitchScene.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/Analytics.h"

namespace Tavoro {

namespace {
// A component whose skeleton is absent counts as missing, which sends callers to their picture or
// timer fallback.
bool Plays(SkeletonAnimation* s) { return s && s->skeleton() != nullptr; }

int RandomBelow(int n) {
  // Also covers an empty range, for which the distribution's upper bound would fall below its
  // lower one.
  if (n <= 1) return 0;
  std::uniform_int_distribution<int> d(0, n - 1);
  return d(World::Current().random());
}
}  // namespace

void WinPopup::Awake() {
  PopupBase::Awake();
  animSomeObjectEffects.clear();
  // Gathered once: an effect added under the popup later is not opened by ShowStep.
  for (auto* e : gameObject()->GetComponentsInChildren<AnimSomeObjectEffect>(true)) animSomeObjectEffects.push_back(e);
}

void WinPopup::Start() {
  auto rage = GameData::Instance().RagePoint();
  if (rage) {
    // Taken before OnRagePoint is subscribed, so points already held form the baseline and only
    // later gains fill the bar with a motion.
    previousRagePoint = rage->CurrentRagePointConfig().Value().currentRagePoint;
    if (rangeSlider) rangeSlider->SetValue(rage->PercentRage());
  } else {
    spdlog::warn("WinPopup: no rage-point table, the bar stays empty");
  }
  PopupBase::Start();
  show_ = [this] { ShowStep(); };
  disposable = MessageBus::Default().Receive<WinMessage>([this](const WinMessage&) {
    // Lowered until ShowStep raises it again, which holds back a waiting bar animation while the
    // popup is being set up.
    doneAds = false;
    if (show_) show_();
  });
  if (rage) disposable2 = rage->CurrentRagePointConfig().Subscribe([this](const RagePointConfig& v) { OnRagePoint(v); });
  // Without medal data a default MedalJson is passed once, so the picture is still chosen from the
  // list.
  if (auto medals = GameData::Instance().MedalData())
    medalSubscription_ = medals->CurrentMedal().Subscribe([this](const MedalJson& m) { OnMedal(m); });
  else if (medal && !pathMedalSprites.empty())
    OnMedal(MedalJson{});
}

void WinPopup::OnDestroy() {
  PopupBase::OnDestroy();
  // The callbacks behind these three capture this and must not outlive the popup.
  disposable2.Dispose();
  medalSubscription_.Dispose();
  chestListener_.Dispose();
}

void WinPopup::ShowStep() {
  if (auto* sound = SoundManager::singleton()) sound->PlaySound("win_popup");
  // The card is filled before the popup is switched on, so the previous word is not seen on it.
  ShowMeaning();
  gameObject()->SetActive(true);

  if (!nameStart.empty()) {
    // nameStart and nameIdle are paired by index: entrance i plays once and idle i is queued
    // behind it as a loop. An entrance without a partner plays alone and is logged.
    const int i = RandomBelow(static_cast<int>(nameStart.size()));
    lastEntrance_ = i;
    if (Plays(skeletonView)) {
      skeletonView->SetAnimation(0, nameStart[i], false);
      if (i < static_cast<int>(nameIdle.size()))
        skeletonView->AddAnimation(0, nameIdle[i], true, 0);
      else
        spdlog::error("WinPopup: no idle animation for entrance {} ({})", i, nameStart[i]);
    }
  }
  // The character's picture stands in when its skeleton is missing.
  const bool pictureCharacter = !Plays(skeletonView);
  if (skeletonView) skeletonView->gameObject()->SetActive(!pictureCharacter);
  if (characterPicture) {
    characterPicture->SetActive(pictureCharacter);
    if (pictureCharacter) {
      characterPicture->transform().SetLocalScale(Vec3::One());
      Tw::PunchScale(characterPicture, {0.12f, 0.12f, 0}, 0.8f, 3, 1);
    }
  }

  // One draw decides both buttons, so exactly one offer is active: 0 to 6 shows the video button,
  // 7 to 9 the spin button, a split of 70 to 30.
  const int r = RandomBelow(10);
  if (btnSpin) btnSpin->SetActive(r > 6);
  if (btnAds) btnAds->SetActive(r < 7);
  // Lets the bar animation scheduled by OnRagePoint begin.
  doneAds = true;
  for (auto* e : animSomeObjectEffects) e->Open();
  // The decorations' attention effects (turning rays, pulsing offers) run while the popup shows.
  for (auto* effect : gameObject()->GetComponentsInChildren<BaseEffectAnimButton>()) effect->HandleAnim(true);
}

void WinPopup::ShowMeaning() {
  // The popup belongs to the gameplay screen, whose controller holds the word just solved.
  auto* level = World::Current().FindObjectOfType<GameplayManager>();
  // With no controller the word is empty, and both labels are then hidden.
  const std::string word = level ? level->mainWord : std::string();
  if (keyWordLabel) {
    std::string shown = word;
    // The cast matters because toupper is undefined for a negative char. Bytes are raised one by
    // one, so multi-byte letters are not handled as units.
    for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    keyWordLabel->text = shown;
    keyWordLabel->gameObject()->SetActive(!word.empty());
  }
  if (!meaningLabel) return;
  auto meaning = word.empty() ? std::nullopt : WordMeanings::Shared().Lookup(word);
  meaningLabel->text = meaning ? WordMeanings::RichText(*meaning, meaningPosSize, meaningPosColor) : std::string();
  meaningLabel->gameObject()->SetActive(meaning.has_value());
  // Without a meaning the word alone sits in the middle of its card rather than over a gap.
  if (keyWordLabel && keyWordLabel->gameObject()->parent()) {
    Transform& t = keyWordLabel->gameObject()->transform();
    // Stored once, on the first call. Later calls may find the label already moved to the middle,
    // so they start from this position instead of the current one.
    if (!wordAt_) wordAt_ = t.rect().anchoredPosition;
    Vec2 at = *wordAt_;
    if (!meaning) {
      // The label hangs from the card's top edge: half the free height down centres it.
      const float free = keyWordLabel->gameObject()->parent()->transform().RectSize().y - t.RectSize().y;
      // A card 300 high with a label 60 high leaves 240 free, so y becomes -120.
      at.y = -free / 2;
    }
    t.SetAnchoredPosition(at);
  }
}

void WinPopup::OnRagePoint(RagePointConfig v) {
  auto rage = GameData::Instance().RagePoint();
  if (!rage) return;
  // A full bar rolls the configuration over inside this call, which re-enters this handler with
  // the remainder before the outer pass goes on.
  const float percent = rage->PercentRage();
  // Only a gain is animated. An equal or lower value, such as the remainder after a rollover, sets
  // the bar directly at the end of this method.
  if (previousRagePoint < v.currentRagePoint) {
    if (percent >= 1) chestDue_ = true;
    const int reached = v.currentRagePoint;
    // percent and reached are captured by value because the wait can outlast a rollover, after
    // which PercentRage would describe the next step.
    World::Current().scheduler().When([this] { return doneAds; }, lifetime(), [this, percent, reached] {
      doneAds = false;
      if (!rangeSlider) {
        previousRagePoint = reached;
        if (percent >= 1) OpenChest();
        return;
      }
      if (rageTween_) rageTween_->Kill(false);
      // The bar stops at 1 even if percent is 1.2, while the unclamped value still decides whether
      // the chest opens. The baseline moves up only once the bar has arrived.
      rageTween_ = Tw::Value(rangeSlider, std::min(percent, 1.0f), durationRage)->SetEase(easyType)->OnComplete([this, percent, reached] {
        previousRagePoint = reached;
        if (percent >= 1) OpenChest();
      });
    });
    return;
  }
  if (rangeSlider) rangeSlider->SetValue(rage->PercentRage());
}

void WinPopup::OnMedal(const MedalJson& m) {
  if (!medal || pathMedalSprites.empty()) return;
  // Medal levels count from 1 and the list from 0: level 3 takes index 2, and level 0 or less
  // takes the first picture.
  int index = std::max(m.level - 1, 0);
  if (index >= static_cast<int>(pathMedalSprites.size())) {
    spdlog::warn("WinPopup: no medal picture for medal level {}, showing the last one", m.level);
    index = static_cast<int>(pathMedalSprites.size()) - 1;
  }
  auto picture = World::Current().resources().Load<Sprite>(pathMedalSprites[index]);
  // A picture that fails to load leaves the present one in place.
  if (picture) medal->sprite = picture;
}

void WinPopup::OpenChest() {
  // This flag allows a single payout. ChestOpened lowers it, so the Complete and End notices of
  // one animation do not pay twice.
  hasAnimOpenChest = true;
  chestDue_ = false;
  if (Plays(skeletonViewChest)) {
    if (chestPicture) chestPicture->gameObject()->SetActive(false);
    // The listener of an earlier opening is dropped first, so that only one reacts to the notices.
    chestListener_.Dispose();
    chestListener_ = skeletonViewChest->AddListener([this](const SkeletonNotice& n) {
      if ((n.kind == SkeletonNotice::Kind::Complete || n.kind == SkeletonNotice::Kind::End) && n.animation == openChest) ChestOpened();
    });
    skeletonViewChest->SetAnimation(0, lockChest, false);
    // If the opening animation cannot be queued, its notice would not come, so the reward is paid
    // at once.
    if (!skeletonViewChest->AddAnimation(0, openChest, false, 0)) ChestOpened();
    return;
  }
  // Without the chest skeleton: the closed chest shakes, bursts open, then pays.
  GameObject* chest = chestPicture ? chestPicture->gameObject() : nullptr;
  if (!chest) {
    // The wait equals the picture version's 0.6 second shake plus 0.6 second punch, so the reward
    // comes after the same time.
    World::Current().scheduler().After(1.2, lifetime(), [this] { ChestOpened(); });
    return;
  }
  chest->SetActive(true);
  if (chestClosedSprite) chestPicture->sprite = chestClosedSprite;
  Tw::ShakeRotation(chest, 0.6f, 14, 12, 90, true)->OnComplete([this, chest] {
    if (chestOpenSprite) chestPicture->sprite = chestOpenSprite;
    chest->transform().SetLocalScale(Vec3::One());
    Tw::PunchScale(chest, {0.25f, 0.25f, 0}, 0.6f, 4, 1)->OnComplete([this] { ChestOpened(); });
  });
}

void WinPopup::ChestOpened() {
  if (!hasAnimOpenChest) return;
  hasAnimOpenChest = false;
  auto rage = GameData::Instance().RagePoint();
  // Without a rage-point table the flag is already lowered and nothing is paid.
  if (!rage) return;
  const RagePoint& step = rage->currentRagePoint();
  RecievedItemMessage reward;
  reward.TypeReceiveItem = step.itemType;
  reward.number = step.reward;
  reward.activeBtnAds = false;
  reward.AutoClose = true;
  MessageBus::Default().Publish(reward);
}

void WinPopup::ClickNext() {
  if (Blocked()) return;
  leaving_ = true;  // a second tap during the transition must not skip a level
  auto& level = GameData::Instance().CurrentLevelPlay();
  // Logged before the increment, so the event carries the level just won. The new level is stored
  // before the message goes out, so its receivers read the new number.
  Analytics::LogEvent("p_win_btt_next_level_", level.Value());
  level.SetValue(level.Value() + 1);
  MessageBus::Default().Publish(SwitchToNextLevelMessage{});
}

void WinPopup::LeaveTo(void (*load)()) {
  if (Blocked()) return;
  auto* t = ScreenTransition::Singleton();
  // With no transition object the tap does nothing, and leaving_ is still unset, so the popup
  // stays usable.
  if (!t) return;
  leaving_ = true;
  // Registered before the switch starts, so that its end cannot be missed.
  ScreenTransition::WhenSwitchEnds(lifetime(), [this] { leaving_ = false; });
  t->SwitchScreen([load] { load(); });
}

void WinPopup::ClickHome() { LeaveTo(&SwitchScene::LoadHome); }

void WinPopup::ClickMenu() { LeaveTo(&SwitchScene::LoadLevel); }

void WinPopup::ClickWatchAds() {
  if (Blocked()) return;
  Analytics::LogEvent("p_win_btt_video_coin");
  if (auto* ads = AdsManager::singleton())
    ads->ShowRewardedVideo([](bool watched) {
      // The callback captures nothing of the popup, so the reward is published even if the popup
      // is gone when the video ends.
      if (!watched) return;
      RecievedItemMessage reward;
      reward.TypeReceiveItem = ItemType::COIN;
      reward.number = 35;
      reward.activeBtnAds = false;
      reward.AutoClose = true;
      MessageBus::Default().Publish(reward);
    });
}

void WinPopup::ClickSpin() {
  if (Blocked()) return;
  Analytics::LogEvent("p_win_btt_video_spin");
  if (auto* ads = AdsManager::singleton())
    ads->ShowRewardedVideo([](bool watched) {
      // SpinPopup receives this message and takes no coins for the turn.
      if (watched) MessageBus::Default().Publish(SpinMessage{true});
    });
}

void WinPopup::ClickPlusExpMedal() {
  // The picture is not changed here; it follows through the OnMedal subscription when the current
  // medal changes.
  if (auto medals = GameData::Instance().MedalData()) medals->PlusExpMedal(10);
}

TAVORO_COMPONENT(WinPopup, "PopupBase") {
  t.Field("skeletonView", &WinPopup::skeletonView);
  t.Field("skeletonViewChest", &WinPopup::skeletonViewChest);
  t.Field("nameStart", &WinPopup::nameStart);
  t.Field("nameIdle", &WinPopup::nameIdle);
  t.Field("lockChest", &WinPopup::lockChest);
  t.Field("openChest", &WinPopup::openChest);
  t.Field("rangeSlider", &WinPopup::rangeSlider);
  // Start overwrites this value whenever a rage-point table exists.
  t.Field("previousRagePoint", &WinPopup::previousRagePoint);
  t.Field("durationRage", &WinPopup::durationRage);
  t.Field("easyType", &WinPopup::easyType);
  t.Field("btnSpin", &WinPopup::btnSpin);
  t.Field("btnAds", &WinPopup::btnAds);
  t.Field("medal", &WinPopup::medal);
  t.Field("pathMedalSprites", &WinPopup::pathMedalSprites);
  t.Field("characterPicture", &WinPopup::characterPicture);
  t.Field("chestPicture", &WinPopup::chestPicture);
  t.Field("chestClosedSprite", &WinPopup::chestClosedSprite);
  t.Field("chestOpenSprite", &WinPopup::chestOpenSprite);
  t.Field("keyWordLabel", &WinPopup::keyWordLabel);
  t.Field("meaningLabel", &WinPopup::meaningLabel);
  t.Field("meaningPosSize", &WinPopup::meaningPosSize);
  t.Field("meaningPosColor", &WinPopup::meaningPosColor);
  t.Method("ClickNext", &WinPopup::ClickNext);
  t.Method("ClickHome", &WinPopup::ClickHome);
  t.Method("ClickMenu", &WinPopup::ClickMenu);
  t.Method("ClickWatchAds", &WinPopup::ClickWatchAds);
  t.Method("ClickSpin", &WinPopup::ClickSpin);
  t.Method("ClickPlusExpMedal", &WinPopup::ClickPlusExpMedal);
}

}  // namespace Tavoro
