#pragma once

namespace Tavoro {

struct ShowShopMessage {
};

}  // namespace Tavoro
