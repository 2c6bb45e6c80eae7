#pragma once

namespace Tavoro {

struct SpinMessage {
  // true: open the wheel and start spinning at once.
  bool openPopupAndSpin = false;
};

}  // namespace Tavoro
