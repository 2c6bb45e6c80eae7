#pragma once

namespace Tavoro {

struct BombMessage {
};

}  // namespace Tavoro
