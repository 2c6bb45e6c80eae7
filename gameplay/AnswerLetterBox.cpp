/*
 * Runs one answer slot: placing, clearing and hinting its letter, blinking its caret and playing
 * the outcome effects. letter_ holds the placed letter, while SetLook picks the picture and the
 * letter colour that go with it. Each outcome effect publishes AnimEffectMessage true when it
 * starts and false when it ends; the base class subscription made in Awake copies that into
 * animEffect, and OnClick refuses taps while it is set.
 */
#include "gameplay/AnswerLetterBox.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/Accessibility.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/ResourceField.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"
#include "gameplay/LetterCase.h"
#include "messages/AnimEffectMessage.h"

namespace Tavoro {

namespace {
void ShowNode(Component* c, bool on) {
  if (c && c->gameObject()) c->gameObject()->SetActive(on);
}
}  // namespace

// The base call comes first because it subscribes to the effect lock. Caret and light then start
// hidden, whatever state the scene gave them.
void AnswerLetterBox::Awake() {
  BaseLetterBox<AnswerLetterBox>::Awake();
  if (line) ShowNode(line, false);
  if (light) light->SetActive(false);
}

void AnswerLetterBox::OnDestroy() {
  disposableLine.Cancel();
  disposableRepeat.Cancel();
}

std::string AnswerLetterBox::Letter() const {
  // The label shows the letter upper-case; the row is judged on the letter as placed.
  return letter_;
}

std::shared_ptr<Sprite> AnswerLetterBox::CurrentLook() const { return sprite ? sprite->sprite : nullptr; }

// A look at path "slots/right" asks for "slots/right_cv". A look without a path is returned as it
// is, since no twin name can be built from it.
std::shared_ptr<Sprite> AnswerLetterBox::ColorVisionLook(const std::shared_ptr<Sprite>& look) {
  if (!look || look->path.empty()) return look;
  // Each outcome look has a twin that tells itself apart by brightness and a mark as well as by
  // hue; a look without one keeps its own picture.
  auto twin = World::Current().resources().Load<Sprite>(look->path + kColorVisionSuffix);
  return twin ? twin : look;
}

// effectLook marks the outcome looks; the colour-vision twin and effectLetterColor apply to those
// alone. A missing look leaves the former picture in place, but the letter colour is still set.
void AnswerLetterBox::SetLook(const std::shared_ptr<Sprite>& look, bool effectLook) {
  const bool colorVision = effectLook && Accessibility::ColorVision();
  if (sprite) {
    if (look) sprite->SetSprite(colorVision ? ColorVisionLook(look) : look);
    else spdlog::warn("AnswerLetterBox {}: a slot look is missing", gameObject()->Path());
  }
  // The bright correct twin carries a dark letter; the darker twins keep the white one.
  const bool darkLetter = colorVision && look && look == hasTxtCorrect;
  if (current) current->color = effectLook && !darkLetter ? effectLetterColor : letterColor;
}

// The letter goes to the hint label and not to letter_, so the slot counts as empty until
// ShowLetter.
void AnswerLetterBox::SetLetter(const std::string& a, std::shared_ptr<Subject<CallbackObserverable>>, bool hintOn) {
  if (hint) {
    hint->SetText(DisplayLetter(a));
    hint->color = hintColor;
    ShowNode(hint, false);
  }
  letter_.clear();
  if (current) {
    current->SetText("");
    ShowNode(current, false);
  }
  SetLook(emptyText, false);
  if (hintOn) ShowHint();
}

// showHint stays set, which lets HideLetter bring the hint back after a placed letter is removed,
// and makes PlaceCaret move the caret aside.
void AnswerLetterBox::ShowHint() {
  showHint = true;
  ShowNode(hint, true);
  SetLook(emptyText, false);
  PlaceCaret();
  // A revealed letter deserves a moment of attention.
  if (hint && gameObject()->activeInHierarchy()) {
    hint->gameObject()->transform().SetLocalScale({1, 1, 1});
    Tw::PunchScale(hint->gameObject(), {0.35f, 0.35f, 0}, 0.4f, 6, 0.6f);
  }
}

void AnswerLetterBox::ShowLetter(const std::string& a) {
  letter_ = a;
  if (current) {
    current->SetText(DisplayLetter(a));
    ShowNode(current, true);
  }
  ShowNode(hint, false);
  SetLook(hasText, false);
  SetInsertBtn(false);
  // The placed letter pops in.
  if (current && gameObject()->activeInHierarchy()) {
    // Ends the former pop before the scale is reset, so two tweens do not write the label's scale
    // at once.
    if (pop_) pop_->Kill(false);
    current->gameObject()->transform().SetLocalScale({1, 1, 1});
    pop_ = Tw::PunchScale(current->gameObject(), {0.3f, 0.3f, 0}, 0.25f, 5, 0.5f);
  }
}

void AnswerLetterBox::HideLetter() {
  ShowNode(hint, showHint);
  letter_.clear();
  if (current) {
    current->SetText("");
    ShowNode(current, false);
  }
  SetLook(emptyText, false);
  // On a slot other than 0 this also stops a caret that was still blinking there.
  SetInsertBtn(idBox == 0);
}

void AnswerLetterBox::PlaceCaret() {
  // Over a revealed hint letter the caret would strike it through; it waits at the letter's left
  // instead, still saying that the next tile lands here.
  const float x = showHint ? 0.14f : 0.5f;
  // Both anchors share one x, which pins the caret to a vertical line: 0.5 is the slot's middle,
  // 0.14 lies near its left edge.
  if (line) line->gameObject()->transform().SetAnchors({x, 0.24f}, {x, 0.8f});
}

// Both timers are cancelled before anything else, so switching the caret on twice does not leave
// two blink cycles running.
void AnswerLetterBox::SetInsertBtn(bool active) {
  disposableLine.Cancel();
  disposableRepeat.Cancel();
  if (!active) {
    ShowNode(line, false);
    return;
  }
  PlaceCaret();
  auto& sched = World::Current().scheduler();
  disposableRepeat = sched.Interval(1.0, lifetime(), [this] {
    ShowNode(line, true);
    // Drops a hide left from the tick before, so it cannot cut this showing short. Each tick shows
    // the line for 700 ms and leaves it dark for 300.
    disposableLine.Cancel();
    disposableLine = World::Current().scheduler().AfterMs(700, lifetime(), [this] { ShowNode(line, false); });
  });
}

void AnswerLetterBox::OnClick() {
  if (Letter().empty() || tutorial || anim || animEffect) return;
  const std::string letter = letter_;
  // Sent from a copy and before the slot is emptied, so the message keeps its letter whatever
  // happens to letter_. The clearing below, unlike HideLetter, touches neither the hint label nor
  // the caret.
  CallbackMes().OnNext(LetterBoxMessage(idBox, letter));
  letter_.clear();
  if (current) {
    current->SetText("");
    ShowNode(current, false);
  }
  SetLook(emptyText, false);
}

// Stops the running pop and pulse and starts again from full size. When no tween is made, done
// runs at once, so the effect chain still reaches the step that releases the lock.
void AnswerLetterBox::Pulse(float seconds, std::function<void()> done) {
  if (pop_) pop_->Kill(false);
  if (pulse_) pulse_->Kill(false);
  transform().SetLocalScale({1, 1, 1});
  pulse_ = Tw::PunchScale(gameObject(), {0.1f, 0.1f, 0.1f}, seconds, 1, 1);
  if (pulse_) pulse_->OnComplete(std::move(done));
  else if (done) done();
}

// With the default duraionAnimWin of 2 the steps are a 0.5 s wait, a 1 s pulse, one frame and a 2
// s sweep. The shared lock ends with the sweep, but anim stays true, so this slot goes on refusing
// taps.
void AnswerLetterBox::EffectCorrect(std::function<void()> cb) {
  SetLook(hasTxtCorrect, true);
  anim = true;
  MessageBus::Default().Publish(AnimEffectMessage{true});
  auto& sched = World::Current().scheduler();
  sched.After(0.5, lifetime(), [this, cb = std::move(cb)]() mutable {
    if (light) {
      GameObject* track = light->parent();
      // The slot's own node is left out as track, because Pulse sets and animates that node's
      // scale.
      if (fitLightToSlot && track && track != gameObject() && transform().isRect()) {
        // A slot 200 wide gives 200 * 1.3 / 600 = 0.433, which shrinks the 600-unit sweep to 260
        // units, 1.3 times the slot.
        const float s = transform().RectSize().x * 1.3f / 600.0f;
        track->transform().SetLocalScale({s, s, 1});
      }
      const Vec3 p = light->transform().localPosition();
      // Puts the light at the left end of its sweep before it is shown; y and z are kept.
      light->transform().SetLocalPosition({-300, p.y, p.z});
    }
    Pulse(duraionAnimWin / 2, [this, cb = std::move(cb)]() mutable {
      World::Current().scheduler().AfterFrames(1, lifetime(), [this, cb = std::move(cb)]() mutable {
        auto finish = [this, cb = std::move(cb)] {
          if (light) light->SetActive(false);
          // The callback runs before the lock is released, so boxes still refuse taps during it.
          if (cb) cb();
          MessageBus::Default().Publish(AnimEffectMessage{false});
        };
        if (!light) {
          finish();
          return;
        }
        light->SetActive(true);
        const Vec3 p = light->transform().localPosition();
        auto sweep = Tw::LocalMove(light, {300, p.y, p.z}, duraionAnimWin);
        if (sweep) sweep->OnComplete(std::move(finish));
        else finish();
      });
    });
  });
}

// With the defaults the lock lasts 2.5 s: a 0.5 s wait, a 1 s pulse and the 1 s delay in
// EffectNormal.
void AnswerLetterBox::EffectExtra() {
  SetLook(hasTxtExtra, true);
  MessageBus::Default().Publish(AnimEffectMessage{true});
  World::Current().scheduler().After(0.5, lifetime(), [this] { Pulse(duraionAnimWin / 2, [this] { EffectNormal(); }); });
}

void AnswerLetterBox::EffectWrong(float delayTimeWrong) {
  SetLook(hasTxtWrong, true);
  MessageBus::Default().Publish(AnimEffectMessage{true});
  // Times the effect to end at delayTimeWrong. With the defaults, 3500 gives 3500 - 1000 - 1000 =
  // 1500 ms of waiting, then 1000 of pulse and 1000 in EffectNormal. A value of 1500 would give
  // -500, so the pulse starts at once and the effect ends at 2000 ms.
  const double wait = std::max(0.0, static_cast<double>(delayTimeWrong) - delayEffectNomarl - duraionAnimWin * 500.0);
  auto start = [this] { Pulse(duraionAnimWin / 2, [this] { EffectNormal(); }); };
  if (wait <= 0) start();
  else World::Current().scheduler().AfterMs(wait, lifetime(), start);
}

// Last step of the extra and wrong effects. EffectCorrect does not come through here, so its look
// stays on the slot.
void AnswerLetterBox::EffectNormal() {
  World::Current().scheduler().AfterMs(delayEffectNomarl, lifetime(), [this] {
    MessageBus::Default().Publish(AnimEffectMessage{false});
    SetLook(emptyText, false);
  });
}

}  // namespace Tavoro

using Tavoro::AnswerLetterBox;
TAVORO_COMPONENT(AnswerLetterBox, "") {
  t.Field("current", &AnswerLetterBox::current);
  t.Field("hint", &AnswerLetterBox::hint);
  t.Field("showHint", &AnswerLetterBox::showHint);
  t.Field("sprite", &AnswerLetterBox::sprite);
  t.Field("emptyText", &AnswerLetterBox::emptyText);
  t.Field("hasText", &AnswerLetterBox::hasText);
  t.Field("hasTxtCorrect", &AnswerLetterBox::hasTxtCorrect);
  t.Field("hasTxtWrong", &AnswerLetterBox::hasTxtWrong);
  t.Field("hasTxtExtra", &AnswerLetterBox::hasTxtExtra);
  t.Field("line", &AnswerLetterBox::line);
  t.Field("light", &AnswerLetterBox::light);
  t.Field("duraionAnimWin", &AnswerLetterBox::duraionAnimWin);
  t.Field("delayEffectNomarl", &AnswerLetterBox::delayEffectNomarl);
  t.Field("tutorial", &AnswerLetterBox::tutorial);
  t.Field("letterColor", &AnswerLetterBox::letterColor);
  t.Field("effectLetterColor", &AnswerLetterBox::effectLetterColor);
  t.Field("hintColor", &AnswerLetterBox::hintColor);
  t.Field("fitLightToSlot", &AnswerLetterBox::fitLightToSlot);
  t.Method("OnClick", &AnswerLetterBox::OnClick);
}
