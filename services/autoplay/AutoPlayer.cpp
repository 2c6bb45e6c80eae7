#include "services/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <random>

#include <spdlog/spdlog.h>

#include "data/GameData.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiInput.h"
#include "messages/TutorialHandMessage.h"

namespace Tavoro {

namespace {
// The nodes the player looks for, as the screens' templates name them.
constexpr const char* kRewardPopup = "RecieveItemPopup";
constexpr const char* kIntroBox = "IntroUIBox";
constexpr const char* kLoadingPopup = "Loading";
constexpr const char* kWinPopup = "WinPopup";
constexpr const char* kPoolTile = "PickLetterBox";
}  // namespace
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
  AddTo(MessageBus::Default().Receive<BoardStateMessage>([this](const BoardStateMessage& m) { answer_ = m; }));
}

std::optional<BoardStateMessage> AutoPlayer::AskBoard() {
  answer_.reset();
  MessageBus::Default().Publish(AskBoardStateMessage{});
  return std::move(answer_);
}

std::vector<AutoPlayer::Tile> AutoPlayer::ShownTiles() {
  // The board names its pool tiles PickLetterBox<k> in the order it lays them out.
  std::vector<std::pair<int, Tile>> found;
  const std::string prefix = kPoolTile;
  for (Scene* scene : World::Current().LoadedScenes())
    for (GameObject* root : scene->GetRootGameObjects())
      root->ForEach([&](GameObject& node) {
        const std::string& name = node.name();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return;
        if (!node.activeInHierarchy()) return;
        GameObject* label = node.Find("Face/Letter");
        Text* text = label ? label->GetComponent<Text>() : nullptr;
        if (!text || text->text.size() != 1) return;
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text->text[0])));
        found.push_back({std::atoi(name.c_str() + prefix.size()), Tile{&node, letter}});
      });
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Tile> tiles;
  for (auto& [index, tile] : found) tiles.push_back(tile);
  return tiles;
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

bool AutoPlayer::TapNode(GameObject* root, const char* path) {
  GameObject* node = root && *path ? root->Find(path) : root;
  return node && node->activeInHierarchy() && TapButton(node->GetComponent<Button>());
}

bool AutoPlayer::TapLetter(char letter) {
  const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  for (const Tile& tile : ShownTiles()) {
    if (tile.letter != wanted) continue;
    UiInput::Tap(World::Current(), UiInput::CanvasCenterOf(tile.node));
    return true;
  }
  return false;
}

void AutoPlayer::PlanWord(const BoardStateMessage& board) {
  auto& rng = World::Current().random();
  std::map<char, int> pool;
  for (const Tile& tile : ShownTiles()) ++pool[tile.letter];
  auto fits = [&](const std::string& w) {
    std::map<char, int> need;
    for (char c : w) ++need[c];
    for (auto [c, n] : need)
      if (pool[c] < n) return false;
    return w.size() == board.keyWord.size();
  };
  std::uniform_int_distribution<int> roll(0, 9);
  const int r = roll(rng);
  word_ = board.keyWord;
  // A guided step walks the key word; a player following the hand tries nothing else.
  const bool guided = GameData::Instance().Tutorials().isPlayingTut();
  if (guided) {
    ++wordsTried_;
    return;
  }
  if (wordsTried_ < 2 && r < 3) {
    // An extra word of the level that the pool can still spell.
    std::vector<std::string> extras;
    for (const auto& w : board.words)
      if (w != board.keyWord && fits(w)) extras.push_back(w);
    if (!extras.empty()) word_ = extras[std::uniform_int_distribution<size_t>(0, extras.size() - 1)(rng)];
  } else if (wordsTried_ < 2 && r < 5) {
    // A jumble of the key word that the level does not accept.
    std::string w = board.keyWord;
    std::shuffle(w.begin(), w.end(), rng);
    if (std::find(board.words.begin(), board.words.end(), w) == board.words.end()) word_ = w;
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
  if (GameObject* reward = world.FindObject(kRewardPopup)) {
    if (TapNode(reward, "Panel/BtnCollect")) cooldown_ = tapInterval;
    return;
  }

  // The way in from the boot screen: the intro's lines read on, the loading screen's play button.
  if (GameObject* box = world.FindObject(kIntroBox))
    if (GameObject* next = box->Find("BtnContinue"); next && next->activeInHierarchy()) {
      if (cooldown_ < -0.6f && TapNode(next, "")) cooldown_ = tapInterval;
      return;
    }
  if (GameObject* loading = world.FindObject(kLoadingPopup))
    if (GameObject* play = loading->Find("BtnPlay"); play && play->activeInHierarchy()) {
      if (TapNode(play, "")) cooldown_ = 1.0f;
      return;
    }

  // The home screen, by its nodes as a player sees it: today's gift is claimed, then Play.
  if (world.GetSceneByName("Home")) {
    if (cooldown_ < -0.5f && (TapNode(world.FindByPath("CanvasPopup/DailyGift/Panel/BtnClaim"), "") ||
                              TapNode(world.FindByPath("Canvas/BtnPlay"), "")))
      cooldown_ = 1.0f;
    return;
  }

  if (GameObject* win = world.FindObject(kWinPopup)) {
    GameObject* next = win->Find("Panel/BtnNext");
    if (next && next->activeInHierarchy()) {
      // Let the bar finish before leaving, as a player watching it would.
      if (win->GetComponentsInChildren<Slider>().empty() || cooldown_ < -2.5f) {
        // A level counts once Next has really moved the profile on: a tap while the screen is
        // covered, or while the chest opens or still owes its reward, changes nothing, and the
        // player taps again a little later.
        auto& level = GameData::Instance().CurrentLevelPlay();
        const int before = level.Value();
        if (TapNode(next, "")) {
          if (level.Value() > before) {
            ++levelsWon_;
            spdlog::info("Autoplay: level won ({} of {})", levelsWon_, levels_);
            cooldown_ = 1.0f;
            keyWordDone_ = false;
            plannedFor_ = -1;
          } else {
            cooldown_ = -2.5f + 0.5f;
          }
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

  const auto board = AskBoard();
  // A player starts once the board has come in (and a guided step, if any, has begun).
  if (!board || board->keyWord.empty() || !board->ready || board->animating || keyWordDone_) return;
  if (plannedFor_ != board->board) {
    plannedFor_ = board->board;
    wordsTried_ = 0;
    word_.clear();
  }
  const int at = board->lettersInRow;
  if (at == 0 && (word_.empty() || static_cast<size_t>(wordsTried_) > 0)) {
    if (word_.empty() || cooldown_ < -0.8f) PlanWord(*board);
    else return;
  }
  if (at < 0 || static_cast<size_t>(at) >= word_.size()) return;
  if (TapLetter(word_[at])) {
    cooldown_ = tapInterval;
    // A guided step that wants another tap (the bomb, the hint) ignores the tiles.
    const auto after = AskBoard();
    stuckTaps_ = after && after->lettersInRow == at ? stuckTaps_ + 1 : 0;
    if (stuckTaps_ > 0) return;
    if (static_cast<size_t>(at) + 1 == word_.size() && word_ == board->keyWord) keyWordDone_ = true;
  }
}

TAVORO_COMPONENT(AutoPlayer, "") { t.Field("tapInterval", &AutoPlayer::tapInterval); }

}  // namespace Tavoro
