#pragma once

#include <memory>

namespace Tavoro {

// Expires when the object that handed it out goes: timers, tweens and worker results hold one
// instead of a pointer to their owner.
using Lifetime = std::weak_ptr<const void>;

}  // namespace Tavoro
