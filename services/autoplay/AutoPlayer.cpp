#include "services/autoplay/AutoPlayer.h"

#include "data/GameData.h"

#include <algorithm>
#include <map>
#include <random>

#include <spdlog/spdlog.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiInput.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/SelectLetterBox.h"
#include "engine/reactive/MessageBus.h"
#include "messages/TutorialHandMessage.h"
#include "popups/ReceiveItemPopup.h"
#include "popups/WinPopup.h"
#include "screens/IntroUiController.h"
#include "screens/LoadingPopup.h"

namespace Tavoro {

AutoPlayer* AutoPlayer::instance_ = nullptr;

AutoPlayer* AutoPlayer::Start(int levels) {
  World& world = World::Current();
  if (!instance_) {
    auto node = GameObject::Create("AutoPlayer");
    node->AddComponent<AutoPlayer>();
    world.Attach(std::move(node), nullptr, &world.PersistentScene());
    instance_ = world.PersistentScene().GetRootGameObjects().back()->GetComponent<AutoPlayer>();
  }
  instance_->levels_ = levels < 0 ? 0 : levels;
  instance_->levelsWon_ = 0;
  spdlog::info("Autoplay: {} levels", instance_->levels_);
  return instance_;
}

void AutoPlayer::Awake() {
  // A guided step accepts only the tap it points at, so the player follows the hand.
  AddTo(MessageBus::Default().Receive<TutorialHandMessage>([this](const TutorialHandMessage& m) {
    handShown_ = !m.complete;
    handX_ = m.pos.x;
    handY_ = m.pos.y;
  }));
}

void AutoPlayer::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

bool AutoPlayer::TapButton(Button* b) {
  if (!b || !b->gameObject()->activeInHierarchy()) return false;
  World& world = World::Current();
  if (UiInput::Tap(world, UiInput::CanvasCenterOf(b->gameObject())) == b) return true;
  return false;
}

bool AutoPlayer::TapLetter(GameplayManager& board, char letter) {
  for (SelectLetterBox* tile : board.pickLetterBoxs) {
    if (!tile || !tile->CanClickObject()) continue;
    const std::string l = tile->Letter();
    if (l.size() != 1 || std::tolower(static_cast<unsigned char>(l[0])) != std::tolower(static_cast<unsigned char>(letter))) continue;
    UiInput::Tap(World::Current(), UiInput::CanvasCenterOf(tile->gameObject()));
    return true;
  }
  return false;
}

void AutoPlayer::PlanWord(GameplayManager& board) {
  auto& rng = World::Current().random();
  std::map<char, int> pool;
  for (SelectLetterBox* tile : board.pickLetterBoxs)
    if (tile && tile->CanClickObject() && tile->Letter().size() == 1) ++pool[static_cast<char>(std::tolower(static_cast<unsigned char>(tile->Letter()[0])))];
  auto fits = [&](const std::string& w) {
    std::map<char, int> need;
    for (char c : w) ++need[c];
    for (auto [c, n] : need)
      if (pool[c] < n) return false;
    return w.size() == board.mainWord.size();
  };
  std::uniform_int_distribution<int> roll(0, 9);
  const int r = roll(rng);
  word_ = board.mainWord;
  // A guided step walks the key word; a player following the hand tries nothing else.
  const bool guided = GameData::Instance().Tutorials().isPlayingTut();
  if (guided) {
    ++wordsTried_;
    return;
  }
  if (wordsTried_ < 2 && r < 3) {
    // An extra word of the level that the pool can still spell.
    std::vector<std::string> extras;
    for (const auto& w : board.dataWord.words)
      if (!w.MainKeyWord() && w.word != board.mainWord && fits(w.word)) extras.push_back(w.word);
    if (!extras.empty()) word_ = extras[std::uniform_int_distribution<size_t>(0, extras.size() - 1)(rng)];
  } else if (wordsTried_ < 2 && r < 5) {
    // A jumble of the key word that the level does not accept.
    std::string w = board.mainWord;
    std::shuffle(w.begin(), w.end(), rng);
    if (!board.dataWord.CheckWord(w)) word_ = w;
  }
  ++wordsTried_;
}

void AutoPlayer::Update() {
  if (levelsWon_ >= levels_) {
    if (!finishedLogged_ && levels_ > 0) spdlog::info("Autoplay finished: {} levels", levelsWon_);
    finishedLogged_ = true;
    return;
  }
  cooldown_ -= Time::deltaTime();
  if (cooldown_ > 0) return;
  World& world = World::Current();

  // A reward that waits for the player is collected.
  if (auto* reward = world.FindObjectOfType<ReceiveItemPopup>())
    if (reward->gameObject()->activeInHierarchy()) {
      if (auto* collect = reward->gameObject()->Find("Panel/BtnCollect"))
        if (TapButton(collect->GetComponent<Button>())) cooldown_ = tapInterval;
      return;
    }

  // The way in from the boot screen: the intro's lines read on, the loading screen's play button.
  if (auto* box = world.FindObjectOfType<IntroUiController>())
    if (box->btnContinue && box->btnContinue->activeInHierarchy()) {
      if (cooldown_ < -0.6f && TapButton(box->btnContinue->GetComponent<Button>())) cooldown_ = tapInterval;
      return;
    }
  if (auto* loading = world.FindObjectOfType<LoadingPopup>())
    if (loading->btnPlay && loading->btnPlay->gameObject()->activeInHierarchy()) {
      if (TapButton(loading->btnPlay)) cooldown_ = 1.0f;
      return;
    }

  // The home screen, by its nodes as a player sees it: today's gift is claimed, then Play.
  if (world.GetSceneByName("Home")) {
    auto tapNode = [&](const char* path) {
      GameObject* node = world.FindByPath(path);
      return node && node->activeInHierarchy() && TapButton(node->GetComponent<Button>());
    };
    if (cooldown_ < -0.5f && (tapNode("CanvasPopup/DailyGift/Panel/BtnClaim") || tapNode("Canvas/BtnPlay"))) cooldown_ = 1.0f;
    return;
  }

  if (auto* win = world.FindObjectOfType<WinPopup>()) {
    if (win->hasAnimOpenChest) return;
    GameObject* next = win->gameObject()->Find("Panel/BtnNext");
    Button* b = next ? next->GetComponent<Button>() : nullptr;
    if (b && b->gameObject()->activeInHierarchy()) {
      // Let the bar finish before leaving, as a player watching it would.
      if (win->gameObject()->GetComponentsInChildren<Slider>().empty() || cooldown_ < -2.5f) {
        // A level counts once Next has really moved the profile on: a tap while the screen is
        // covered, or while the chest still owes its reward, changes nothing.
        auto& level = GameData::Instance().CurrentLevelPlay();
        const int before = level.Value();
        if (TapButton(b) && level.Value() > before) {
          ++levelsWon_;
          spdlog::info("Autoplay: level won ({} of {})", levelsWon_, levels_);
          cooldown_ = 1.0f;
          keyWordDone_ = false;
          plannedFor_ = -1;
        }
      }
      return;
    }
  }

  if (handShown_ && stuckTaps_ >= 2) {
    stuckTaps_ = 0;
    // The hand itself lies over its target and would catch a tap, so the button it points at is pressed.
    Button* nearest = nullptr;
    float best = 160.0f * 160.0f;
    for (Button* b : world.FindObjectsOfType<Button>()) {
      if (!b->interactable) continue;
      const Vec2 c = UiInput::CanvasCenterOf(b->gameObject());
      const float d = (c.x - handX_) * (c.x - handX_) + (c.y - handY_) * (c.y - handY_);
      if (d < best) best = d, nearest = b;
    }
    if (nearest && TapButton(nearest)) {
      cooldown_ = tapInterval * 2;
      return;
    }
  }

  auto* board = world.FindObjectOfType<GameplayManager>();
  // A player starts once the board has come in (and a guided step, if any, has begun).
  if (!board || board->mainWord.empty() || !board->BoardReady() || board->isAnimating || keyWordDone_) return;
  const int id = static_cast<int>(reinterpret_cast<uintptr_t>(board) & 0x7fffffff);
  if (plannedFor_ != id) {
    plannedFor_ = id;
    wordsTried_ = 0;
    word_.clear();
  }
  const int at = board->currentLetterAnswer;
  if (at == 0 && (word_.empty() || static_cast<size_t>(wordsTried_) > 0)) {
    if (word_.empty() || cooldown_ < -0.8f) PlanWord(*board);
    else return;
  }
  if (at < 0 || static_cast<size_t>(at) >= word_.size()) return;
  if (TapLetter(*board, word_[at])) {
    cooldown_ = tapInterval;
    // A guided step that wants another tap (the bomb, the hint) ignores the tiles.
    stuckTaps_ = board->currentLetterAnswer == at ? stuckTaps_ + 1 : 0;
    if (stuckTaps_ > 0) return;
    if (static_cast<size_t>(at) + 1 == word_.size() && word_ == board->mainWord) keyWordDone_ = true;
  }
}

TAVORO_COMPONENT(AutoPlayer, "") { t.Field("tapInterval", &AutoPlayer::tapInterval); }

}  // namespace Tavoro
