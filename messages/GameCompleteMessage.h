#pragma once

namespace Tavoro {

// Every level of the game is solved: the gameplay screen has no level to show.
struct GameCompleteMessage {
};

}  // namespace Tavoro
