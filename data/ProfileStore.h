#pragma once

#include <memory>

#include "engine/storage/IPreferenceStore.h"
#include "engine/time/Clock.h"

namespace Tavoro {

// The preference store and local clock of the running player profile (GameData's). Progress
// holders inside the content tables write through to this store; they keep it alive for as long
// as they exist.
std::shared_ptr<IPreferenceStore> ProfileStore();
LocalClock& ProfileClock();

}  // namespace Tavoro
