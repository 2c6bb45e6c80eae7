/*
 * Runs the gameplay screen's heads-up display: it mirrors saved player data into labels, turns
 * button presses into messages, popups or screen changes, and stages the entry and exit of the UI.
 * Subscriptions made at start push coin, level, bomb and extra-word values into the widgets. Most
 * presses pass one shared lock, raised by an effect message or a running tutorial, before they are
 * logged or announced. An animation message supplies a trigger and a callback; clip reports then
 * go back through that callback, and after an "In" they also release the second group of
 * animators. The table at the end exposes fields and handlers by name.
 */
#include "gameplay/GameplayUI.h"

#include <algorithm>
#include <string>

#include <spdlog/spdlog.h>

#include "audio/SoundManager.h"
#include "data/GameData.h"
#include "engine/anim/Animator.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/ResourceField.h"
#include "engine/scene/World.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiInput.h"
#include "messages/Messages.h"
#include "screens/ScreenTransition.h"
#include "screens/SwitchScene.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/Analytics.h"

#include "gameplay/GameplayManager.h"

namespace Tavoro {

namespace {
// Accepts a null component or one without a node, so widgets left unset in the scene are simply
// skipped.
void ShowNode(Component* c, bool on) {
  if (c && c->gameObject()) c->gameObject()->SetActive(on);
}
int LevelPlaying() { return GameData::Instance().CurrentLevelPlay().Value(); }
}  // namespace

// Returns a reference to a function-local static, so the hook exists from the first call on and a
// caller can assign to it.
GameplayUI::RewardedVideoFn& GameplayUI::RewardedVideo() {
  static RewardedVideoFn fn;
  return fn;
}

namespace {
// The installed hook first (tests), else the game's ads service.
bool ShowVideo(std::function<void(bool)> done) {
  // Exactly one branch takes the callback, since it is moved away. A true result means only that
  // the request was handed over; whether the video was watched arrives later through the callback,
  // which is not run at all when there is neither hook nor service.
  if (auto& hook = GameplayUI::RewardedVideo()) {
    hook(std::move(done));
    return true;
  }
  if (auto* ads = AdsManager::singleton()) {
    ads->ShowRewardedVideo(std::move(done));
    return true;
  }
  spdlog::warn("GameplayUI: no rewarded-video service");
  return false;
}
}  // namespace

void GameplayUI::Awake() {
  auto& bus = MessageBus::Default();
  AddTo(bus.Receive<AnimEffectMessage>([this](const AnimEffectMessage& m) { animEffect = m.animEffect; }));
  // Each message replaces the previous callback, so clip reports go to the sender of the latest
  // trigger.
  AddTo(bus.Receive<AnimUIMessage>([this](const AnimUIMessage& m) {
    SetAnim(m.trigger);
    cbAnim = m.action;
  }));
}

void GameplayUI::Start() {
  // Escape is the keyboard's way back: on the puzzle it pauses, through the pause button, so it
  // does nothing while a popup covers the button or the buttons are locked.
  AddTo(UiInput::OnKey([this](const std::string& key) {
    if (key != "Escape" || !isActiveAndEnabled()) return false;
    // Climbs to the topmost node so the button search starts from the whole tree rather than from
    // this component's own branch.
    GameObject* root = gameObject();
    while (root->parent()) root = root->parent();
    Button* pause = FocusNavigator::ReachableButtonBoundTo(World::Current(), root, "ClickPause");
    if (!pause) return false;
    pause->Click();
    return true;
  }));
  if (auto* sound = SoundManager::singleton()) sound->PlayMusic("ingame_music", true, 1);
  auto& data = GameData::Instance();
  disposable.push_back(data.Coin().Subscribe([this](const int& n) {
    if (coin) coin->SetText(std::to_string(n));
  }));
  disposable.push_back(data.CurrentLevelPlay().Subscribe([this](const int& n) {
    if (level) level->SetText("Lv: " + std::to_string(n));
  }));
  disposable.push_back(data.Bomb().Subscribe([this](const int& n) {
    if (n > 0) {
      if (bomb) bomb->SetText(std::to_string(n));
      ShowNode(bomb, true);
      ShowNode(bombCoin, false);
    } else {
      ShowNode(bomb, false);
      ShowNode(bombCoin, true);
    }
  }));
  if (auto extra = data.ExtraWordData()) {
    // The stored subscription holds the table weakly and so does not prolong its life. If the
    // table is gone, the target becomes 0 and the meter draws as empty.
    std::weak_ptr<ExtraWordRewardData> weak = extra;
    disposable.push_back(extra->ListExtraWordIsFound().Subscribe([this, weak](const ExtraWordConfig& cfg) {
      auto table = weak.lock();
      RedrawExtraWord(cfg.currentNumberExtra(), table ? table->CurrentExtraWordToGetCoin() : 0);
    }));
  } else {
    spdlog::warn("GameplayUI: no extra-word table, the meter stays empty");
  }
}

// Found 3 of 5 gives the label "3/5" and a ring at 0.6. Found 7 of 5 still reads "7/5", but the
// ring stops at 1 and the button shakes. A target of 0 or less counts as ratio 0, which avoids the
// division and never starts the shake.
void GameplayUI::RedrawExtraWord(int found, int needed) {
  if (extraWord) extraWord->SetText(std::to_string(found) + "/" + std::to_string(needed));
  const double ratio = needed > 0 ? static_cast<double>(found) / needed : 0.0;
  if (extraRing) extraRing->fillAmount = static_cast<float>(std::min(1.0, ratio));
  if (ratio >= 1) {
    activeAnimBtnExtra = true;
    // Redraws can arrive while the meter is already full, so the running shake is stopped and the
    // button set upright first. Otherwise shakes would pile up and each could start from a tilted
    // angle.
    if (tweenShake) tweenShake->Kill(false);
    tweenShake = nullptr;
    if (btnExtra) {
      btnExtra->transform().SetLocalEulerAngles({0, 0, 0});
      tweenShake = Tw::ShakeRotation(btnExtra, durationShake, strengthShake, vibratoShake, 90, true);
      if (tweenShake) tweenShake->SetLoops(loopShake);
    }
  } else {
    if (tweenShake) tweenShake->Kill(false);
    tweenShake = nullptr;
    if (btnExtra) btnExtra->transform().SetLocalEulerAngles({0, 0, 0});
    activeAnimBtnExtra = false;
  }
}

// The subscriptions kept in this list have callbacks that capture this object, so they are ended
// here before it goes away.
void GameplayUI::OnDestroy() {
  gameplayManager = nullptr;
  for (auto& s : disposable) s.Dispose();
  disposable.clear();
}

bool GameplayUI::ButtonsLocked() const { return animEffect || GameData::Instance().Tutorials().isPlayingTut(); }

void GameplayUI::ClickPause() {
  if (ButtonsLocked()) return;
  Analytics::LogEvent("gameplay_btt_pause_level_", LevelPlaying());
  if (pausePopup) pausePopup->SetActive(true);
  else spdlog::warn("GameplayUI: no pause popup on this screen");
}

void GameplayUI::ClickLevel() {
  if (ButtonsLocked()) return;
  // With a transition present, the level screen is loaded from the callback given to it; without
  // one it is loaded directly.
  if (auto* transition = ScreenTransition::Singleton()) transition->SwitchScreen([] { SwitchScene::LoadLevel(); });
  else SwitchScene::LoadLevel();
}

void GameplayUI::ClicKExtraWord() {
  if (ButtonsLocked()) return;
  Analytics::LogEvent("gameplay_btt_extra_level_", LevelPlaying());
  if (gameplayManager) {
    gameplayManager->ShowExtraWordPopup();
    return;
  }
  spdlog::warn("GameplayUI: no level controller to list the extra words");
}

void GameplayUI::ClickBomb() {
  if (animEffect) return;
  auto& tut = GameData::Instance().Tutorials();
  // The shared lock is not used here because the bomb and hint tutorials need this very press. Any
  // other running tutorial stops it before anything is logged or published.
  if (tut.isPlayingTut() && !tut.tutorialUseBomb.playingTut() && !tut.tutorialUseHint.playingTut()) return;
  spdlog::info("Click Bomb");
  Analytics::LogEvent("gameplay_btt_bomb_level_", LevelPlaying());
  // The press is only announced; this handler changes neither the bomb count nor the coins.
  MessageBus::Default().Publish(BombMessage{});
  MessageBus::Default().Publish(WrongManyTimesMessage{false});
}

void GameplayUI::ClickShop() {
  if (ButtonsLocked()) return;
  Analytics::LogEvent("gameplay_btt_coin_level_", LevelPlaying());
  MessageBus::Default().Publish(ShowShopMessage{});
}

void GameplayUI::ClickAds() {
  if (ButtonsLocked()) return;
  Analytics::LogEvent("gameplay_btt_video_level_", LevelPlaying());
  MessageBus::Default().Publish(WrongManyTimesMessage{false});
  std::weak_ptr<const void> alive = lifetime();
  // The reward is copied because the video may finish after this object is gone, when its fields
  // can no longer be read.
  const int reward = coinGetAds;
  ShowVideo([alive, reward](bool watched) {
    if (!watched) return;
    auto& c = GameData::Instance().Coin();
    // Coins are paid before the lifetime check, so leaving the screen does not lose them: 100
    // coins and a reward of 35 become 135. Only the effect message depends on the display still
    // existing.
    c.SetValue(c.Value() + reward);
    if (alive.expired()) return;
    EffectUIMessage fly;
    fly.isOff = false;
    MessageBus::Default().Publish(fly);
  });
}

void GameplayUI::ClickSpin() {
  if (ButtonsLocked()) return;
  MessageBus::Default().Publish(WrongManyTimesMessage{false});
  std::weak_ptr<const void> alive = lifetime();
  ShowVideo([alive](bool watched) {
    // Unlike the coin reward, a watched video leads to nothing here once the display is gone.
    if (!watched || alive.expired()) return;
    MessageBus::Default().Publish(SpinMessage{true});
  });
}

void GameplayUI::ShowWinPopup() {
  if (winPopup) winPopup->SetActive(true);
  else spdlog::warn("GameplayUI: no win popup on this screen");
}

// Both triggers are cleared first, so an earlier unused "In" or "Out" is not left pending beside
// the new one.
void GameplayUI::Fire(Animator* a, const std::string& trigger) {
  if (!a) return;
  a->ResetTrigger("In");
  a->ResetTrigger("Out");
  a->SetTrigger(trigger);
}

void GameplayUI::SetAnim(const std::string& trigger) {
  // Remembered because later clip reports check it. Values other than "In" and "Out" are stored
  // too, but start no animator.
  trigggerAnimUI = trigger;
  if (trigger == "In") {
    for (auto* a : animatorspriorityFirst) Fire(a, "In");
  } else if (trigger == "Out") {
    for (auto* a : animatorspriorityFirst) Fire(a, "Out");
    for (auto* a : animatorsprioritySecond) Fire(a, "Out");
  }
}

void GameplayUI::CompleteAnimPriorityFirstUI(int inOrOut, TypeCompleteGamplayUIAnim typeComplete) {
  // The controller's callback may publish the next trigger; keep our own copy while it runs.
  if (cbAnim) {
    // A new animation message assigns cbAnim, which would otherwise replace the function while it
    // is still executing.
    auto cb = cbAnim;
    cb(inOrOut, typeComplete);
  }
  // Read after the callback on purpose of order: if the callback has switched the trigger to
  // "Out", the second group is not sent in. While it stays "In", every report fires that group
  // again.
  if (trigggerAnimUI == "In")
    for (auto* a : animatorsprioritySecond) Fire(a, "In");
}

void GameplayUI::SetBgAAnim(bool hasAnim) {
  auto* image = bg ? bg->GetComponent<Image>() : nullptr;
  if (!image) {
    spdlog::warn("GameplayUI: no background image");
    return;
  }
  if (hasAnim) {
    image->SetSprite(square);
    image->color = Color{0, 0, 0, 0.4f};
  } else {
    image->SetSprite(bgSprite);
    image->color = Color::White();
  }
}

void GameplayUI::SetBgAAnim(bool hasAnim, bool enableBgAnim) {
  // Switching the image on or off is independent of the look chosen next, and a missing image is
  // reported once, by the call below.
  if (auto* image = bg ? bg->GetComponent<Image>() : nullptr) image->SetEnabled(enableBgAnim);
  SetBgAAnim(hasAnim);
}

}  // namespace Tavoro

using Tavoro::GameplayUI;
// Names are matched as text, so the odd spellings must stay in step with whatever refers to them.
// "ClickPause" is also the name the Escape handler searches for; renaming it in one place alone
// would stop the key from pausing.
TAVORO_COMPONENT(GameplayUI, "") {
  t.Field("winPopup", &GameplayUI::winPopup);
  t.Field("pausePopup", &GameplayUI::pausePopup);
  t.Field("coin", &GameplayUI::coin);
  t.Field("level", &GameplayUI::level);
  t.Field("bomb", &GameplayUI::bomb);
  t.Field("bombCoin", &GameplayUI::bombCoin);
  t.Field("extraWord", &GameplayUI::extraWord);
  t.Field("btnExtra", &GameplayUI::btnExtra);
  t.Field("coinGetAds", &GameplayUI::coinGetAds);
  t.Field("gameplayManager", &GameplayUI::gameplayManager);
  t.Field("btnBomb", &GameplayUI::btnBomb);
  t.Field("btnSpin", &GameplayUI::btnSpin);
  t.Field("btnAds", &GameplayUI::btnAds);
  t.Field("bg", &GameplayUI::bg);
  t.Field("square", &GameplayUI::square);
  t.Field("bgSprite", &GameplayUI::bgSprite);
  t.Field("durationShake", &GameplayUI::durationShake);
  t.Field("strengthShake", &GameplayUI::strengthShake);
  t.Field("vibratoShake", &GameplayUI::vibratoShake);
  t.Field("loopShake", &GameplayUI::loopShake);
  t.Field("extraRing", &GameplayUI::extraRing);
  t.Field("animatorspriorityFirst", &GameplayUI::animatorspriorityFirst);
  t.Field("animatorsprioritySecond", &GameplayUI::animatorsprioritySecond);
  t.Method("ClickPause", &GameplayUI::ClickPause);
  t.Method("ClickLevel", &GameplayUI::ClickLevel);
  t.Method("ClicKExtraWord", &GameplayUI::ClicKExtraWord);
  t.Method("ClickBomb", &GameplayUI::ClickBomb);
  t.Method("ClickShop", &GameplayUI::ClickShop);
  t.Method("ClickAds", &GameplayUI::ClickAds);
  t.Method("ClickSpin", &GameplayUI::ClickSpin);
  t.Method("ShowWinPopup", &GameplayUI::ShowWinPopup);
}
