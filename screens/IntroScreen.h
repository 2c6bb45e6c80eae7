#pragma once

#include <string>
#include <vector>

#include "story/AnimHandler.h"

namespace Tavoro {

class IntroUiController;

// The first-start cartoon: plays its states in order. Events in the clips hand lines to the intro
// box; a clip that showed a line waits for the player's continue, one without moves on by itself.
// After the last state the boot screen's callback runs and the intro counts as played.
class IntroScreen : public AnimHandler {
 public:
  std::vector<std::string> nameAnim;
  // Index of the state now playing (the first advance plays count + 1).
  int count = -1;
  bool intro = false;
  IntroUiController* introUiController = nullptr;
  // Seconds a clip may run past its end without reporting it before the intro moves on anyway.
  float missingEndGrace = 0.5f;

  void ClickToNext();
  // Ends the intro at once through the same end step as the last state (Skip button, Escape).
  void Skip();
  bool HasEnded() const { return ended_; }

  // Clip events.
  void HasDialogWithContent(const std::string& content);
  void ShowBoxDialog();
  void NameBtnContinue(const std::string& content);
  void complete_animation() override;
  // The characters' footfalls: the clips start their own footstep sounds.
  void walk_step() {}

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Begin(const std::function<void()>& cb);
  void End();
  bool hasContent = false;
  bool ended_ = false;
  // The state asked for, and whether its clip has reported its end.
  std::string playing_;
  bool reported_ = true;
  float overrun_ = 0;
};

}  // namespace Tavoro
