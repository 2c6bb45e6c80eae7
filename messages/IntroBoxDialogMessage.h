#pragma once

namespace Tavoro {

struct IntroBoxDialogMessage {
};

}  // namespace Tavoro
