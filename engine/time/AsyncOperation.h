#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Tavoro {

// The handle of asynchronous work (a scene load or unload): a done flag and a completion callback
// that runs exactly once (at once when added after completion).
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  // The work ended without doing what was asked (a scene that could not be loaded).
  bool failed() const { return failed_; }
  float progress() const { return done_ ? 1.0f : progress_; }
  // Returns an id for RemoveCompleted.
  int AddCompleted(std::function<void(AsyncOperation&)> cb);
  void RemoveCompleted(int id);
  // Called by the engine when the work is finished; `ok` false marks it failed.
  void Finish(bool ok = true);
  void SetProgress(float p) { progress_ = p; }

 private:
  bool done_ = false;
  bool failed_ = false;
  float progress_ = 0;
  int nextId_ = 0;
  std::vector<std::pair<int, std::function<void(AsyncOperation&)>>> callbacks_;
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace Tavoro
