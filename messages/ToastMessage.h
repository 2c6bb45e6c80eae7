#pragma once

#include <string>

namespace Tavoro {

// A short confirmation for the player ("Link copied!"), shown by the screen's Toast for a couple
// of seconds over everything; a newer one replaces the one showing. Without a Toast on screen it
// goes unseen.
struct ToastMessage {
  std::string text;
  // How long it stays, in seconds; 0: the toast's own setting.
  float seconds = 0;
};

}  // namespace Tavoro
