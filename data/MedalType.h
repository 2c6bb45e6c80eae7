#pragma once

namespace Tavoro {

// The medal's metal; five medal steps per metal.
enum class MedalType { BRONZE = 0, SILVER = 1, GOLD = 2, DIAMON = 3 };

}  // namespace Tavoro
