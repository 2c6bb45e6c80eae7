#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/reactive/Subscription.h"

namespace Tavoro {

// What the game uses of a remote-settings service: floats by key with a fallback, how many keys
// it holds, and its two events (settings updated, fetch completed), delivered on the main thread.
class IRemoteSettings {
 public:
  virtual ~IRemoteSettings() = default;
  virtual float GetFloat(const std::string& key, float fallback) = 0;
  virtual std::size_t KeyCount() const = 0;
  virtual Subscription OnUpdated(std::function<void()> handler) = 0;
  virtual Subscription OnFetchCompleted(std::function<void()> handler) = 0;
};

}  // namespace Tavoro
