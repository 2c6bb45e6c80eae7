#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Tavoro {

// A handle that ends something (a bus subscription, a timer, an observer) exactly once.
// Ends on Dispose() or when the last owning handle is destroyed, whichever comes first.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> onDispose)
      : state_(std::make_shared<State>(std::move(onDispose))) {}
  Subscription(Subscription&&) noexcept = default;
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Dispose();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Dispose(); }

  void Dispose() {
    if (state_) {
      auto s = std::move(state_);
      s->Run();
    }
  }
  bool IsSet() const { return state_ != nullptr; }

 private:
  struct State {
    explicit State(std::function<void()> f) : fn(std::move(f)) {}
    void Run() {
      if (fn) {
        auto f = std::move(fn);
        fn = nullptr;
        f();
      }
    }
    std::function<void()> fn;
  };
  std::shared_ptr<State> state_;
};

// Holds many subscriptions and ends them together; components own one for everything bound to them.
class CompositeSubscription {
 public:
  void Add(Subscription s) { items_.push_back(std::move(s)); }
  void Dispose() {
    auto items = std::move(items_);
    items_.clear();
    for (auto& s : items) s.Dispose();
  }
  size_t Count() const { return items_.size(); }
  ~CompositeSubscription() { Dispose(); }

 private:
  std::vector<Subscription> items_;
};

}  // namespace Tavoro
