#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/reactive/Subscription.h"

namespace Tavoro {

// One event of a remote-settings service (updated, fetch completed): handlers in subscription
// order, main thread only. A subscription may outlive the service safely.
class RemoteSettingsEvent {
 public:
  Subscription Subscribe(std::function<void()> handler) {
    auto list = list_;
    const int id = ++list->nextId;
    list->handlers.emplace_back(id, std::move(handler));
    return Subscription([list, id] {
      for (auto it = list->handlers.begin(); it != list->handlers.end(); ++it)
        if (it->first == id) {
          list->handlers.erase(it);
          break;
        }
    });
  }
  // Runs the handlers subscribed now; one may unsubscribe itself or others meanwhile.
  void Raise() {
    auto snapshot = list_->handlers;
    for (auto& [id, fn] : snapshot) {
      bool still = false;
      for (auto& h : list_->handlers) still = still || h.first == id;
      if (still && fn) fn();
    }
  }

 private:
  struct List {
    int nextId = 0;
    std::vector<std::pair<int, std::function<void()>>> handlers;
  };
  std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace Tavoro
