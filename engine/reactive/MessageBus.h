#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/reactive/Subscription.h"

namespace Tavoro {

// The process-wide publish/subscribe bus, keyed by the exact record type (never by a base type).
// Delivery is synchronous, on the publishing thread, in subscription order; a subscription made
// while a record is being delivered does not receive that record; a record nobody receives is dropped.
// Main thread only.
class MessageBus {
 public:
  static MessageBus& Default();

  // Handler takes `const T&`. The returned subscription ends delivery when disposed or destroyed.
  template <class T>
  Subscription Receive(std::function<void(const T&)> handler) {
    auto& channel = channels_[std::type_index(typeid(T))];
    const long id = ++nextId_;
    channel.push_back({id, std::make_shared<Handler>([h = std::move(handler)](const void* msg) {
                         h(*static_cast<const T*>(msg));
                       })});
    const std::type_index key(typeid(T));
    std::weak_ptr<bool> alive = alive_;
    return Subscription([this, key, id, alive] {
      if (alive.expired()) return;
      auto it = channels_.find(key);
      if (it == channels_.end()) return;
      auto& list = it->second;
      for (auto e = list.begin(); e != list.end(); ++e)
        if (e->id == id) {
          list.erase(e);
          break;
        }
    });
  }

  template <class T>
  void Publish(const T& message) {
    auto it = channels_.find(std::type_index(typeid(T)));
    if (it == channels_.end() || it->second.empty()) return;
    // The snapshot bounds this delivery to the subscriptions that exist now.
    const auto snapshot = it->second;
    for (const auto& entry : snapshot) {
      if (!StillSubscribed(std::type_index(typeid(T)), entry.id)) continue;
      (*entry.fn)(&message);
    }
  }

  template <class T>
  size_t SubscriberCount() const {
    auto it = channels_.find(std::type_index(typeid(T)));
    return it == channels_.end() ? 0 : it->second.size();
  }

  // Drops every subscription; tests start each case on a clean bus.
  void Clear() { channels_.clear(); }

  MessageBus() = default;
  MessageBus(const MessageBus&) = delete;
  MessageBus& operator=(const MessageBus&) = delete;

 private:
  using Handler = std::function<void(const void*)>;
  struct Entry {
    long id;
    std::shared_ptr<Handler> fn;
  };
  bool StillSubscribed(std::type_index key, long id) const {
    auto it = channels_.find(key);
    if (it == channels_.end()) return false;
    for (const auto& e : it->second)
      if (e.id == id) return true;
    return false;
  }
  std::unordered_map<std::type_index, std::vector<Entry>> channels_;
  long nextId_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tavoro
