#pragma once

namespace Tavoro {

struct WinMessage {
};

}  // namespace Tavoro
