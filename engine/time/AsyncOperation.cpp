/*
 * Completion state and callbacks of one asynchronous job; the callbacks wait here until the first
 * Finish, and later calls to Finish change nothing.
 */
#include "engine/time/AsyncOperation.h"

namespace Tavoro {

int AsyncOperation::AddCompleted(std::function<void(AsyncOperation&)> cb) {
  const int id = ++nextId_;
  if (done_) {
    cb(*this);
    return id;
  }
  callbacks_.emplace_back(id, std::move(cb));
  return id;
}

void AsyncOperation::RemoveCompleted(int id) {
  std::erase_if(callbacks_, [id](auto& p) { return p.first == id; });
}

void AsyncOperation::Finish(bool ok) {
  if (done_) return;
  done_ = true;
  failed_ = !ok;
  // Moved out first, so callbacks may add or remove others without disturbing this loop.
  auto cbs = std::move(callbacks_);
  callbacks_.clear();
  for (auto& [id, cb] : cbs) cb(*this);
}

}  // namespace Tavoro
