#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/reactive/Subscription.h"

namespace Tavoro {

// A hot event stream owned by one object (a tile's taps, the observers of a value): every OnNext reaches the observers subscribed at that
// moment, in subscription order. A subscription made during a delivery misses that delivery, and
// a subscription that outlives the stream ends quietly.
template <class T>
class Subject {
 public:
  using Observer = std::function<void(const T&)>;

  Subject() = default;
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  Subscription Subscribe(Observer fn) {
    const int id = ++core_->nextId;
    core_->observers.push_back({id, std::make_shared<Observer>(std::move(fn))});
    std::weak_ptr<Core> weak = core_;
    return Subscription([weak, id] {
      if (auto c = weak.lock()) {
        auto& obs = c->observers;
        for (auto it = obs.begin(); it != obs.end(); ++it)
          if (it->id == id) {
            obs.erase(it);
            break;
          }
      }
    });
  }

  void OnNext(const T& value) {
    auto keep = core_;
    const auto snapshot = keep->observers;
    for (const auto& e : snapshot) {
      bool stillThere = false;
      for (const auto& cur : keep->observers)
        if (cur.id == e.id) {
          stillThere = true;
          break;
        }
      if (stillThere) (*e.fn)(value);
    }
  }

  size_t ObserverCount() const { return core_->observers.size(); }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Observer> fn;
  };
  struct Core {
    std::vector<Entry> observers;
    int nextId = 0;
  };
  std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

}  // namespace Tavoro
