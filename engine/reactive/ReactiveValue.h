#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/reactive/Subject.h"
#include "engine/reactive/Subscription.h"

namespace Tavoro {

// An observable value: subscribers get the current value at once and every later change.
// Setting a value the holder's equality calls equal to the current one notifies nobody.
template <class T>
class ReactiveValue {
 public:
  using Equality = std::function<bool(const T&, const T&)>;
  using Observer = std::function<void(const T&)>;

  ReactiveValue() : ReactiveValue(T{}) {}
  explicit ReactiveValue(T initial, Equality eq = nullptr)
      : core_(std::make_shared<Core>()) {
    core_->value = std::move(initial);
    core_->equal = std::move(eq);
  }
  ReactiveValue(const ReactiveValue&) = delete;
  ReactiveValue& operator=(const ReactiveValue&) = delete;

  const T& Value() const { return core_->value; }
  void SetValue(T v) {
    if (Equal(core_->value, v)) return;
    core_->value = std::move(v);
    Notify();
  }
  // Sets and notifies even when equal; used by callers that changed the value in place.
  void SetValueAndForceNotify(T v) {
    core_->value = std::move(v);
    Notify();
  }
  void SetEquality(Equality eq) { core_->equal = std::move(eq); }
  // Records without operator== count every set as a change unless given an equality.
  bool Equal(const T& a, const T& b) const {
    if (core_->equal) return core_->equal(a, b);
    if constexpr (std::equality_comparable<T>)
      return a == b;
    else
      return false;
  }

  Subscription Subscribe(Observer fn) {
    auto observer = std::make_shared<Observer>(std::move(fn));
    auto sub = core_->changes.Subscribe([observer](const T& v) { (*observer)(v); });
    (*observer)(core_->value);
    return sub;
  }
  size_t ObserverCount() const { return core_->changes.ObserverCount(); }

 private:
  struct Core {
    T value{};
    Equality equal;
    Subject<T> changes;
  };
  void Notify() {
    // Held while delivering: an observer may drop the last other owner of this value.
    auto keep = core_;
    keep->changes.OnNext(keep->value);
  }
  std::shared_ptr<Core> core_;
};

}  // namespace Tavoro
