#pragma once

namespace Tavoro {

struct PlayGameMessage {
};

}  // namespace Tavoro
