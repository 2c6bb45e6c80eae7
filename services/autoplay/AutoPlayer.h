#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "messages/BoardStateMessage.h"

namespace Tavoro {

class Button;
class GameObject;

// Plays levels as a player would, for long test runs and demos: taps the pool tiles of the key
// word in order (now and then an extra word or a wrong word first), waits for the win popup and
// taps Next. It knows the screens only by their nodes (names, active state, labels) and the board
// by what the gameplay screen answers on the bus; every tap goes through the UI's hit test, so
// every lock of the game applies.
class AutoPlayer : public Component {
 public:
  // Starts playing `levels` levels from the current screen on (the player survives scene changes).
  static AutoPlayer* Start(int levels);
  static AutoPlayer* Current() { return instance_; }
  // All the asked levels were won (the caller may end the run).
  static bool Finished() { return instance_ && instance_->levelsWon_ >= instance_->levels_; }

  int levelsWon() const { return levelsWon_; }
  // Seconds between two taps of the player.
  float tapInterval = 0.2f;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // A pool tile as the player sees it: its node and the letter on it, lower-case.
  struct Tile {
    GameObject* node;
    char letter;
  };
  // What the board shows now (none when no board is up).
  std::optional<BoardStateMessage> AskBoard();
  // The shown tiles of the pool, in the order the board laid them out.
  static std::vector<Tile> ShownTiles();
  void PlanWord(const BoardStateMessage& board);
  bool TapLetter(char letter);
  bool TapButton(Button* b);
  // Taps the button of an active node (a path below `root`, or root itself for an empty path).
  bool TapNode(GameObject* root, const char* path);

  static AutoPlayer* instance_;
  int levels_ = 0;
  int levelsWon_ = 0;
  float cooldown_ = 0;
  std::string word_;      // the word being entered
  int plannedFor_ = -1;
  bool keyWordDone_ = false;
  int wordsTried_ = 0;
  bool finishedLogged_ = false;
  // Where the tutorial hand points while a guided step waits for its tap.
  bool handShown_ = false;
  int stuckTaps_ = 0;
  float handX_ = 0, handY_ = 0;
  std::optional<BoardStateMessage> answer_;
};

}  // namespace Tavoro
