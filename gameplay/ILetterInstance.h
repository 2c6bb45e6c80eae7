#pragma once

#include <memory>
#include <string>

#include "gameplay/CallbackObserverable.h"
#include "gameplay/LetterStream.h"
#include "messages/LetterBoxMessage.h"

namespace Tavoro {

class Transform;

// A letter box as the board sees it, whatever its concrete kind T.
template <class T>
class ILetterInstance {
 public:
  virtual ~ILetterInstance() = default;
  // The box was tapped.
  virtual void OnClick() = 0;
  // The box's own stream of taps, made on first request.
  virtual Subject<LetterBoxMessage>& CallbackMes() = 0;
  // Gives the box its letter; `observable` is never sent by the board (pass nullptr).
  virtual void SetLetter(const std::string& a, std::shared_ptr<Subject<CallbackObserverable>> observable, bool hint) = 0;
  // The box's own scene node.
  virtual Transform& transform() const = 0;
  virtual T* GetT() = 0;
};

// A box that knows its place in the answer row.
class INumberIdOfBox {
 public:
  virtual ~INumberIdOfBox() = default;
  virtual int IdBox() const = 0;
  virtual void IdBox(int value) = 0;
};

}  // namespace Tavoro
