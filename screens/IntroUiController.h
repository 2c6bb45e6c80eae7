#pragma once

#include <string>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "popups/PopupBase.h"

namespace Tavoro {

class IntroScreen;
class Text;

// The intro's dialog box: types each line the cartoon hands it, then shows the continue button,
// whose tap plays the next part of the cartoon.
class IntroUiController : public PopupBase {
 public:
  GameObject* btnContinue = nullptr;
  GameObject* boxDialog = nullptr;
  Text* content = nullptr;
  Text* btnContinueTxt = nullptr;
  // Typing time of the current line, and how many times the typing runs.
  float duration = 1;
  int loop = 1;
  TweenPtr tweener;
  std::string _content = "duaiiafiafasf";
  Ease ease = Ease::Linear;
  // The intro has started; keeps the box shown through its start step.
  bool active = false;
  IntroScreen* introScreen = nullptr;
  // Shown while the intro runs: ends it at once.
  GameObject* btnSkip = nullptr;

  // Typing time of a line: 0.05 s a character, from 1 to 4 seconds.
  static float TypingDuration(const std::string& line);

  void ClickContinue();
  void ClickSkip();
  // A tap on the box while a line types shows the whole line at once.
  void ClickBox();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Type();
  void ShowWholeLine();
  IntroScreen* Intro() const;
  void Hide();
  // The intro the box drives, watched so the box goes when it ends or is gone.
  IntroScreen* watched_ = nullptr;
  Lifetime watchedLife_;
};

}  // namespace Tavoro
