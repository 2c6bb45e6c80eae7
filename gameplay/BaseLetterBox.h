#pragma once

#include <memory>
#include <string>

#include "engine/reactive/MessageBus.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "gameplay/ILetterInstance.h"
#include "messages/AnimEffectMessage.h"

namespace Tavoro {

class Text;

// What every letter box shares: the screen-wide effect lock and the stream its taps go out on.
// T is the concrete box.
template <class T>
class BaseLetterBox : public Component, public ILetterInstance<T> {
 public:
  // The effect lock as last announced: while an answer slot plays an outcome effect, no box takes taps.
  bool animEffect = false;
  // The letter the box shows.
  Text* current = nullptr;
  // Made on the first request of CallbackMes.
  std::unique_ptr<Subject<LetterBoxMessage>> callbackToManager;

  // Creation step: follows the effect lock for the box's whole life. Overrides call this first.
  void Awake() override {
    AddTo(MessageBus::Default().Receive<AnimEffectMessage>([this](const AnimEffectMessage& m) { animEffect = m.animEffect; }));
  }

  T* GetT() override = 0;
  void OnClick() override = 0;
  void SetLetter(const std::string&, std::shared_ptr<Subject<CallbackObserverable>>, bool) override {}

  Subject<LetterBoxMessage>& CallbackMes() override {
    if (!callbackToManager) callbackToManager = std::make_unique<Subject<LetterBoxMessage>>();
    return *callbackToManager;
  }
  Transform& transform() const override { return Component::transform(); }
};

}  // namespace Tavoro
