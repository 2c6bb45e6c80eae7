#pragma once

namespace Tavoro {

struct ShowDialogMessage {
  // true: the next story dialog is a tutorial-completion dialog.
  bool hasTut = false;
};

}  // namespace Tavoro
