#pragma once

namespace Tavoro {

struct WrongManyTimesMessage {
  // true starts, false stops the attention animation on the booster buttons.
  bool enableAnim = false;
};

}  // namespace Tavoro
