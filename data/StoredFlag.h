#pragma once

#include <memory>
#include <string>

#include "engine/reactive/ReactiveValue.h"
#include "engine/reactive/Subscription.h"

namespace Tavoro {

// A bool kept under a preference key as 1 or 0 (read as true only for 1): made from the
// profile's store, then written back at once and on every change.
std::shared_ptr<ReactiveValue<bool>> MakeStoredFlag(const std::string& key, std::shared_ptr<Subscription>& writeThrough);

}  // namespace Tavoro
