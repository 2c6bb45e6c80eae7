/*
 * Asks AdsPopup for its notice; the callback may be empty.
 */
#pragma once

#include <functional>

namespace Tavoro {

struct AdsMessage {
  std::function<void()> cbAfterAdsDone;
};

}  // namespace Tavoro
