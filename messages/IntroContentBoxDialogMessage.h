/*
 * Carries one text, empty unless the sender fills it.
 */
#pragma once

#include <string>

namespace Tavoro {

struct IntroContentBoxDialogMessage {
  std::string content;
};

}  // namespace Tavoro
