#pragma once

namespace Tavoro {

struct SwitchToNextLevelMessage {
};

}  // namespace Tavoro
