#pragma once

namespace Tavoro {

// The kind of a reward; anything other than COIN is paid into the bomb stock.
enum class ItemType { COIN = 0, BOMB = 1, HINT = 2 };

}  // namespace Tavoro
