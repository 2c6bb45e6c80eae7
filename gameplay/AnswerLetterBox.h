#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "gameplay/BaseLetterBox.h"

namespace Tavoro {

class Image;
class Text;

// One slot of the answer row. Five looks (empty, filled, correct, extra, wrong), a hint letter
// that can be revealed, a blinking caret and a light that sweeps over a solved word. Its taps go
// out on its stream as LetterBoxMessage(IdBox, letter); it publishes AnimEffectMessage around
// each outcome effect.
class AnswerLetterBox : public BaseLetterBox<AnswerLetterBox>, public INumberIdOfBox {
 public:
  // The slot's own letter, shown when revealed as a hint.
  Text* hint = nullptr;
  bool showHint = false;
  // The slot's background picture and its looks.
  Image* sprite = nullptr;
  std::shared_ptr<Sprite> emptyText, hasText, hasTxtCorrect, hasTxtWrong, hasTxtExtra;
  // The caret line.
  Image* line = nullptr;
  // Sweeps across on a correct word.
  GameObject* light = nullptr;
  // The caret's 700 ms and 1000 ms timers.
  TimerHandle disposableLine, disposableRepeat;
  // Light-sweep seconds; half of it is one pulse.
  float duraionAnimWin = 2;
  // Set for good by the correct effect; the slot then refuses taps.
  bool anim = false;
  // Milliseconds before an outcome look returns to empty.
  float delayEffectNomarl = 1000;
  // A tutorial holds the slot.
  bool tutorial = false;

  // Look settings (not behaviour): letter colours on the plain looks and on the outcome looks.
  Color letterColor{0.353f, 0.227f, 0.102f, 1};
  Color effectLetterColor = Color::White();
  Color hintColor{0.69f, 0.478f, 0.0f, 0.85f};
  // Look: scale the light's parent so its -300..300 sweep spans this slot, whatever its size.
  bool fitLightToSlot = false;

  // Hint label = a (hidden), letter emptied, empty look; hint: ShowHint.
  void SetLetter(const std::string& a, std::shared_ptr<Subject<CallbackObserverable>> observable, bool hintOn) override;
  // Shows a placed letter (hides the hint label, filled look, caret off).
  void ShowLetter(const std::string& a);
  // Reveals the slot's letter as a hint, for good.
  void ShowHint();
  // Empties the slot (hint shown again when revealed); caret on slot 0 only.
  void HideLetter();
  // Caret on: visible 700 ms of every 1000 ms; off: stopped and hidden.
  void SetInsertBtn(bool active);
  // Correct look, lock on, pulse, light sweep, then cb and lock off (3.5 s with the defaults).
  void EffectCorrect(std::function<void()> cb = nullptr);
  // Extra-word look, lock on, pulse, then EffectNormal.
  void EffectExtra();
  // Wrong look, lock on; the pulse starts after max(0, delayTimeWrong - delayEffectNomarl - half the sweep) ms, then EffectNormal.
  void EffectWrong(float delayTimeWrong);
  // After delayEffectNomarl ms: lock off and the empty look (the letter is left alone).
  void EffectNormal();
  // A tap on a filled, unlocked slot: publishes (IdBox, letter) on the stream and empties the slot.
  void OnClick() override;
  void SetTutorial(bool value) { tutorial = value; }

  int IdBox() const override { return idBox; }
  void IdBox(int value) override { idBox = value; }
  AnswerLetterBox* GetT() override { return this; }

  // The letter placed in the slot ("" when empty).
  std::string Letter() const;
  // The picture the slot shows now.
  std::shared_ptr<Sprite> CurrentLook() const;
  // The colour-vision twin of an outcome look: the picture at the look's path + this suffix.
  static constexpr const char* kColorVisionSuffix = "_cv";
  static std::shared_ptr<Sprite> ColorVisionLook(const std::shared_ptr<Sprite>& look);
  bool CaretRunning() const { return disposableRepeat.Active(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  void SetLook(const std::shared_ptr<Sprite>& look, bool effectLook);
  void PlaceCaret();
  void Pulse(float seconds, std::function<void()> done);
  int idBox = 0;
  std::string letter_;
  TweenPtr pulse_;
  TweenPtr pop_;
};

}  // namespace Tavoro
