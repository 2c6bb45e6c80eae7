#pragma once

namespace Tavoro {

struct EffectExtraUIMessage {
};

}  // namespace Tavoro
