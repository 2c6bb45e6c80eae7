/*
 * Carries one text, empty unless the sender sets it.
 */
#pragma once

#include <string>

namespace Tavoro {

struct IntroContentBtnContinueMessage {
  std::string content;
};

}  // namespace Tavoro
